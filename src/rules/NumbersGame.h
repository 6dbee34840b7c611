#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>

#include "rules/INumbersConfig.h"
#include "rules/NumbersAction.h"
#include "rules/NumbersState.h"
#include "rules/NumbersStep.h"
#include "rules/PuzzleGame.h"
#include "rules/PuzzleQueue.h"
#include "utilities/Coordinate.h"

namespace Korvane::Puzzles::Numbers
{
    class NumbersGame;

    class NumbersQueue : public PuzzleQueue<NumbersGame, INumbersConfig, NumbersState, NumbersStep, NumbersCell>
    {
    public:
        NumbersQueue(NumbersGame& game, std::int32_t seed) : PuzzleQueue(game, seed) {}
    };

    // The rules engine of one puzzle run. Each action computes its whole queue of steps at
    // once; when it returns, State is the queue's last state. Actions that do not apply
    // return an empty queue (ActivateMagnet and UndoGrid: no queue at all).
    class NumbersGame : public PuzzleGame<INumbersConfig, NumbersState, NumbersCell>
    {
    public:
        // One undo point: the action and the state before it.
        struct Record
        {
            NumbersAction Action = NumbersAction::Initialize;
            std::shared_ptr<const NumbersState> State;
        };

        enum class QueueType : std::int32_t
        {
            // The action first records an undo point.
            Recordable = 0,
            // The action clears all undo records.
            Braking = 1,
            // The action neither records nor clears.
            Undo = 2,
        };

        // A game on an empty board of the configuration, its Void cells in place.
        NumbersGame(std::shared_ptr<const INumbersConfig> config, std::int32_t seed);

        // Starts a new board (no state) or continues a restored state with its undo records,
        // oldest first (kept whole until the next recordable action trims them).
        NumbersSteps InitializeGame(std::shared_ptr<const NumbersState> state, std::span<const Record> history = {});
        NumbersSteps InitializeGame(std::shared_ptr<const NumbersState> state, const std::list<Record>& history);

        // The merge move on a tapped cell; empty when the cell has no group.
        NumbersSteps ShrinkGroup(Utilities::Coordinate chosenCell);
        // The magnet move; none when the cell is not an unfrozen magnet.
        std::optional<NumbersSteps> ActivateMagnet(Utilities::Coordinate cell, std::int16_t targetId);
        // The shuffle booster, or the revive shuffle (which clears the undo records).
        NumbersSteps ShuffleGrid(bool revive);
        NumbersSteps SwitchCells(Utilities::Coordinate cell1, Utilities::Coordinate cell2);
        NumbersSteps ExplodeCell(Utilities::Coordinate cell);
        NumbersSteps UnfreezeGrid();
        // The undo booster; none when there is no record.
        std::optional<NumbersSteps> UndoGrid();

        bool CanPerformUndo() const { return !_recordedStates.empty(); }
        // The action of the newest record; InvalidOperationException without records.
        NumbersAction LastAction() const;
        // Oldest first.
        const std::list<Record>& RecordedStates() const { return _recordedStates; }

    private:
        NumbersQueue NewQueue(std::int32_t seed, QueueType type, NumbersAction action);
        void RecordState(NumbersAction action, std::shared_ptr<const NumbersState> state);
        void NormalizeGrid(NumbersQueue& queue);
        void NormalizePot(NumbersQueue& queue);
        // The seed of a booster's queue: a second generator between the game's and the queue's.
        std::int32_t BoosterSeed();

        std::list<Record> _recordedStates;
        // The last state a settling tick left unchanged, or left settled. A tick that changes
        // nothing draws nothing, so on that very state every later tick changes nothing too.
        std::shared_ptr<const NumbersState> _settled;
    };
}
