/*
 * Plays the game twice on one data folder and checks that the second start continues where the
 * first one quit. A GameRun sets up the engine, the window and the game and takes them down again,
 * so the inner scope of the test is what ends the first run before the second opens the folder. In
 * between, Running waits for a module, TapElement and TapCell turn a name or a cell into a screen
 * point for TapAt, and Settled lets the board finish showing a move. The board state and record
 * count kept from the first run are the yardstick for the second.
 */
#include "ScreenshotSupport.h"
#include "shell/StartUpSupport.h"

#include "platform/engine/Button.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "rules/NumbersState.h"
#include "screen/BoardSettings.h"
#include "screen/GameStartUp.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleCamera.h"
#include "screen/PuzzleModule.h"
#include "services/BuildInfo.h"
#include "services/ProfileService.h"
#include "shell/MenuModule.h"
#include "shell/PopupConsent.h"
#include "shell/SceneExtensions.h"

#include <optional>

#include <unistd.h>

using namespace ScreenshotTest;
using Korvane::Orlath::Modules::ModuleState;
using Korvane::Orlath::Modules::Menu::MenuModule;
using Korvane::Orlath::Modules::Puzzle::BoardSettings;
using Korvane::Orlath::Modules::Puzzle::NumbersBoard;
using Korvane::Orlath::Modules::Puzzle::PuzzleCamera;
using Korvane::Orlath::Modules::Puzzle::PuzzleModule;
using Korvane::Puzzles::Numbers::NumbersState;
using Korvane::Utilities::Coordinate;

namespace
{
    // One run of the game as the executable starts it, in a headless window, on a data folder
    // that outlives the run.
    struct GameRun
    {
        // Members are destroyed in reverse order: presenter, engine, backend, start-up, and this
        // one last. Moving a line here changes what is still alive while the engine goes down.
        StartUpTest::CampaignSdkReset sdkReset;
        // Optional because it needs the engine, which is declared further down; the constructor
        // body fills it once all members exist.
        std::optional<Korvane::Orlath::GameStartUp> startUp;
        Platform::SdlBackend backend{Stage::Options()};
        Platform::Engine engine;
        // Takes both the engine and the backend, so it has to stay below them.
        Platform::Presenter presenter{engine, backend};

        explicit GameRun(const std::filesystem::path& folder) : engine(Options(folder))
        {
            // Set through a static call, so it holds for the whole process and not just this run.
            // It comes before the start-up, and the destructor resets it so that later tests do
            // not inherit it.
            Selvin::Core::BuildInfo::Use({});
            startUp.emplace(engine);
        }
        ~GameRun() { Selvin::Core::BuildInfo::Reset(); }

        // Static because the constructor calls it to build the engine, before the object is
        // complete.
        static Platform::EngineOptions Options(const std::filesystem::path& folder)
        {
            Platform::EngineOptions options = Stage::MakeEngineOptions();
            options.DataDir = folder;
            return options;
        }

        template <class T>
        T* Find(const char* sceneName)
        {
            return Korvane::Utilities::SceneExtensions::FindFirstComponentOfType<T>(
                engine.GetScenes().GetSceneByName(sceneName), true);
        }

        template <class TModule>
        TModule* Running(const char* sceneName)
        {
            TModule* module = nullptr;
            // The lookup is repeated on every poll, since the scene may not hold the module yet
            // when the wait begins. The wait ends after 3000 frames at the latest.
            engine.RunUntil(
                [&] {
                    module = Find<TModule>(sceneName);
                    return module && module->State() == ModuleState::Running;
                },
                3000);
            // After a timeout the module may exist without running, so the state is tested again
            // and the caller gets null in that case too.
            return module && module->State() == ModuleState::Running ? module : nullptr;
        }

        void TapAt(Platform::Vector2 at)
        {
            // Press and release each get a frame of their own, so the game sees the pointer go
            // down before it comes up.
            engine.GetInput().PointerDown(at);
            engine.RunFrame();
            engine.GetInput().PointerUp(at);
            engine.RunFrame();
        }

        // A tap in the middle of the named element of a scene.
        void TapElement(const char* sceneName, const char* name)
        {
            Platform::Scene* scene = engine.GetScenes().GetSceneByName(sceneName);
            // A failed ASSERT leaves only this helper: the test is marked as failed, but its
            // caller carries on with the next statement.
            ASSERT_NE(scene, nullptr);
            Platform::SceneObject* element = nullptr;
            // Roots are tried in order and the first one with a child of that name wins; later
            // roots are passed over.
            for (auto* root : scene->RootObjects())
                if (!element)
                    element = root->FindChild(name);
            ASSERT_NE(element, nullptr) << name;
            TapAt(element->GetComponent<Platform::RectTransform>()->ScreenRect().center());
        }

        // A tap on the view of a board cell.
        void TapCell(Coordinate cell)
        {
            // The three lookups are used without a null check, so call this only once the puzzle
            // scene is up, as after Running has returned its module.
            auto* board = Find<NumbersBoard>("Puzzle");
            auto* settings = Find<BoardSettings>("Puzzle");
            auto& camera = *Find<PuzzleCamera>("Puzzle")->GetCamera();
            // The settings give the cell's position relative to the board; the board's transform
            // makes it a world point and the camera a screen point, of which only x and y are
            // needed for the tap.
            const auto world = Platform::Transform::Of(board->Object()).TransformPoint(settings->GetCellPosition(cell));
            const auto screen = camera.WorldToScreenPoint(world);
            TapAt({screen.x, screen.y});
        }

