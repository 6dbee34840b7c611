/*
 * Replays on screen, one after another, the steps by which the rules changed the game.
 * VisualizeSteps takes a queue only when no other is running and it begins at the state on screen;
 * the routine then saves the result, plays each step by its kind and reports the end. _state is
 * the state shown so far, while _game may already be further on. If a step throws, the views are
 * rebuilt from _game.
 */
#include "screen/NumbersBoard.h"

#include "platform/scene/Animator.h"
#include "platform/scene/Clock.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/SortingLayer.h"
#include "platform/scene/Transform.h"
#include "rules/ActivateMagnetStep.h"
#include "rules/ExplodeCellStep.h"
#include "rules/FreezeCellsStep.h"
#include "rules/ImproveCellStep.h"
#include "rules/InitializeGridStep.h"
#include "rules/NormalizeGridStep.h"
#include "rules/NormalizePotStep.h"
#include "rules/ShrinkCellsStep.h"
#include "rules/ShuffleGridStep.h"
#include "rules/SwitchCellsStep.h"
#include "rules/UnfreezeCellStep.h"
#include "rules/UnfreezeGridStep.h"
#include "screen/BoardSettings.h"
#include "screen/CellObject.h"
#include "screen/CellSnow.h"
#include "screen/CellsConnectors.h"
#include "screen/CellsContainer.h"
#include "screen/CreateCellsInterpolator.h"
#include "screen/DistortInterpolator.h"
#include "screen/MagnetLerpData.h"
#include "screen/MagnetObject.h"
#include "screen/MovesInterpolator.h"
#include "services/MagnetObtainedEvent.h"
#include "services/MagnetUsedEvent.h"
#include "utilities/IndexExtensions.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_map>

namespace Korvane::Orlath::Modules::Puzzle
{
    using namespace Puzzles::Numbers;
    using Audio::SoundType;
    using Platform::Vector3;
    using Utilities::Coordinate;

    namespace
    {
        // With no current clock a frame counts as zero seconds, so timed effects stand still.
        float DeltaTime()
        {
            const Platform::Clock* clock = Platform::Clock::Current();
            return clock != nullptr ? static_cast<float>(clock->DeltaTime()) : 0.0f;
        }
    }

