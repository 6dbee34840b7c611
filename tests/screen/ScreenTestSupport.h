/*
 * Builds the puzzle board over a real game in a test engine and compares what its views show with
 * the state of the rules. A start makes the game, fills and injects the scene, then hands the
 * game's first steps to the board and runs frames until it has settled. Sound, haptics and
 * analytics end in a recorder that the tests read afterwards. The match functions at the end
 * expect a settled board, because a fade or a move still under way counts as a mismatch.
 */
#pragma once

#include "platform/di/DiContainer.h"
#include "platform/engine/Backend.h"
#include "platform/render/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Presenter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "rules/NumbersGame.h"
#include "rules/RulesTestSupport.h"
#include "screen/BoardServices.h"
#include "screen/BoardSettings.h"
#include "screen/CellConnector.h"
#include "screen/CellObject.h"
#include "screen/CellSnow.h"
#include "screen/CellsConnectors.h"
#include "screen/CellsContainer.h"
#include "screen/MagnetObject.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleBoardBuilder.h"
#include "screen/PuzzleCamera.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ScreenTest
{
    using namespace Korvane::Orlath::Modules::Puzzle;
    using Korvane::Orlath::HapticTypes;
    using Korvane::Orlath::Audio::SoundType;
    using Korvane::Puzzles::Numbers::Conduct;
    using Korvane::Puzzles::Numbers::NumbersCell;
    using Korvane::Puzzles::Numbers::NumbersGame;
    using Korvane::Puzzles::Numbers::NumbersState;
    using Korvane::Puzzles::Numbers::NumbersSteps;
    using Korvane::Puzzles::Numbers::Scoring;
    using Korvane::Utilities::Coordinate;

    // A power of two, so adding frame times is exact in floating point and 64 frames make one
    // whole second.
    constexpr double Frame = 1.0 / 64.0;

    // Stands for the app's sound, haptics and analytics and keeps what the board asked of them.
    struct ServicesRecorder : IBoardAudio, IBoardHaptics, IBoardAnalytics
    {
        struct Sound
        {
            SoundType Type;
            bool Backward;
        };

        // Nothing here empties these lists, so a test that cares about one move has to compare
        // with the counts from before it.
        std::vector<Sound> Sounds;
        std::vector<HapticTypes> Haptics;
        std::vector<std::string> Events;
        std::vector<std::shared_ptr<const Korvane::Utilities::Events::AnalyticsEvent>> EventObjects;

        void Play(SoundType type, bool backward) override { Sounds.push_back({type, backward}); }
        void PerformHaptic(HapticTypes type) override { Haptics.push_back(type); }
        void LogEvent(std::shared_ptr<const Korvane::Utilities::Events::AnalyticsEvent> event) override
        {
            // Name and event are stored side by side under the same index: the names for counting,
            // the objects for reading parameters.
            Events.push_back(event->Name());
            EventObjects.push_back(event);
        }
        int Count(SoundType type) const
        {
            return static_cast<int>(
                std::count_if(Sounds.begin(), Sounds.end(), [&](const Sound& s) { return s.Type == type; }));
        }
        int Count(const std::string& event) const
        {
            return static_cast<int>(std::count(Events.begin(), Events.end(), event));
        }
    };

    // A headless engine with the puzzle board built and injected over a seeded game; frames are
    // 1/64 s. Taps go through the engine's input and hit testing.
    struct BoardFixture : ::testing::Test
    {
        using Rows = std::vector<std::vector<int>>;

        std::shared_ptr<RulesTest::TestConfig> config = std::make_shared<RulesTest::TestConfig>();
        Korvane::Orlath::Configs::GameConfig gameConfig;
        // Refers into gameConfig, which therefore has to be declared before it.
        Korvane::Orlath::Configs::PuzzleConfig& puzzle = gameConfig.Puzzle();
        ServicesRecorder services;
        // A profile of its own, in a folder nobody writes to: only the profile service saves.
        Korvane::Orlath::Profile::UserProfile profile{std::filesystem::temp_directory_path() / "numbers-screen-tests"};
        // Each change of the profile, in order: "state" and "tile" for the saved game.
        std::vector<std::string> profileChanges;
        Platform::Subscription profileWatch = profile.OnProfileChanged().Subscribe([this](auto& p) {
            // Compares the saved state by pointer, not by content: a change that brings another
            // state object is noted as "state", one that leaves the same object in place as
            // "other".
            profileChanges.push_back(p.PuzzleState() != lastSaved ? "state" : "other");
            lastSaved = p.PuzzleState();
        });
        std::shared_ptr<const NumbersState> lastSaved;
        // Declared before the presenter, which is built on it, so that it is destroyed after it.
        std::unique_ptr<Platform::IBackend> backend;
        Platform::Engine engine{Platform::EngineOptions{Frame}};
        // Drawing is left out unless a backend is given; taps are hit-tested all the same.
        std::unique_ptr<Platform::Presenter> presenter;
        // Takes the engine's scenes and so comes after the engine. Members are destroyed in
        // reverse order, which lets the container and the game go while the engine still exists.
        Platform::SceneHitTester hitTester{engine.GetScenes()};
        Platform::Scene* scene = nullptr;
        std::unique_ptr<NumbersGame> game;
        std::unique_ptr<Platform::DiContainer> container;
        PuzzleBoardObjects objects;

        // With a backend, a presenter is made and the fixture's own hit tester stays unused.
        // Without one, the hit tester is set here, so that taps can still find their target.
        explicit BoardFixture(std::unique_ptr<Platform::IBackend> on = nullptr) : backend(std::move(on))
        {
            if (backend)
            {
                presenter = std::make_unique<Platform::Presenter>(engine, *backend);
            }
            else
            {
                engine.GetInput().SetHitTester(&hitTester);
            }
        }

        // Builds the scene over a new game; `bind` may add bindings before injection.
        void Build(std::int32_t seed, const std::function<void(Platform::DiContainer&)>& bind = {})
        {
            // The order of the steps matters. All bindings must be in place before the tree is
            // injected, with those of Extend made before those of the caller; the initializers run
            // once each component has been injected, and Started comes last.
            game = std::make_unique<NumbersGame>(config, seed);
            // The registered scene is empty; BuildPuzzleBoard fills it after loading.
            engine.GetScenes().Register("Puzzle", [](Platform::Scene&) {});
            scene = &engine.GetScenes().LoadScene("Puzzle");
            objects = BuildPuzzleBoard(*scene);
            container = std::make_unique<Platform::DiContainer>();
            container->Bind<NumbersGame>(*game);
            container->Bind<Korvane::Puzzles::Numbers::INumbersConfig>(*config);
            container->Bind<Korvane::Orlath::Configs::GameConfig>(gameConfig);
            container->Bind<Korvane::Orlath::Configs::PuzzleConfig>(puzzle);
            // The recorder implements three interfaces, and the cast picks the one that each
            // binding is for.
            container->Bind<IBoardAudio>(static_cast<IBoardAudio&>(services));
            container->Bind<IBoardHaptics>(static_cast<IBoardHaptics&>(services));
            container->Bind<IBoardAnalytics>(static_cast<IBoardAnalytics&>(services));
            container->Bind<Korvane::Orlath::Profile::UserProfile>(profile);
            BindPuzzleBoard(*container, objects);
            Extend(*container);
            if (bind)
            {
                bind(*container);
            }
            // Objects that Extend added to this scene are injected too, while those in other
            // scenes are not.
            for (Platform::SceneObject* root : scene->RootObjects())
            {
                InjectTree(*root);
            }
            container->RunInitializers();
            Started();
        }

        // Goes depth first, an object's own components before its children. Inactive objects are
        // included, since nothing here looks at whether an object is active.
        void InjectTree(Platform::SceneObject& object)
        {
            for (auto* component : object.Components())
            {
                component->Inject(*container);
            }
            for (std::size_t i = 0; i < object.ChildCount(); ++i)
            {
                InjectTree(object.Child(i));
            }
        }

        // These accessors may be used only after Build, which fills the pointers behind them.
        NumbersBoard& Board() { return *objects.Board; }
        CellsContainer& Cells() { return *objects.Cells; }
        CellsConnectors& Connectors() { return *objects.Connectors; }
        BoardSettings& Settings() { return *objects.Settings; }
        // Refers to the state the game holds at the moment of the call, so ask again after a move.
        const NumbersState& State() { return *game->State(); }

        // Hands a queue to the board and runs frames until it has played and settled.
        void Play(NumbersSteps steps)
        {
            Board().VisualizeSteps(std::move(steps));
            Settle();
        }

        void Settle(int maxFrames = 64 * 20)
        {
            // The default limit is 1280 frames, or 20 seconds. A failed ASSERT_TRUE leaves this
            // method alone; the caller carries on.
            ASSERT_TRUE(engine.RunUntil([&] { return !Board().Visualizing(); }, maxFrames)) << "the replay never ended";
            // Fades, ice frames and connector changes end within a few frames more.
            engine.RunFrames(24);
        }

        void Start(std::int32_t seed)
        {
            Build(seed);
            // A null state asks the game for a new board; StartOn passes a finished one instead.
            Play(game->InitializeGame(nullptr));
        }

        // A restored board from rows of levels, top row first; negative levels are frozen, and
        // 'magnets' are made magnets.
        void StartOn(const Rows& rows, const std::vector<Coordinate>& magnets = {}, std::int32_t minPossible = 1)
        {
            // The size must be set before Build, because the game is made from this configuration,
            // and the state below takes its size from it as well. All rows must be as long as the
            // first.
            config->rows = static_cast<std::int16_t>(rows.size());
            config->columns = static_cast<std::int16_t>(rows.front().size());
            // A fixed seed, so whatever the game draws later is the same in each run.
            Build(5);
            auto state = std::make_shared<NumbersState>(*config);
            std::int32_t highest = 1;
            for (std::size_t row = 0; row < rows.size(); ++row)
            {
                for (std::size_t x = 0; x < rows[row].size(); ++x)
                {
                    const int level = rows[row][x];
                    // Rows are given from the top, but y counts from the bottom: of four rows, the
                    // first gets y = 4 - 1 - 0 = 3.
                    auto& cell =
                        state->Cells()(static_cast<std::int32_t>(x), static_cast<std::int32_t>(rows.size() - 1 - row));
                    // The sign becomes the ice: -3 gives a cell of level 3 with freeze level 1,
                    // and 3 gives the same cell without ice.
                    cell = NumbersCell(static_cast<std::int16_t>(std::abs(level)), Scoring::PowerOfTwo, Conduct::Normal,
                                       0, level < 0 ? 1 : 0);
                    highest = std::max(highest, std::abs(level));
                }
            }
            for (const Coordinate magnet : magnets)
            {
                // Changes the conduct alone; the cell keeps the level and ice it got from its row.
                state->Cells()[magnet].Conduct = Conduct::Magnet;
            }
            // Found from the levels without their sign, so a frozen cell counts as well. It is at
            // least 1.
            state->SetMaxCreatedId(highest);
            state->SetMinPossibleId(minPossible);
            // The upper bound lies three above the lower one, so the default minimum of 1 gives a
            // maximum of 4.
            state->SetMaxPossibleId(minPossible + 3);
            Play(game->InitializeGame(state));
        }

        // Runs when the scene is built, before the game starts.
        virtual void Started() {}
        // Adds objects and bindings to the scene before it is injected.
        virtual void Extend(Platform::DiContainer&) {}

        // The screen point (design units) of a cell's centre.
        Platform::Vector2 ScreenPoint(Coordinate cell)
        {
            auto& camera = *objects.Camera->GetCamera();
            // The settings give a position within the board. It goes through the board's transform
            // into the world and then through the camera, so the point stays right when either of
            // them moves.
            const auto world =
                Platform::Transform::Of(Board().Object()).TransformPoint(Settings().GetCellPosition(cell));
            const auto screen = camera.WorldToScreenPoint(world);
            return {screen.x, screen.y};
        }

        void Tap(Coordinate cell)
        {
            const auto at = ScreenPoint(cell);
            // Press and release follow each other without a frame between them, and the frame
            // after them lets the board react.
            engine.GetInput().PointerDown(at);
            engine.GetInput().PointerUp(at);
            engine.RunFrame();
        }
    };

    // What a view should show for the cell of a state.
    inline std::uint64_t ShownNumber(const NumbersCell& cell)
    {
        if (cell.Scoring == Korvane::Puzzles::Numbers::Scoring::Addition)
        {
            // Two to the power of the id: id 3 shows 8. The remainder keeps the shift below 64,
            // the width of the number, so id 64 starts again at 1. A negative id shows 1.
            return cell.Id < 0 ? 1 : std::uint64_t{1} << (cell.Id % 64);
        }
        return cell.Score();
    }

    inline int ExpectedFrame(const NumbersCell& cell, int frames)
    {
        // Each freeze level stands for five frames, limited to the frames there are, and the
        // result is an index from zero. Level 1 gives frame 4, level 3 with 12 frames gives 11,
        // and level 0 gives -1, which means no ice.
        return std::min(cell.FreezeLevel * 5, frames) - 1;
    }

    // The registry holds one view for each regular cell of the state, at its place, showing its
    // number (or magnet), its ice and its colour.
    inline ::testing::AssertionResult ViewsMatch(BoardFixture& f, const NumbersState& state)
    {
        // Counts the cells that should have a view, for the comparison after the loop.
        std::size_t regular = 0;
        for (const Coordinate p : state.GetPlayableCoords())
        {
            const NumbersCell cell = state[p];
            CellObject* view = f.Cells().Find(p);
            const std::string at = " at " + std::to_string(p.x) + ":" + std::to_string(p.y);
            if (!cell.IsRegular())
            {
                if (view != nullptr)
                {
                    return ::testing::AssertionFailure() << "a view stands on an empty place" << at;
                }
                continue;
            }
            ++regular;
            if (view == nullptr)
            {
                return ::testing::AssertionFailure() << "no view" << at;
            }
            if (view->IsDestroyed())
            {
                return ::testing::AssertionFailure() << "a destroyed view is registered" << at;
            }
            const auto local = Platform::Transform::Of(view->Object()).LocalPosition();
            const auto expected = f.Settings().GetCellPosition(p);
            // The small tolerance allows for float rounding after a move, not for a view still on
            // its way.
            if (std::abs(local.x - expected.x) > 1e-4f || std::abs(local.y - expected.y) > 1e-4f)
            {
                return ::testing::AssertionFailure() << "the view is off its place" << at;
            }
            if (cell.IsMagnet())
            {
                // Label and magnet exclude each other: a magnet cell hides its label, and any
                // other regular cell hides the magnet object and shows the number.
                if (view->LabelShown() || !view->Magnet().Object().ActiveSelf())
                {
                    return ::testing::AssertionFailure() << "the magnet is not shown" << at;
                }
            }
            else if (!view->LabelShown() || view->Magnet().Object().ActiveSelf() ||
                     view->ScoreText() != CellObject::ScoreToString(ShownNumber(cell)))
            {
                return ::testing::AssertionFailure()
                       << "label '" << view->ScoreText() << "' for level " << cell.Id << at;
            }
            if (view->Snow().CurrentFrame() != ExpectedFrame(cell, view->Snow().FrameCount()))
            {
                return ::testing::AssertionFailure()
                       << "ice frame " << view->Snow().CurrentFrame() << " for level " << cell.FreezeLevel << at;
            }
            // Both colours are compared at full alpha, so transparency plays no part. A running
            // fade fails even if the colour happens to match at that moment.
            if (view->FadeRunning() ||
                !(view->CurrentColor().WithAlpha(1) == f.Settings().GetCellColor(cell.Id).WithAlpha(1)))
            {
                return ::testing::AssertionFailure() << "the colour is not the level's" << at;
            }
        }
        // The loop looks at the playable places alone; the total also catches a view registered
        // somewhere else.
        if (f.Cells().Count() != regular)
        {
            return ::testing::AssertionFailure() << f.Cells().Count() << " views for " << regular << " cells";
        }
        return ::testing::AssertionSuccess();
    }

    // Every connector is shown exactly when the pure rule says so for the state.
    inline ::testing::AssertionResult ConnectorsMatch(BoardFixture& f, const NumbersState& state)
    {
        for (const CellConnector* connector : f.Connectors().Connectors())
        {
            // The rule is asked again with the views registered now. This proves that the
            // connectors follow the rule, not that the rule itself is right.
            const bool wanted = connector->ShouldBeShown(f.Cells(), state);
            if (connector->Enabled() != wanted)
            {
                return ::testing::AssertionFailure()
                       << "connector " << connector->Object().Name() << (wanted ? " is hidden" : " is shown");
            }
        }
        return ::testing::AssertionSuccess();
    }
}
