#pragma once

#include "platform/di/DiContainer.h"
#include "platform/di/Interfaces.h"
#include "platform/scene/AnimationCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/reactive/Event.h"
#include "rules/NumbersGame.h"
#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"
#include "screen/BoardServices.h"
#include "services/UserProfile.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace Platform
{
    class Renderer;
}

namespace Korvane::Puzzles::Numbers
{
    class ShrinkCellsStep;
    class NormalizeGridStep;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class BoardSettings;
    class CellObject;
    class CellsConnectors;
    class CellsContainer;

    // Plays the rules engine's step queues on the cell views: one animation per step, the
    // step's final state and score committed after it, the game saved before the first one,
    // and the finishing events after the last. Input waits while Visualizing.
    class NumbersBoard : public Platform::Component, public Platform::IInitializable
    {
    public:
        // A wait for an animation state gives up after this many seconds.
        static constexpr double AnimationWaitLimit = 3.0;

        struct Parts
        {
            // The board-wide thaw effect.
            Platform::Renderer* Distort = nullptr;
            Platform::AnimationCurve DistortCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 0);
        };

        void SetParts(Parts parts) { _parts = std::move(parts); }

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(BoardSettings& settings, IBoardAudio* audioManager, Profile::UserProfile& profile,
                       IBoardAnalytics* analytics, IBoardHaptics* vibrationService);
        void Construct(Puzzles::Numbers::NumbersGame& game, CellsContainer& cells, CellsConnectors& connectors);

        // Shows the state's score.
        void Initialize() override;

        // The save at the start of a queue: the queue's last state with the undo records, then
        // the highest level of the state now stored.
        static void SaveGame(Profile::UserProfile& profile,
                             const std::shared_ptr<const Puzzles::Numbers::NumbersState>& final,
                             const std::list<Puzzles::Numbers::NumbersGame::Record>& history);

        // Replays a queue that starts from the shown state; refused (and logged) while another
        // one plays or when it starts elsewhere.
        void VisualizeSteps(Puzzles::Numbers::NumbersSteps steps);

        bool Visualizing() const { return _visualizing; }
        // The state the board shows; a new queue must start from this very object.
        const std::shared_ptr<const Puzzles::Numbers::NumbersState>& State() const { return _state; }
        std::uint64_t BoardScore() const { return _boardScore; }

        Platform::Event<std::uint64_t> OnBoardScoreChanged;
        Platform::Event<const Puzzles::Numbers::NumbersSteps&> OnVisualizationFinished;
        Platform::Event<> OnNoMoreMoves;

    private:
        using Step = Puzzles::Numbers::NumbersStep;

        // Throws the views away and makes them again from the game's state, at once.
        void RebuildViews();
        void SetBoardScore(std::uint64_t score);
        void AddToBoardScore(std::uint64_t score);
        void UpdateCells(const Puzzles::Numbers::NumbersState& state,
                         const std::optional<Puzzles::Numbers::CoordinateSet>& changed);
        void UpdateAllCells(const Puzzles::Numbers::NumbersState& state);
        void UpdateCell(const Puzzles::Numbers::NumbersState& state, Utilities::Coordinate coord);
        void SaveGame(const std::shared_ptr<const Puzzles::Numbers::NumbersState>& final);
        void Play(Audio::SoundType type, bool backward = false);
        void Haptic(HapticTypes type);
        void LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event);

        Platform::Routine VisualizeStepsRoutine(Puzzles::Numbers::NumbersSteps steps);
        Platform::Routine PlayStep(const Step& step);

        // The two timed loops: A evaluates from 0 up to the duration, then finishes; B shows
        // progress from the first frame and ends on 1.
        Platform::Routine FormA(float duration, std::function<void(float)> evaluate);
        Platform::Routine FormB(float duration, std::function<void(float)> apply);
        Platform::Routine WaitUntil(std::function<bool()> done);
        // Runs the interpolators over one timed loop: at every point each is evaluated, in
        // the order given; once the loop is over each is finished, in the same order.
        template <class... Interpolators>
        Platform::Routine Interpolate(Platform::Routine (NumbersBoard::*form)(float, std::function<void(float)>),
                                      float duration, Interpolators&... interpolators)
        {
            co_await (this->*form)(duration, [&](float t) { (interpolators.Evaluate(t), ...); });
            (interpolators.Finish(), ...);
        }

        Platform::Routine InitializeGrid(const Step& step);
        Platform::Routine UngroupCells(const Step& step);
        Platform::Routine FreezeCells(const Step& step);
        Platform::Routine ShrinkCells(const Step& step);
        Platform::Routine NormalizeGrid(const Step& step);
        Platform::Routine ImproveCell(const Step& step);
        Platform::Routine UnfreezeCell(const Step& step);
        Platform::Routine SimplifyGrid(const Step& step);
        Platform::Routine UndoState(const Step& step);
        Platform::Routine ShuffleGrid(const Step& step);
        Platform::Routine SwapCells(const Step& step);
        Platform::Routine ExplodeCell(const Step& step);
        Platform::Routine ActivateMagnet(const Step& step);
        Platform::Routine NormalizePot(const Step& step);
        Platform::Routine UnfreezeGrid(const Step& step);

        Parts _parts;
        BoardSettings* _settings = nullptr;
        IBoardAudio* _audio = nullptr;
        Profile::UserProfile* _profile = nullptr;
        IBoardAnalytics* _analytics = nullptr;
        IBoardHaptics* _vibrationService = nullptr;
        Puzzles::Numbers::NumbersGame* _game = nullptr;
        CellsContainer* _cells = nullptr;
        CellsConnectors* _connectors = nullptr;

        std::uint64_t _boardScore = 0;
        bool _canPlayCellsMoveSound = false;
        bool _visualizing = false;
        std::shared_ptr<const Puzzles::Numbers::NumbersState> _state;
    };
}