        bool Settled()
        {
            auto* board = Find<NumbersBoard>("Puzzle");
            // False when the board is still busy after 2000 frames. The board is looked up once,
            // so its scene must stay loaded during the wait.
            return engine.RunUntil([&] { return !board->Visualizing(); }, 2000);
        }

        Korvane::Orlath::ProfileService& Profile() { return *Find<Korvane::Orlath::ProfileService>("Starter"); }
    };

    std::optional<Coordinate> AGroupedCell(const NumbersState& state)
    {
        // Scans row by row from (0, 0) and returns the first cell that has a group and is not
        // frozen. With group 0 at (0, 0) and group 3, freeze level 0 at (1, 0), the answer is {1,
        // 0}; with no such cell it is empty.
        for (int y = 0; y < state.Rows(); ++y)
            for (int x = 0; x < state.Columns(); ++x)
                if (state(x, y).Group != 0 && state(x, y).FreezeLevel <= 0)
                    return Coordinate{x, y};
        return std::nullopt;
    }
}

TEST(GameEndToEnd, AGamePlayedAndQuitIsContinuedOnTheSameBoardAtTheNextStart)
{
    const auto folder = std::filesystem::temp_directory_path() / ("numbers-e2e-" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, but ids are reused. A leftover folder could hold
    // an earlier consent and board, and the first start would no longer be a first start.
    std::filesystem::remove_all(folder);

    // Declared outside the scope of the first run; the shared pointer keeps the state alive after
    // that run's board is gone.
    std::shared_ptr<const NumbersState> played;
    std::size_t records = 0;
    {
        GameRun run(folder);
        // The first start asks for consent.
        auto* consent = run.Find<Korvane::Orlath::Modules::Puzzle::PopupConsent>("Starter");
        ASSERT_NE(consent, nullptr);
        ASSERT_TRUE(run.engine.RunUntil([&] { return consent->IsShown(); }, 1000));
        // The popup reports itself shown before these 40 frames; they give it time to come to rest
        // before its button is tapped.
        run.engine.RunFrames(40);
        run.TapElement("Starter", "Accept");

        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
        run.engine.RunFrames(20);
        run.TapElement("Menu", "Play");
        ASSERT_NE(run.Running<PuzzleModule>("Puzzle"), nullptr);
        ASSERT_TRUE(run.Settled());

        auto* board = run.Find<NumbersBoard>("Puzzle");
        const auto start = board->State();
        for (int taps = 0; taps < 3; ++taps)
        {
            // The cell is picked from the current state on each pass, because the tap before may
            // have moved or merged the one found last.
            const auto cell = AGroupedCell(*board->State());
            ASSERT_TRUE(cell.has_value()) << "the new board has a group to merge";
            run.TapCell(*cell);
            ASSERT_TRUE(run.Settled());
        }
        played = board->State();
        // Compares pointers, not contents: the board must have put another state object in place
        // of the first.
        ASSERT_NE(played, start) << "the taps changed the board";
        EXPECT_GT(played->Score(), 0u);
        // A missing history counts as 0 records, so the next check fails cleanly instead of
        // reading an empty optional.
        records = run.Profile().Current().PuzzleStateHistory() ? run.Profile().Current().PuzzleStateHistory()->size() : 0;
        EXPECT_GT(records, 0u);

        // The app loses focus, then quits.
        run.engine.GetInput().Focus(false);
        // A frame after each event lets the game handle the loss of focus before the quit arrives.
        run.engine.RunFrame();
        run.engine.GetInput().Quit();
        run.engine.RunFrame();
    }

    GameRun again(folder);
    ASSERT_NE(again.Running<MenuModule>("Menu"), nullptr) << "consent is not asked twice";
    // Relies on the build order of the menu scene: the play button sits under its second root
    // object.
    auto* label = again.engine.GetScenes().GetSceneByName("Menu")->RootObjects()[1]->FindChild("Play")
                      ->GetComponentInChildren<Platform::Text>(true);
    EXPECT_EQ(label->text(), "Continue");
    again.TapElement("Menu", "Play");
    ASSERT_NE(again.Running<PuzzleModule>("Puzzle"), nullptr);
    ASSERT_TRUE(again.Settled());
    auto* board = again.Find<NumbersBoard>("Puzzle");
    // The second run has a state object of its own, so here the contents are compared and not the
    // pointers.
    EXPECT_EQ(*board->State(), *played) << "the same board";
    EXPECT_EQ(board->State()->Score(), played->Score());
    // Must be an ASSERT, since the next line reads through the optional.
    ASSERT_TRUE(again.Profile().Current().PuzzleStateHistory().has_value());
    EXPECT_EQ(again.Profile().Current().PuzzleStateHistory()->size(), records) << "with its undo records";
    std::filesystem::remove_all(folder);
}
