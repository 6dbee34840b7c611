/*
 * Turns cell taps and booster requests into calls on the rules engine, and passes the steps it
 * returns to the board for replay. A tap either acts at once or feeds the one pending pick, held
 * in _operation and _data, which a suspended booster or magnet coroutine is waiting on. Completing
 * the pick resumes that coroutine, which then makes its own engine call; cancelling it ends the
 * coroutine with nothing done. New actions are accepted only while no block applies and the board
 * is not replaying. Both Construct overloads have to run before Initialize, which uses the cell
 * container.
 */
#include "screen/NumbersController.h"

#include "platform/async/OperationCanceledException.h"
#include "platform/log/Log.h"
#include "rules/INumbersConfig.h"
#include "rules/NumbersGame.h"
#include "rules/NumbersUtils.h"
#include "screen/CellObject.h"
#include "screen/CellsConnectors.h"
#include "screen/CellsContainer.h"
#include "screen/MagnetObject.h"
#include "screen/NumbersBoard.h"
#include "services/BombUsedEvent.h"
#include "services/BoosterUsedEvent.h"
#include "utilities/Exceptions.h"
#include "utilities/OrderedSet.h"

#include <exception>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Audio::SoundType;
    using Profile::BoosterType;
    using Puzzles::Numbers::NumbersAction;
    using Utilities::Coordinate;

    void NumbersController::InjectDependencies(Platform::DiContainer& container)
    {
        // Construct is overloaded, so its bare address would be ambiguous; the cast picks the
        // overload and so fixes which dependencies the container has to supply.
        container.Call(*this, static_cast<void (NumbersController::*)(
                                  Profile::UserProfile&, Puzzles::Numbers::INumbersConfig&, Configs::PuzzleConfig&,
                                  IBoardAudio*, IBoardAnalytics*, IBoardHaptics*)>(&NumbersController::Construct));
        container.Call(*this, static_cast<void (NumbersController::*)(NumbersBoard&, Puzzles::Numbers::NumbersGame&,
                                                                      CellsContainer&, CellsConnectors&)>(
                                  &NumbersController::Construct));
    }

    // Audio, analytics and haptics come as pointers and may be null, so they are tested before
    // use. The other services are references and are used without a test.
    void NumbersController::Construct(Profile::UserProfile& user, Puzzles::Numbers::INumbersConfig& numbersConfig,
                                      Configs::PuzzleConfig& puzzleConfig, IBoardAudio* audio,
                                      IBoardAnalytics* analytics, IBoardHaptics* vibrationService)
    {
        _user = &user;
        _numbersConfig = &numbersConfig;
        _puzzleConfig = &puzzleConfig;
        _audio = audio;
        _analytics = analytics;
        _vibrationService = vibrationService;
    }

    void NumbersController::Construct(NumbersBoard& board, Puzzles::Numbers::NumbersGame& game, CellsContainer& cells,
                                      CellsConnectors& connectors)
    {
        _board = &board;
        _game = &game;
        _cells = &cells;
        _connectors = &connectors;
    }

    // Click handling follows the life of the views: the container's created event adds a click
    // subscription and its removed event drops it.
    void NumbersController::Initialize()
    {
        _created = _cells->OnCellCreated.Subscribe([this](CellObject* cell) { OnCellCreated(*cell); });
        _removed = _cells->OnCellRemoved.Subscribe([this](CellObject* cell) { OnCellRemoved(*cell); });
    }

    void NumbersController::Dispose()
    {
        _created.Dispose();
        _removed.Dispose();
        _clicks.clear();
    }

    // Ends a pending pick so that the coroutine awaiting it leaves through its cancellation path
    // instead of staying suspended.
    void NumbersController::OnDestroy()
    {
        TryCancelCurrentOperation();
    }

    void NumbersController::OnCellCreated(CellObject& cell)
    {
        // Keyed by the view's address; assigning replaces an entry already stored for that
        // address, so a view never has two handlers here.
        _clicks[&cell] = cell.OnClickObject.Subscribe([this](CellObject* clicked) { OnCellClicked(*clicked); });
    }

    void NumbersController::OnCellRemoved(CellObject& cell)
    {
        _clicks.erase(&cell);
    }

    // Reasons are held separately, so lifting one leaves the others in force. Blocking does not
    // itself drop a pending pick; the next cell click does that when it finds actions refused.
    void NumbersController::SetBlocked(BlockReason reason, bool blocked)
    {
        if (blocked)
        {
            _blocked.insert(reason);
        }
        else
        {
            _blocked.erase(reason);
        }
    }

    bool NumbersController::CanPerformActions() const
    {
        // The null test makes this answer false before the board has been injected, rather than
        // dereferencing it.
        return !Blocked() && _board != nullptr && !_board->Visualizing();
    }

    bool NumbersController::IsBoosterEnabled(BoosterType boosterType) const
    {
        // Once the scene tears the controller down, the game may be gone before the buttons
        // that ask.
        if (Scope().IsCancelled())
            return false;
        // Only Undo depends on the game state. Other boosters are reported as enabled without
        // looking at how many the user owns.
        return boosterType != BoosterType::Undo || _game->CanPerformUndo();
    }

    // Opens a pick of count cells and returns a task that OnCellClicked completes. Only one pick
    // can be open, so an older one is cancelled first and its waiter sees
    // OperationCanceledException. The callbacks travel with the request and let the caller react
    // to cells being added or taken back.
    Platform::Task<InputData> NumbersController::RequestCells(int count, InputData::Callback added,
                                                              InputData::Callback removed)
    {
        TryCancelCurrentOperation();
        _operation.emplace();
        _data = InputData(count, std::move(added), std::move(removed));
        return _operation->GetTask();
    }

    // Returns true only if a pick was pending. With none it does nothing, so callers can use it
    // unconditionally.
    bool NumbersController::TryCancelCurrentOperation()
    {
        if (!_operation)
        {
            return false;
        }
        // Forget the request first: the cancelled waiter may start a new one.
        auto operation = std::move(*_operation);
        _operation.reset();
        _data = InputData();
        operation.TrySetCanceled();
        return true;
    }

    void NumbersController::OnCellClicked(CellObject& cell)
    {
        if (!CanPerformActions())
        {
            // A click while the board is busy or blocked is not merely ignored: it also abandons
            // the pending pick.
            TryCancelCurrentOperation();
            return;
        }
        const Coordinate coord = (*_cells)[cell];
        // An open pick takes the click before the frozen and magnet checks below, which is how a
        // bomb can be aimed at a frozen cell. Clicking a picked cell again takes it back: for a
        // pick of two, clicks on A, A, B, C drop A and finish with B and C.
        if (_operation)
        {
            if (_data.Contains(coord))
            {
                _data.RemoveCell(coord);
            }
            else
            {
                _data.AddCell(coord);
            }
            if (_data.Done())
            {
                // The request is moved out and cleared before the result is set, because the
                // resumed waiter may call SwapCells or ExplodeCell, which cancel whatever is still
                // pending. It must find no pick there.
                auto operation = std::move(*_operation);
                InputData data = std::move(_data);
                _operation.reset();
                _data = InputData();
                operation.TrySetResult(std::move(data));
            }
            return;
        }
        const Puzzles::Numbers::NumbersCell tapped = (*_game->State())[coord];
        if (tapped.IsFrozen())
        {
            return;
        }
        if (tapped.IsMagnet())
        {
            // Outside simple mode the magnet needs a second click to choose its target, so the
            // work moves to a coroutine. In simple mode the magnet's own Id is passed as the
            // target straight away.
            if (!_numbersConfig->MagnetSimpleMode())
            {
                Scope().Start(MagnetTargetPick(coord));
                return;
            }
            cell.Magnet().Activate();
            if (auto steps = _game->ActivateMagnet(coord, tapped.Id))
            {
                Visualize(std::move(*steps));
            }
            return;
        }
        const auto group = Puzzles::Numbers::NumbersUtils::GetCellsGroup(*_game->State(), coord);
        // A missing or empty group only leaves out the haptic and the sound; ShrinkGroup is still
        // asked about the cell.
        if (group && group->Count() > 0)
        {
            if (_vibrationService != nullptr)
            {
                _vibrationService->PerformHaptic(HapticTypes::LightImpact);
            }
            const auto size = static_cast<std::int64_t>(group->Count());
            // Both limits are inclusive. If they were 4 and 8, a group of 4 would sound small, 5
            // to 8 middle, and 9 large.
            const SoundType sound = size <= _puzzleConfig->SmallTilesGroupMaxValue    ? SoundType::MergeSmall
                                    : size <= _puzzleConfig->MiddleTilesGroupMaxValue ? SoundType::MergeMiddle
                                                                                      : SoundType::MergeLarge;
            if (_audio != nullptr)
            {
                _audio->Play(sound, false);
            }
        }
        Visualize(_game->ShrinkGroup(coord));
    }

    void NumbersController::Visualize(Puzzles::Numbers::NumbersSteps steps)
    {
        _board->VisualizeSteps(std::move(steps));
    }

    Platform::Task<> NumbersController::MagnetTargetPick(Coordinate magnet)
    {
        InputData picked;
        try
        {
            picked = co_await RequestCells(1);
        }
        catch (const Platform::OperationCanceledException&)
        {
            // Another pick took its place.
            co_return;
        }
        // The view is looked up again by coordinate because the wait may have been long; no view
        // reference is kept across the suspension.
        if (CellObject* view = _cells->Find(magnet))
        {
            view->Magnet().Activate();
        }
        // Read from the state as it is after the pick, and what goes to the engine is the Id of
        // the picked cell, not its position.
        const std::int16_t target = (*_game->State())[picked[0]].Id;
        if (auto steps = _game->ActivateMagnet(magnet, target))
        {
            Visualize(std::move(*steps));
        }
    }

    // Guard for the direct actions below: they throw when the board is busy or blocked, where
    // UseBooster quietly returns. It runs before the pending pick is cancelled, so a refused call
    // leaves that pick alone.
    void NumbersController::EnsureCanAct() const
    {
        if (!CanPerformActions())
        {
            throw Utilities::InvalidOperationException(BusyMessage);
        }
    }

    void NumbersController::ShuffleGrid(bool revive)
    {
        EnsureCanAct();
        TryCancelCurrentOperation();
        Visualize(_game->ShuffleGrid(revive));
    }

    // Returns false, with nothing changed in the game or the user's boosters, when there is no
    // move to undo. RunBooster relies on this to avoid charging for it.
    bool NumbersController::UndoGrid()
    {
        EnsureCanAct();
        TryCancelCurrentOperation();
        if (!_game->CanPerformUndo())
        {
            return false;
        }
        // Undoing a booster's move gives that booster back. The action is read before the engine's
        // undo runs, while it still names the move being undone. Undoing an explosion through
        // UseBooster thus adds one Bomb and consumes one Undo.
        switch (_game->LastAction())
        {
        case NumbersAction::Explode:
            _user->AddBooster(BoosterType::Bomb, 1);
            break;
        case NumbersAction::Switch:
            _user->AddBooster(BoosterType::Switch, 1);
            break;
        case NumbersAction::Shuffle:
            _user->AddBooster(BoosterType::Shuffle, 1);
            break;
        default:
            break;
        }
        if (auto steps = _game->UndoGrid())
        {
            Visualize(std::move(*steps));
        }
        return true;
    }

    void NumbersController::SwapCells(Coordinate cell1, Coordinate cell2)
    {
        EnsureCanAct();
        TryCancelCurrentOperation();
        Visualize(_game->SwitchCells(cell1, cell2));
    }

    void NumbersController::ExplodeCell(Coordinate cell)
    {
        EnsureCanAct();
        TryCancelCurrentOperation();
        Visualize(_game->ExplodeCell(cell));
    }

    void NumbersController::UnfreezeGrid()
    {
        EnsureCanAct();
        TryCancelCurrentOperation();
        Visualize(_game->UnfreezeGrid());
    }

    // Not a coroutine itself: a busy or blocked board gives an already completed task, so the
    // caller sees neither an error nor a charge.
    Platform::Task<> NumbersController::UseBooster(BoosterType boosterType)
    {
        if (!CanPerformActions())
        {
            return Platform::CompletedTask();
        }
        return RunBooster(boosterType);
    }

    // Runs one booster from picking to payment. ConsumeBooster comes after the action, so a
    // cancelled pick or an exception skips it. Starting another booster during a bomb pick, for
    // instance, cancels that pick and the bomb is not consumed. Cancellation ends the task
    // normally, while other exceptions reach the caller after the cleanup.
    Platform::Task<> NumbersController::RunBooster(BoosterType boosterType)
    {
        // Stays empty unless a Switch pick highlights something. It lives outside the try block so
        // that the cleanup can reach it however the booster ends.
        std::optional<Utilities::OrderedSet<Coordinate>> selected;
        bool cancelled = false;
        bool spent = true;
        std::exception_ptr failure;
        try
        {
            switch (boosterType)
            {
            case BoosterType::Shuffle:
                ShuffleGrid(false);
                break;
            case BoosterType::Switch:
            {
                // Captures selected by reference, which holds across the wait because the variable
                // lives in the suspended coroutine's frame.
                auto added = [this, &selected](Coordinate cell) {
                    if (CellObject* view = _cells->Find(cell))
                    {
                        view->SetSelected(true);
                    }
                    _connectors->UpdateConnectors();
                    if (!selected)
                    {
                        selected.emplace();
                    }
                    selected->Add(cell);
                    if (_audio != nullptr)
                    {
                        _audio->Play(SoundType::SwitchFirstCellPicked, false);
                    }
                };
                auto removed = [this, &selected](Coordinate cell) {
                    if (selected && selected->Contains(cell))
                    {
                        if (CellObject* view = _cells->Find(cell))
                        {
                            view->SetSelected(false);
                        }
                        selected->Remove(cell);
                        _connectors->UpdateConnectors();
                    }
                };
                const InputData picks = co_await RequestCells(2, added, removed);
                SwapCells(picks[0], picks[1]);
                break;
            }
            case BoosterType::Bomb:
            {
                const InputData picks = co_await RequestCells(1);
                using Target = Analytics::Events::BombUsedEvent::Target;
                // Read before ExplodeCell runs, since the event has to describe the cell as it was
                // when hit.
                const bool frozen = (*_game->State())[picks[0]].IsFrozen();
                if (_analytics != nullptr)
                {
                    _analytics->LogEvent(
                        std::make_shared<Analytics::Events::BombUsedEvent>(frozen ? Target::Frozen : Target::Normal));
                }
                ExplodeCell(picks[0]);
                break;
            }
            case BoosterType::Undo:
                // An undo with nothing to undo spends nothing.
                spent = UndoGrid();
                break;
            default:
                throw Utilities::ArgumentOutOfRangeException("boosterType", static_cast<std::int64_t>(boosterType));
            }
            if (spent && _vibrationService != nullptr)
            {
                _vibrationService->PerformHaptic(HapticTypes::MediumImpact);
            }
            if (spent && _analytics != nullptr)
            {
                _analytics->LogEvent(std::make_shared<Analytics::Events::BoosterUsedEvent>(
                    boosterType, _user->CurrentLevel(), _user->LastMaxCreatedId()));
            }
            if (spent)
            {
                _user->ConsumeBooster(boosterType);
            }
        }
        catch (const Platform::OperationCanceledException&)
        {
            cancelled = true;
        }
        catch (...)
        {
            // Kept instead of rethrown at once, so that the highlights are cleared and the
            // connectors updated first.
            failure = std::current_exception();
        }
        // Runs after success as well as failure, since a completed swap also leaves its two cells
        // highlighted. Views that no longer exist are skipped.
        if (selected)
        {
            for (const Coordinate cell : *selected)
            {
                if (CellObject* view = _cells->Find(cell))
                {
                    view->SetSelected(false);
                }
            }
        }
        // Nothing was done: the groups come back as they were.
        if (cancelled || failure)
        {
            _connectors->UpdateConnectors();
        }
        if (failure)
        {
            std::rethrow_exception(failure);
        }
    }
}
