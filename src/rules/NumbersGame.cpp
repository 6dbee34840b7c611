/*
 * Turns each player action into a queue of steps that are added in a fixed order and mostly end in
 * a settled board. An action draws a seed from the game's sequence, opens its queue through
 * NewQueue, adds its own steps and lets NormalizeGrid tick until nothing changes. NewQueue also
 * keeps the undo list, so it has to run before the first step, while State is still the board to
 * return to. Actions share that undo list and _settled, the last state known to need no more
 * ticks.
 */
#include "rules/NumbersGame.h"

#include <limits>

#include "rules/ActivateMagnetStep.h"
#include "rules/ExplodeCellStep.h"
#include "rules/FreezeCellsStep.h"
#include "rules/ImproveCellStep.h"
#include "rules/IncreaseMoveStep.h"
#include "rules/InitializeGridStep.h"
#include "rules/NormalizeGridStep.h"
#include "rules/NormalizePotStep.h"
#include "rules/NumbersUtils.h"
#include "rules/ShrinkCellsStep.h"
#include "rules/ShuffleGridStep.h"
#include "rules/SimplifyGridStep.h"
#include "rules/StepAllocator.h"
#include "rules/SwitchCellsStep.h"
#include "rules/UndoStateStep.h"
#include "rules/UnfreezeCellStep.h"
#include "rules/UnfreezeGridStep.h"
#include "rules/UngroupCellStep.h"
#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;
    namespace GridExtensions = Utilities::GridExtensions;

    NumbersGame::NumbersGame(std::shared_ptr<const INumbersConfig> config, std::int32_t seed)
        : PuzzleGame(std::move(config), seed)
    {
        auto state = std::make_shared<NumbersState>(Config());
        for (Coordinate p : Config().VoidCells())
        {
            // Configured Void cells that lie outside the board are ignored.
            if (GridExtensions::IsValid(*state, p))
            {
                state->Cells()[p] = NumbersCell::Void;
            }
        }
        SetInitialState(std::move(state));
    }

    NumbersAction NumbersGame::LastAction() const
    {
        if (_recordedStates.empty())
        {
            throw Utilities::InvalidOperationException("There is no undo record");
        }
        return _recordedStates.back().Action;
    }

    std::int32_t NumbersGame::BoosterSeed()
    {
        // Takes one draw from the game's sequence, as InitializeGame and ShrinkGroup do, but the
        // queue gets the first number of a generator seeded with that draw.
        Utilities::Random between(MutableSequence().Next());
        return between.Next();
    }

    NumbersQueue NumbersGame::NewQueue(std::int32_t seed, QueueType type, NumbersAction action)
    {
        switch (type)
        {
        case QueueType::Braking:
            _recordedStates.clear();
            break;
        case QueueType::Recordable:
            RecordState(action, State());
            break;
        case QueueType::Undo:
            break;
        }
        return NumbersQueue(*this, seed);
    }

    void NumbersGame::RecordState(NumbersAction action, std::shared_ptr<const NumbersState> state)
    {
        _recordedStates.push_back({action, std::move(state)});
        // The limit is compared as a signed number, so 0 or a negative limit keeps no records at
        // all. With a limit of 3, a fourth record pushes out the oldest; a longer restored history
        // is cut down here in one go.
        const auto limit = static_cast<std::int64_t>(Config().RecordedStepsLimit());
        while (!_recordedStates.empty() && static_cast<std::int64_t>(_recordedStates.size()) > limit)
        {
            _recordedStates.pop_front();
        }
    }

    void NumbersGame::NormalizeGrid(NumbersQueue& queue)
    {
        // Settling always ends on a real board (falls run out, groups only grow); the bound
        // turns a broken configuration into an error instead of a hang.
        constexpr int MaxTicks = 100000;
        for (int tick = 0;; ++tick)
        {
            // This compares pointers, not boards: an equal board held in another state object is
            // ticked again.
            if (queue.Final() == _settled)
            {
                queue.SkipStep();
                return;
            }
            const auto step = NewStep<NormalizeGridStep>();
            if (!queue.AddStep(step))
            {
                // The refused tick left Final as it was, so this state can be remembered as
                // settled.
                _settled = queue.Final();
                return;
            }
            // No return here: the next pass finds Final equal to _settled and leaves through
            // SkipStep, which spares computing a tick that would change nothing.
            if (step->LeavesSettled())
            {
                _settled = queue.Final();
            }
            // Ticks count from 0, so the 100001st accepted tick throws.
            if (tick >= MaxTicks)
            {
                throw Utilities::InvalidOperationException("The board does not settle");
            }
        }
    }

    void NumbersGame::NormalizePot(NumbersQueue& queue)
    {
        const NumbersState& final = *queue.Final();
        std::optional<std::int16_t> low;
        // Only normal cells can start the cleanup; magnets and bombs are not looked at here. With
        // MinPossibleId 3 and normal levels 2, 4 and 5, low becomes 2 and the cleanup runs; with
        // 3, 4 and 5 the method returns without adding a step.
        for (const NumbersCell& cell : final.Cells().StorageOrder())
        {
            if (cell.IsNormal() && (!low || cell.Id < *low))
            {
                low = cell.Id;
            }
        }
        if (!low || *low >= final.MinPossibleId())
        {
            return;
        }
        // The board settles first, then the lowest level loses its groups, and only then are the
        // low cells destroyed. The final reference belongs to the state before these steps and
        // must not be read after this point.
        NormalizeGrid(queue);
        queue.AddStep(NewStep<UngroupCellStep>(*low));
        queue.AddStep(NewStep<NormalizePotStep>());
        NormalizeGrid(queue);
    }

    NumbersSteps NumbersGame::InitializeGame(std::shared_ptr<const NumbersState> state, std::span<const Record> history)
    {
        NumbersQueue queue = NewQueue(MutableSequence().Next(), QueueType::Braking, NumbersAction::Initialize);
        // Has to follow NewQueue, because a Braking queue clears the records and would wipe the
        // history just restored.
        _recordedStates.assign(history.begin(), history.end());
        queue.AddStep(NewStep<InitializeGridStep>(std::move(state)));
        NormalizeGrid(queue);
        return queue.Finish();
    }

    NumbersSteps NumbersGame::InitializeGame(std::shared_ptr<const NumbersState> state,
                                             const std::list<Record>& history)
    {
        // A span needs contiguous storage, which a list lacks. The copy also lets a caller pass
        // this game's own RecordedStates(), which NewQueue clears before the history is assigned.
        const std::vector<Record> records(history.begin(), history.end());
        return InitializeGame(std::move(state), std::span<const Record>(records));
    }

    NumbersSteps NumbersGame::ShrinkGroup(Coordinate chosenCell)
    {
        NumbersQueue queue = NewQueue(MutableSequence().Next(), QueueType::Recordable, NumbersAction::Shrink);
        const NumbersState& before = *State();
        // The group is taken from the board before any step, and the later steps work from this
        // fixed set of places.
        const auto group = NumbersUtils::GetCellsGroup(before, chosenCell);
        if (!group)
        {
            return queue.Finish();
        }
        queue.AddStep(NewStep<IncreaseMoveStep>());
        if (Config().NeighborUnfreeze())
        {
            queue.AddStep(NewStep<UnfreezeCellStep>(chosenCell));
        }
        else
        {
            queue.AddStep(NewStep<UnfreezeCellStep>(*group));
        }
        // Each layer becomes a step of its own, in the order returned, and all of them come before
        // the chosen cell is improved.
        for (auto& layer : NumbersUtils::GetShrinkDirections(*group, chosenCell))
        {
            queue.AddStep(NewStep<ShrinkCellsStep>(std::move(layer)));
        }
        // A magnet needs both a schema for this group and a number range, read from the board
        // before the move, that allows one. Otherwise the cell stays normal, and only then is
        // NormalizePot asked to clear low cells.
        auto schema = NumbersUtils::GetMagnetSchema(Config(), *group);
        if (schema && NumbersUtils::GetCurrentNumbersRange(before, Config()).CanMagnetSpawn())
        {
            queue.AddStep(NewStep<ImproveCellStep>(chosenCell, Conduct::Magnet, std::move(schema)));
        }
        else
        {
            queue.AddStep(NewStep<ImproveCellStep>(chosenCell, Conduct::Normal, std::nullopt));
            NormalizePot(queue);
        }
        // NormalizePot may return without settling, so this call is still needed; on a board
        // already settled it ends at once.
        NormalizeGrid(queue);
        // Freezing works on the settled board, and the second settling covers what it changes.
        queue.AddStep(NewStep<FreezeCellsStep>());
        NormalizeGrid(queue);
        return queue.Finish();
    }

    std::optional<NumbersSteps> NumbersGame::ActivateMagnet(Coordinate cell, std::int16_t targetId)
    {
        const NumbersState& before = *State();
        // IsValid comes first so that Get is not asked for a place off the board. All the checks
        // precede NewQueue, so a refused call draws no seed and leaves the undo list alone.
        if (!GridExtensions::IsValid(before, cell) || !before.Cells().Get(cell).IsMagnet() ||
            before.Cells().Get(cell).IsFrozen())
        {
            return std::nullopt;
        }
        NumbersQueue queue = NewQueue(BoosterSeed(), QueueType::Recordable, NumbersAction::Magnet);
        queue.AddStep(NewStep<UnfreezeCellStep>(cell));
        // Cells of the target level leave their groups before the magnet step acts on that level.
        queue.AddStep(NewStep<UngroupCellStep>(targetId));
        queue.AddStep(NewStep<ActivateMagnetStep>(cell, targetId));
        queue.AddStep(NewStep<ImproveCellStep>(cell, Conduct::Normal, std::nullopt));
        NormalizePot(queue);
        NormalizeGrid(queue);
        return queue.Finish();
    }

    NumbersSteps NumbersGame::ShuffleGrid(bool revive)
    {
        NumbersQueue queue = NewQueue(BoosterSeed(), revive ? QueueType::Braking : QueueType::Recordable,
                                      revive ? NumbersAction::Revive : NumbersAction::Shuffle);
        // Groups are dropped before the shuffle, since their members would not stay together;
        // settling then seeds new ones.
        queue.AddStep(NewStep<UngroupCellStep>());
        queue.AddStep(NewStep<ShuffleGridStep>());
        NormalizeGrid(queue);
        return queue.Finish();
    }

    NumbersSteps NumbersGame::SwitchCells(Coordinate cell1, Coordinate cell2)
    {
        NumbersQueue queue = NewQueue(BoosterSeed(), QueueType::Recordable, NumbersAction::Switch);
        // No ungroup step is queued here; groups left torn by the switch are repaired in the
        // settling ticks.
        queue.AddStep(NewStep<SwitchCellsStep>(cell1, cell2));
        NormalizeGrid(queue);
        return queue.Finish();
    }

    NumbersSteps NumbersGame::ExplodeCell(Coordinate cell)
    {
        NumbersQueue queue = NewQueue(BoosterSeed(), QueueType::Recordable, NumbersAction::Explode);
        // The cell leaves its group before it explodes, while it is still there to be looked up.
        queue.AddStep(NewStep<UngroupCellStep>(cell));
        queue.AddStep(NewStep<ExplodeCellStep>(cell));
        NormalizeGrid(queue);
        return queue.Finish();
    }

    NumbersSteps NumbersGame::UnfreezeGrid()
    {
        NumbersQueue queue = NewQueue(BoosterSeed(), QueueType::Recordable, NumbersAction::Unfreeze);
        queue.AddStep(NewStep<UnfreezeGridStep>());
        NormalizeGrid(queue);
        return queue.Finish();
    }

    std::optional<NumbersSteps> NumbersGame::UndoGrid()
    {
        // Checked before BoosterSeed, so an undo without records does not advance the game's
        // sequence.
        if (_recordedStates.empty())
        {
            return std::nullopt;
        }
        const std::int32_t seed = BoosterSeed();
        // Copied, not referenced, because pop_back destroys the list entry while its State is
        // still needed below.
        const Record record = _recordedStates.back();
        _recordedStates.pop_back();
        // The Undo type leaves the older records in place: with records A and B, this call
        // restores B and the next one A.
        NumbersQueue queue = NewQueue(seed, QueueType::Undo, NumbersAction::Undo);
        queue.AddStep(NewStep<SimplifyGridStep>());
        queue.AddStep(NewStep<UndoStateStep>(record.State));
        NormalizeGrid(queue);
        return queue.Finish();
    }
}