    // Construct is overloaded, so each cast names the overload whose arguments the container is to
    // supply.
    void NumbersBoard::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this,
                       static_cast<void (NumbersBoard::*)(BoardSettings&, IBoardAudio*, Profile::UserProfile&,
                                                          IBoardAnalytics*, IBoardHaptics*)>(&NumbersBoard::Construct));
        container.Call(*this, static_cast<void (NumbersBoard::*)(NumbersGame&, CellsContainer&, CellsConnectors&)>(
                                  &NumbersBoard::Construct));
    }

    // Audio, analytics and haptics may be null; Play, Haptic and LogEvent check for that, so the
    // step routines needn't.
    void NumbersBoard::Construct(BoardSettings& settings, IBoardAudio* audioManager, Profile::UserProfile& profile,
                                 IBoardAnalytics* analytics, IBoardHaptics* vibrationService)
    {
        _settings = &settings;
        _audio = audioManager;
        _profile = &profile;
        _analytics = analytics;
        _vibrationService = vibrationService;
    }

    void NumbersBoard::Construct(NumbersGame& game, CellsContainer& cells, CellsConnectors& connectors)
    {
        _game = &game;
        _cells = &cells;
        _connectors = &connectors;
        // This is the starting point for the first queue, which must begin at this same state.
        _state = game.State();
        // The thaw effect covers the board.
        if (auto* sprite = dynamic_cast<Platform::SpriteRenderer*>(_parts.Distort))
        {
            // A board of 5 columns and 8 rows gets an effect of 5.2 by 8.2.
            sprite->SetSize(
                {static_cast<float>(game.Config().Columns()) + 0.2f, static_cast<float>(game.Config().Rows()) + 0.2f});
        }
    }

    void NumbersBoard::Initialize()
    {
        if (_state)
        {
            SetBoardScore(_state->Score());
        }
    }

    // Sets the total, and raises the event only on a real change. After each step it brings the
    // running sum in line with the state: if two cells of 8 took 100 to 116 but the step's final
    // score is 132, listeners next get 132.
    void NumbersBoard::SetBoardScore(std::uint64_t score)
    {
        if (score != _boardScore)
        {
            _boardScore = score;
            OnBoardScoreChanged.Raise(score);
        }
    }

    // Counts a single cell's score while a step is still playing, so the total can rise bit by
    // bit. Listeners get the new total, not the addition.
    void NumbersBoard::AddToBoardScore(std::uint64_t score)
    {
        if (score != 0)
        {
            _boardScore += score;
            OnBoardScoreChanged.Raise(_boardScore);
        }
    }

    void NumbersBoard::UpdateCells(const NumbersState& state, const std::optional<CoordinateSet>& changed)
    {
        // An absent set means that nothing changed, not that everything has to be refreshed.
        if (!changed)
        {
            return;
        }
        for (const Coordinate coord : *changed)
        {
            UpdateCell(state, coord);
        }
    }

    void NumbersBoard::UpdateAllCells(const NumbersState& state)
    {
        for (const Coordinate coord : state.GetPlayableCoords())
        {
            UpdateCell(state, coord);
        }
    }

    void NumbersBoard::UpdateCell(const NumbersState& state, Coordinate coord)
    {
        // Only refreshes: a coordinate without a view is skipped, and no view is made or removed
        // here.
        if (CellObject* view = _cells->Find(coord))
        {
            view->UpdateCell(coord.x, coord.y, state, _settings->GetCellColor(state[coord].Id), _settings->FallSpeed());
        }
    }

    void NumbersBoard::Play(SoundType type, bool backward)
    {
        if (_audio != nullptr)
        {
            _audio->Play(type, backward);
        }
    }

    void NumbersBoard::Haptic(HapticTypes type)
    {
        if (_vibrationService != nullptr)
        {
            _vibrationService->PerformHaptic(type);
        }
    }

    void NumbersBoard::LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event)
    {
        if (_analytics != nullptr)
        {
            _analytics->LogEvent(std::move(event));
        }
    }

    // Checks the queue and starts its routine without waiting for it. A refused or empty queue
    // changes nothing and raises no OnVisualizationFinished.
    void NumbersBoard::VisualizeSteps(NumbersSteps steps)
    {
        if (_visualizing)
        {
            Platform::Log::Error("Can't start new visualization queue because there another one in processing");
            return;
        }
        if (steps.empty())
        {
            return;
        }
        // The step routines look up views by the coordinates of the step's first state, so a queue
        // that starts elsewhere would move the wrong views or find none.
        if (steps.front()->Initial() != _state)
        {
            Platform::Log::Error(
                "Can't start new visualization queue because initial queue state isn't equal to current board state");
            return;
        }
        // A queue with a merge in it plays no move sound at all; in others the first NormalizeGrid
        // with moves plays it and clears the flag.
        _canPlayCellsMoveSound = std::none_of(
            steps.begin(), steps.end(), [](const auto& step) { return step->Kind() == NumbersStepKind::ShrinkCells; });
        // Raised before the routine starts, so that a second call is refused from the first frame
        // on.
        _visualizing = true;
        StartRoutine(VisualizeStepsRoutine(std::move(steps)));
    }

    void NumbersBoard::SaveGame(Profile::UserProfile& profile, const std::shared_ptr<const NumbersState>& final,
                                const std::list<NumbersGame::Record>& history)
    {
        // Both changes make one save.
        profile.ChangeTogether([&] {
            profile.UpdatePuzzleSate(final, history);
            // Read back after the update, so the largest id is that of the state now stored; with
            // none stored, 0 is recorded.
            const auto& stored = profile.PuzzleState();
            profile.UpdateLastMaxTile(stored ? stored->MaxCreatedId() : 0);
        });
    }

    void NumbersBoard::SaveGame(const std::shared_ptr<const NumbersState>& final)
    {
        if (_profile == nullptr)
        {
            return;
        }
        // A failed write must not stop the replay: the next queue saves again.
        Platform::Log::Guarded([&] { SaveGame(*_profile, final, _game->RecordedStates()); });
    }

    Platform::Routine NumbersBoard::VisualizeStepsRoutine(NumbersSteps steps)
    {
        // Saved before the first step plays, so leaving during the animation doesn't lose the
        // result.
        SaveGame(steps.back()->Final());
        bool failed = false;
        try
        {
            for (const auto& step : steps)
            {
                co_await PlayStep(*step);
                // Moves on only after the step has played in full, so during a step _state is
                // still the state before it.
                _state = step->Final();
                SetBoardScore(_state->Score());
            }
        }
        catch (const std::exception& error)
        {
            Platform::Log::Exception(error);
            // Only noted here; the rebuild and the closing events follow after the catch, so a
            // failed queue also ends with the flag lowered and listeners told.
            failed = true;
        }
        if (failed)
        {
            // The views may be half way through a step: show the game as it stands.
            Platform::Log::Guarded([&] { RebuildViews(); });
        }
        // Lowered before the event, so that a listener can start the next queue from inside its
        // handler.
        _visualizing = false;
        OnVisualizationFinished.Raise(steps);
        // Asks the game, not _state, since a listener may have just played another move.
        if (!_game->State()->HasMoves())
        {
            Haptic(HapticTypes::Warning);
            OnNoMoreMoves.Raise();
        }
    }

    // Drops every view and builds new ones from the game's current state, which also becomes
    // _state, so that the next queue starts from a state that matches.
    void NumbersBoard::RebuildViews()
    {
        // The coordinates are copied first because RemoveCell changes the container that this loop
        // walks through.
        std::vector<Coordinate> shown;
        for (const auto& [coord, view] : _cells->Cells())
        {
            shown.push_back(coord);
        }
        for (const Coordinate coord : shown)
        {
            _cells->RemoveCell(coord);
        }
        _state = _game->State();
        const NumbersState& state = *_state;
        for (const Coordinate coord : state.GetPlayableCoords())
        {
            const NumbersCell cell = state[coord];
            if (!cell.IsRegular())
            {
                // Only regular cells get a view here.
                continue;
            }
            CellObject& view = CreateCellsInterpolator::CreateView(*_settings, *_cells, coord, 1);
            if (view.Animator() != nullptr)
            {
                view.Animator()->SetEnabled(true);
            }
            const Platform::Color color = _settings->GetCellColor(cell.Id);
            view.SetColor(color, true);
            // The last argument is FallSpeed() in normal play; it is 0 here, since an end state is
            // shown and not a transition.
            view.UpdateCell(coord.x, coord.y, state, color, 0);
        }
        _connectors->SnapTo(state);
        SetBoardScore(state.Score());
    }

    Platform::Routine NumbersBoard::PlayStep(const Step& step)
    {
        // Counting a move changes nothing on screen: its kind has no routine.
        using StepRoutine = Platform::Routine (NumbersBoard::*)(const Step&);
        // Built once, on the first call. A new step kind that changes the picture needs an entry
        // here, or its change won't be played.
        static const std::unordered_map<NumbersStepKind, StepRoutine> routines = {
            {NumbersStepKind::InitializeGrid, &NumbersBoard::InitializeGrid},
            {NumbersStepKind::UngroupCell, &NumbersBoard::UngroupCells},
            {NumbersStepKind::FreezeCells, &NumbersBoard::FreezeCells},
            {NumbersStepKind::ShrinkCells, &NumbersBoard::ShrinkCells},
            {NumbersStepKind::NormalizeGrid, &NumbersBoard::NormalizeGrid},
            {NumbersStepKind::ImproveCell, &NumbersBoard::ImproveCell},
            {NumbersStepKind::ShuffleGrid, &NumbersBoard::ShuffleGrid},
            {NumbersStepKind::SwitchCells, &NumbersBoard::SwapCells},
            {NumbersStepKind::ExplodeCell, &NumbersBoard::ExplodeCell},
            {NumbersStepKind::ActivateMagnet, &NumbersBoard::ActivateMagnet},
            {NumbersStepKind::NormalizePot, &NumbersBoard::NormalizePot},
            {NumbersStepKind::UnfreezeCell, &NumbersBoard::UnfreezeCell},
            {NumbersStepKind::SimplifyGrid, &NumbersBoard::SimplifyGrid},
            {NumbersStepKind::UndoState, &NumbersBoard::UndoState},
            {NumbersStepKind::UnfreezeGrid, &NumbersBoard::UnfreezeGrid},
        };
        // For a kind without an entry this ends at once, and the caller still takes over the
        // step's state and score.
        const auto found = routines.find(step.Kind());
        if (found != routines.end())
        {
            co_await (this->*found->second)(step);
        }
    }

    // Evaluates first and then waits, so it begins exactly at 0 but may stop short of 1. With a
    // duration of 0.25 and frames of 0.1 it passes 0, 0.4 and 0.8, then ends. What it drives
    // therefore needs a separate finish.
    Platform::Routine NumbersBoard::FormA(float duration, std::function<void(float)> evaluate)
    {
        // A step of no length jumps to its end.
        if (!(duration > 0))
        {
            co_return;
        }
        float t = 0;
        while (t <= duration)
        {
            evaluate(t / duration);
            co_await Platform::WaitForNextFrame{};
            t += DeltaTime();
        }
    }

    // Adds the frame's time first, so it skips 0 but does reach 1: a duration of 0.25 with frames
    // of 0.1 gives 0.4, 0.8 and 1. With a duration of 0 it never calls apply, so callers that need
    // the end position set it themselves.
    Platform::Routine NumbersBoard::FormB(float duration, std::function<void(float)> apply)
    {
        float t = 0;
        while (t < duration)
        {
            t += DeltaTime();
            apply(std::clamp(t / duration, 0.0f, 1.0f));
            co_await Platform::WaitForNextFrame{};
        }
    }

    // Asks done before the first wait and then once a frame, which ExplodeCell relies on to drive
    // its connectors. The limit keeps an animation that never reports its end from holding up the
    // queue.
    Platform::Routine NumbersBoard::WaitUntil(std::function<bool()> done)
    {
        double waited = 0;
        while (!done() && waited < AnimationWaitLimit)
        {
            co_await Platform::WaitForNextFrame{};
            waited += DeltaTime();
        }
    }

    // --- settling, merges and ice ----------------------------------------------------------

    Platform::Routine NumbersBoard::InitializeGrid(const Step& step)
    {
        const auto& initialize = step.As<InitializeGridStep>();
        UpdateAllCells(*step.Final());
        CreateCellsInterpolator creation(step, *_settings, *_cells, initialize.Spawned());
        ConnectorsInterpolator connectors = _connectors->CreateInterpolator(step);
        // With nothing to animate, the step ends without costing a frame.
        if (!creation.MakeSense() && !connectors.MakeSense())
        {
            co_return;
        }
        co_await Interpolate(&NumbersBoard::FormA, _settings->FallSpeed(), connectors, creation);
    }

    Platform::Routine NumbersBoard::UngroupCells(const Step& step)
    {
        ConnectorsInterpolator connectors = _connectors->CreateInterpolator(step);
        co_await Interpolate(&NumbersBoard::FormA, _settings->FallSpeed(), connectors);
    }

    Platform::Routine NumbersBoard::FreezeCells(const Step& step)
    {
        Play(SoundType::Freeze);
        // The frozen cells change at the start, while the connectors take the fall time to follow.
        UpdateCells(*step.Final(), step.As<FreezeCellsStep>().Frozen());
        ConnectorsInterpolator connectors = _connectors->CreateInterpolator(step);
        co_await Interpolate(&NumbersBoard::FormA, _settings->FallSpeed(), connectors);
    }

    Platform::Routine NumbersBoard::NormalizeGrid(const Step& base)
    {
        const auto& step = base.As<NormalizeGridStep>();
        CreateCellsInterpolator creation(step, *_settings, *_cells, step.Spawned());
        ConnectorsInterpolator connectors = _connectors->CreateInterpolator(step);
        MovesInterpolator moves(step, step.Moves(), *_settings, *_cells);
        // All three must be idle before the step may be skipped; a single move or spawned cell is
        // enough to play it.
        if (!connectors.MakeSense() && !moves.MakeSense() && !creation.MakeSense())
        {
            co_return;
        }
        if (step.Moves() && _canPlayCellsMoveSound)
        {
            Play(SoundType::CellsMove);
            // Cleared so that later NormalizeGrid steps of the same queue stay silent.
            _canPlayCellsMoveSound = false;
        }
        co_await Interpolate(&NumbersBoard::FormA, _settings->FallSpeed(), connectors, moves, creation);
    }

    Platform::Routine NumbersBoard::ShrinkCells(const Step& base)
    {
        const auto& step = base.As<ShrinkCellsStep>();
        // A merging cell slides under the cell it merges into, and is gone once there.
        struct Slides
        {
            // Resolved once per merging cell, so that a frame only interpolates.
            struct Slide
            {
                Platform::Transform* Transform;
                Vector3 From;
                Vector3 To;
            };
            // A reference is enough: the step belongs to the queue, which the calling routine
            // keeps until all its steps have played.
            const ShrinkCellsStep& Shrunk;
            CellsContainer& Cells;
            std::vector<Slide> Items;

            void Evaluate(float p)
            {
                for (const Slide& slide : Items)
                {
                    slide.Transform->SetLocalPosition(Vector3::Lerp(slide.From, slide.To, p));
                }
            }
            // Removal waits until the end because the slides hold pointers to these views'
            // transforms.
            void Finish()
            {
                for (const Shrink& shrink : Shrunk.Shrinks())
                {
                    Cells.RemoveCell(shrink.Cell);
                }
            }
        };
        Slides slides{step, *_cells, {}};
        const int under = Platform::SortingLayer::NameToID(BoardSettings::SlideLayer);
        for (const Shrink& shrink : step.Shrinks())
        {
            CellObject& view = (*_cells)[shrink.Cell];
            // Puts the merging view on the slide layer, so that it passes beneath the cell it
            // joins.
            view.SetLayer(under);
            slides.Items.push_back(
                {&Platform::Transform::Of(view.Object()), _settings->GetCellPosition(shrink.Cell),
                 _settings->GetCellPosition(Utilities::IndexExtensions::GetNeighbor(shrink.Cell, shrink.Direction))});
        }
        MovesInterpolator moves(step, step.Moves(), *_settings, *_cells);
        CreateCellsInterpolator creation(step, *_settings, *_cells, step.Spawned());
        ConnectorsInterpolator connectors = _connectors->CreateInterpolator(step);
        // A move may end where a merged cell stood, and MovesInterpolator needs that place to be
        // free, so slides stands before moves. FormB brings the slides fully to their targets
        // before they are removed.
        co_await Interpolate(&NumbersBoard::FormB, _settings->FallSpeed(), slides, connectors, moves, creation);
    }

    Platform::Routine NumbersBoard::ImproveCell(const Step& step)
    {
        const auto& improve = step.As<ImproveCellStep>();
        // Read from the final state, so it shows what the cell has become: a magnet, nothing, or
        // another cell.
        const NumbersCell cell = (*step.Final())[improve.Cell()];
        if (cell.IsMagnet())
        {
            Play(SoundType::MagnetCreation);
            const std::string id = improve.MagnetSchema() ? improve.MagnetSchema()->Id : std::string();
            LogEvent(std::make_shared<Analytics::Events::MagnetObtainedEvent>(id));
        }
        // UpdateCell can't take a view away, so a cell that ended up empty has to be removed here.
        if (cell.IsEmpty())
        {
            _cells->RemoveCell(improve.Cell());
        }
        else
        {
            UpdateCell(*step.Final(), improve.Cell());
        }
        // Nothing above waits; this statement is what makes the method a coroutine.
        co_return;
    }

    Platform::Routine NumbersBoard::UnfreezeCell(const Step& step)
    {
        const auto& defrosted = step.As<UnfreezeCellStep>().Defrosted();
        // An absent set and an empty one are treated alike: no sound and no refresh.
        if (defrosted && defrosted->Count() > 0)
        {
            Play(SoundType::Unfreeze);
            UpdateCells(*step.Final(), defrosted);
        }
        co_return;
    }

    Platform::Routine NumbersBoard::SimplifyGrid(const Step& step)
    {
        UpdateAllCells(*step.Final());
        ConnectorsInterpolator connectors = _connectors->CreateInterpolator(step);
        if (!connectors.MakeSense())
        {
            co_return;
        }
        co_await Interpolate(&NumbersBoard::FormA, _settings->FallSpeed(), connectors);
    }

    Platform::Routine NumbersBoard::UndoState(const Step& step)
    {
        UpdateAllCells(*step.Final());
        Play(SoundType::MergeSmall, true);
        // The cells were given FallSpeed() as their time in UpdateCell, so the step lasts as long.
        co_await Platform::WaitForSeconds{_settings->FallSpeed()};
    }

    // --- boosters and magnets ---------------------------------------------------------------

    Platform::Routine NumbersBoard::ShuffleGrid(const Step& step)
    {
        const auto& moves = step.As<ShuffleGridStep>().Moves();
        if (!moves)
        {
            co_return;
        }
        Play(SoundType::Shuffle);
        // Each view has its own duration, so near ones arrive before far ones.
        struct Travel
        {
            Platform::Transform* Transform;
            Vector3 From;
            Vector3 To;
            float Duration;
        };
        std::vector<Travel> travels;
        float longest = 0;
        for (const Move& move : *moves)
        {
            CellObject& view = (*_cells)[move.From];
            const Vector3 from = _settings->GetCellPosition(move.From);
            const Vector3 to = _settings->GetCellPosition(move.To);
            // ShuffleSpeed is time per unit of distance, not a speed: a distance of 3 at 0.1 takes
            // 0.3 seconds, and a larger value is slower.
            const float duration = (to - from).Magnitude() * _settings->ShuffleSpeed();
            travels.push_back({&Platform::Transform::Of(view.Object()), from, to, duration});
            longest = std::max(longest, duration);
        }
        co_await FormB(longest, [&](float p) {
            // Turns progress back into seconds shared by all travels. If the longest takes 0.5 and
            // another 0.2, at p = 0.4 the time is 0.2 and the shorter one has arrived.
            const float t = p * longest;
            for (const Travel& travel : travels)
            {
                // A move of no length counts as arrived, which also avoids dividing by zero.
                const float k = travel.Duration > 0 ? std::clamp(t / travel.Duration, 0.0f, 1.0f) : 1.0f;
                travel.Transform->SetLocalPosition(Vector3::Lerp(travel.From, travel.To, k));
            }
        });
        // FormB makes no call when the longest duration is 0, so the end positions are set here in
        // any case.
        for (const Travel& travel : travels)
        {
            travel.Transform->SetLocalPosition(travel.To);
        }
        // The whole set is handed over at once, after the views have moved: in a shuffle one
        // view's destination can be another's starting place, so applying moves singly could hit a
        // place still taken.
        _cells->Shuffle(moves->Items());
    }

    Platform::Routine NumbersBoard::SwapCells(const Step& step)
    {
        const Move move = step.As<SwitchCellsStep>().Move();
        Play(SoundType::SwitchAction);
        ConnectorsInterpolator connectors = _connectors->CreateInterpolator(step);
        const float connectorTime = _settings->FallSpeed();
        // The connectors finish their part before either cell leaves its place.
        co_await Interpolate(&NumbersBoard::FormB, connectorTime, connectors);

        CellObject& first = (*_cells)[move.From];
        CellObject& second = (*_cells)[move.To];
        // Both are raised above the other cells while they cross the board, and put back once they
        // have arrived.
        first.SetTopLayer();
        second.SetTopLayer();
        const Vector3 from = _settings->GetCellPosition(move.From);
        const Vector3 to = _settings->GetCellPosition(move.To);
        auto& firstTransform = Platform::Transform::Of(first.Object());
        auto& secondTransform = Platform::Transform::Of(second.Object());
        co_await FormB((to - from).Magnitude() * _settings->ShuffleSpeed(), [&](float p) {
            firstTransform.SetLocalPosition(Vector3::Lerp(from, to, p));
            secondTransform.SetLocalPosition(Vector3::Lerp(to, from, p));
        });
        // Sets the exact ends, also when the distance or speed gives a duration of 0 and nothing
        // was interpolated.
        firstTransform.SetLocalPosition(to);
        secondTransform.SetLocalPosition(from);
        first.SetNormalLayer();
        second.SetNormalLayer();
        // Comes last, so that both lookups above still use the coordinates from before the swap.
        _cells->Swap(move.From, move.To);
    }

    Platform::Routine NumbersBoard::ExplodeCell(const Step& step)
    {
        const auto& explode = step.As<ExplodeCellStep>();
        // If ice was hit, the thaw sound replaces the explosion sound. Destroyed cells are handled
        // separately below, and a step without any ends there.
        if (explode.Defrosted())
        {
            Play(SoundType::Unfreeze);
            UpdateCells(*step.Final(), explode.Defrosted());
        }
        else
        {
            Play(SoundType::BombExplosion);
        }
        if (!explode.Destroyed())
        {
            co_return;
        }
        std::vector<CellObject*> exploding;
        for (const DestroyedCell& destroyed : *explode.Destroyed())
        {
            CellObject& view = (*_cells)(destroyed.x, destroyed.y);
            view.Explode();
            exploding.push_back(&view);
            // The score counts as soon as the cell bursts, not when its view is removed.
            AddToBoardScore(destroyed.score);
        }
        // The groups the blast breaks let go of their cells while these burst. A connector ends
        // folded into its cell, so it is put away as soon as it gets there: under a burst cell it
        // would stay behind as a tile without a number.
        ConnectorsInterpolator connectors = _connectors->CreateInterpolator(step);
        const float fade = _settings->FallSpeed();
        float elapsed = 0;
        bool connected = true;
        // The condition does work too: each call moves the connectors on by a frame, finishes them
        // once after the fade, and then reports whether all burst views are hidden.
        co_await WaitUntil([&] {
            if (connected && fade > 0 && elapsed < fade)
            {
                connectors.Evaluate(elapsed / fade);
            }
            else if (connected)
            {
                connectors.Finish();
                connected = false;
            }
            elapsed += DeltaTime();
            return std::all_of(exploding.begin(), exploding.end(),
                               [](const CellObject* view) { return view->IsHidden(); });
        });
        // The views can hide before the fade is over, or the wait can reach its limit, so the
        // connectors may still be unfinished here.
        if (connected)
        {
            connectors.Finish();
        }
        // Removed only now, because the wait above reads these views through the pointers in
        // exploding.
        for (const DestroyedCell& destroyed : *explode.Destroyed())
        {
            _cells->RemoveCell({destroyed.x, destroyed.y});
        }
    }

    namespace
    {
        Vector3 Normalized(Vector3 v)
        {
            const float length = v.Magnitude();
            // A vector of almost no length has no usable direction and gives zero instead of a
            // division by nearly zero.
            return length <= 0.00001f ? Vector3() : v / length;
        }

        // The up axis the view turns to, so that one of its sides faces along dir.
        Vector3 TargetUp(Platform::Transform& transform, Vector3 initialUp, Vector3 dir)
        {
            // For unit vectors, beyond 0.5 either way means that dir lies within 60 degrees of the
            // right axis or its opposite. That side is then turned along dir just long enough to
            // read the resulting up axis, and the first up is put back.
            const float side = Vector3::Dot(dir, transform.Right());
            if (side > 0.5f || side < -0.5f)
            {
                transform.SetRight(side > 0.5f ? dir : -dir);
                const Vector3 up = transform.Up();
                transform.SetUp(initialUp);
                return up;
            }
            // Otherwise the up axis goes to dir or its opposite, whichever is nearer: with up (0,
            // 1) and dir (0, -1) the result is (0, 1), so the view doesn't turn over.
            return Vector3::Dot(dir, transform.Up()) > 0 ? dir : -dir;
        }
    }

    // Plays the magnet's preparation, pulls the destroyed cells in, each with its own flight time,
    // then waits for the marker to hide. A step that destroys nothing skips the pull but still
    // waits.
    Platform::Routine NumbersBoard::ActivateMagnet(const Step& step)
    {
        const auto& activate = step.As<ActivateMagnetStep>();
        CellObject& magnetView = (*_cells)[activate.Magnet()];
        MagnetObject& magnet = magnetView.Magnet();
        const float flyTime = magnet.FlyTime();
        Play(SoundType::MagnetAction);
        Haptic(HapticTypes::MediumImpact);
        LogEvent(std::make_shared<Analytics::Events::MagnetUsedEvent>());
        magnetView.SetTopLayer();
        co_await Platform::WaitForSeconds{magnet.PrepareTime()};

        if (activate.Destroyed())
        {
            const Vector3 to = _settings->GetCellPosition(activate.Magnet());
            std::vector<MagnetLerpData> pulled;
            for (const DestroyedCell& destroyed : *activate.Destroyed())
            {
                const Coordinate cell(destroyed.x, destroyed.y);
                // The magnet is the target of the flight, so its own cell isn't pulled.
                if (cell == activate.Magnet())
                {
                    continue;
                }
                CellObject& view = (*_cells)[cell];
                auto& transform = Platform::Transform::Of(view.Object());
                const Vector3 from = _settings->GetCellPosition(cell);
                const Vector3 initialUp = transform.Up();
                const Vector3 targetUp = TargetUp(transform, initialUp, Normalized(from));
                pulled.emplace_back(cell, &transform, from, initialUp, targetUp, destroyed.score,
                                    (from - to).SqrMagnitude());
                view.SetTopLayer();
            }
            float maxDist = 0;
            for (const MagnetLerpData& record : pulled)
            {
                // This is a squared distance, as in the records, so the two can be divided
                // directly.
                maxDist = std::max(maxDist, record.DistanceSqr);
            }
            // A finished record is skipped from then on, because its transform belongs to a view
            // that has been removed.
            std::vector<bool> done(pulled.size(), false);
            std::size_t doneCount = 0;
            float t = 0;
            while (doneCount < pulled.size())
            {
                t += DeltaTime();
                for (std::size_t i = 0; i < pulled.size(); ++i)
                {
                    if (done[i])
                    {
                        continue;
                    }
                    const MagnetLerpData& record = pulled[i];
                    // The share is taken from squared distances: with cells 1 and 2 units away and
                    // a fly time of 0.4, the flights last 0.1 and 0.4 seconds. The farthest cell
                    // takes the full fly time.
                    const float flight = record.DistanceSqr / maxDist * flyTime;
                    const float s = flight > 0 ? t / flight : 1.0f;
                    // On the last frame s can be above 1, and a curve may overshoot; the clamp
                    // keeps the view between its start and the magnet.
                    const float attraction = std::clamp(magnet.AttractionCurve().Evaluate(s), 0.0f, 1.0f);
                    const float turn = std::clamp(magnet.RotationCurve().Evaluate(s), 0.0f, 1.0f);
                    record.Transform->SetLocalPosition(record.From + (to - record.From) * attraction);
                    record.Transform->SetUp(record.InitialUp + (record.TargetUp - record.InitialUp) * turn);
                    if (s >= 1)
                    {
                        // Each cell goes, and its score counts, on the frame it arrives, so the
                        // total climbs during the pull.
                        _cells->RemoveCell(record.Cell);
                        AddToBoardScore(record.Score);
                        done[i] = true;
                        ++doneCount;
                    }
                }
                co_await Platform::WaitForNextFrame{};
            }
        }
        // The marker's animation can outlast the pull, so the step stays open until it is hidden
        // or the wait limit is reached.
        co_await WaitUntil([&] { return magnet.IsHidden(); });
    }

    Platform::Routine NumbersBoard::NormalizePot(const Step& step)
    {
        const auto& destroyed = step.As<NormalizePotStep>().Destroyed();
        if (!destroyed)
        {
            co_return;
        }
        float delay = _settings->NormalizeDelay();
        for (const DestroyedCell& cell : *destroyed)
        {
            _cells->RemoveCell({cell.x, cell.y});
            AddToBoardScore(cell.score);
            co_await Platform::WaitForSeconds{delay};
            // Each pause is the last one times this factor: 0.2 with a factor of 0.5 gives 0.2,
            // 0.1, 0.05. A factor below 1 makes the cells go faster and faster.
            delay *= _settings->NormalizeAccelerator();
        }
    }

    Platform::Routine NumbersBoard::UnfreezeGrid(const Step& step)
    {
        DistortInterpolator distort(_parts.Distort, _parts.DistortCurve);
        const auto& defrosted = step.As<UnfreezeGridStep>().Defrosted();
        const float time = _settings->UnfreezeTime();
        if (defrosted)
        {
            for (const Coordinate coord : *defrosted)
            {
                if (CellObject* view = _cells->Find(coord))
                {
                    // The snow gets the same time as the distortion, so both effects run side by
                    // side.
                    view->Snow().PlayUnfreeze(time);
                }
            }
        }
        Play(SoundType::Unfreeze);
        co_await FormA(time, [&](float t) { distort.Evaluate(t); });
        // The views are looked up again by coordinate, so no pointer is kept across the wait.
        if (defrosted)
        {
            for (const Coordinate coord : *defrosted)
            {
                if (CellObject* view = _cells->Find(coord))
                {
                    view->Snow().Reset();
                }
            }
        }
        // FormA may stop before 1, and evaluates nothing for a time of 0, so the distortion is
        // closed explicitly.
        distort.Finish();
    }
}
