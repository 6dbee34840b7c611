/*
 * Walks one running game through the menu, its settings, the puzzle, the pause and the result, and
 * takes a picture at each stop. GameStage starts the game with the consent already given, Running
 * waits until a screen's module is up, and Take renders a frame and returns it for the pixel
 * checks. Popups are recognised by how much they darken one corner of the puzzle, so the steps
 * depend on each other and on their order.
 */
#include "ScreenshotSupport.h"
#include "shell/StartUpSupport.h"

#include "platform/engine/Button.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "screen/GameStartUp.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleModule.h"
#include "services/BuildInfo.h"
#include "services/GdprService.h"
#include "shell/MenuModule.h"
#include "shell/PopupPause.h"
#include "shell/SceneExtensions.h"

#include <optional>

#include <unistd.h>

using namespace ScreenshotTest;
using Korvane::Orlath::Modules::ModuleState;

namespace
{
    // The whole game in a headless window with a data folder of its own.
    struct GameStage
    {
        StartUpTest::CampaignSdkReset sdkReset;
        // Must stay above the engine: the constructor moves the path in here first and then builds
        // the engine's options from this member, not from the emptied parameter.
        std::filesystem::path folder;
        std::optional<Korvane::Orlath::GameStartUp> startUp;
        Platform::SdlBackend backend{Stage::Options()};
        Platform::Engine engine;
        Platform::Presenter presenter{engine, backend};

        explicit GameStage(std::filesystem::path dataDir) : folder(std::move(dataDir)), engine(Options(folder))
        {
            Selvin::Core::BuildInfo::Use({});
            // Has to come before the start-up, so that the game finds the consent answered and
            // goes to the menu without asking.
            Korvane::Orlath::GdprService::SetConsentState(Korvane::Orlath::Ad::ConsentState::Applied);
            startUp.emplace(engine);
        }
        ~GameStage() { Selvin::Core::BuildInfo::Reset(); }

        static Platform::EngineOptions Options(const std::filesystem::path& dataDir)
        {
            Platform::EngineOptions options = Stage::MakeEngineOptions();
            options.DataDir = dataDir;
            return options;
        }

        template <class T>
        T* Find(const char* sceneName)
        {
            return Korvane::Utilities::SceneExtensions::FindFirstComponentOfType<T>(
                engine.GetScenes().GetSceneByName(sceneName), true);
        }

        template <class TModule>
        TModule* Running(const char* sceneName, int maxFrames = 2000)
        {
            TModule* module = nullptr;
            engine.RunUntil(
                [&] {
                    module = Find<TModule>(sceneName);
                    return module && module->State() == ModuleState::Running;
                },
                maxFrames);
            // Null also covers a module that was found but did not reach the running state within
            // maxFrames.
            return module && module->State() == ModuleState::Running ? module : nullptr;
        }

        Platform::PixelImage Take(const std::string& name)
        {
            // The request comes first and the frame after it produces the picture; without that
            // frame there would be nothing to take.
            presenter.RequestScreenshot();
            engine.RunFrame();
            Platform::PixelImage frame = *presenter.TakeScreenshot();
            // The file is written only when the variable is set and not empty; the checks use the
            // returned frame either way. With /tmp/shots and the name menu it becomes
            // /tmp/shots/menu.png.
            if (const char* dir = std::getenv("NUMBERS_SCREENSHOT_DIR"); dir && *dir)
                Platform::PngFile::Write(frame, (std::filesystem::path(dir) / (name + ".png")).string());
            return frame;
        }
    };

    std::filesystem::path FreshFolder(const char* name)
    {
        // Process id and name together keep tests and parallel runs apart, as in
        // numbers-game-4711-screens.
        auto folder = std::filesystem::temp_directory_path() /
                      ("numbers-game-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier process with the same id may have left. The folder is not created
        // here, only its path is returned.
        std::filesystem::remove_all(folder);
        return folder;
    }
}

TEST(GameScreens, TheMenuAndThePuzzleAreDrawnAsTheGameShowsThem)
{
    GameStage game(FreshFolder("screens"));
    auto* menu = game.Running<Korvane::Orlath::Modules::Menu::MenuModule>("Menu");
    ASSERT_NE(menu, nullptr);
    // The module runs before its screen has come to rest, so the picture waits another 30 frames.
    game.engine.RunFrames(30);
    const Platform::PixelImage menuFrame = game.Take("menu");
    const Platform::Color32 play = Stage::At(menuFrame, {540, 330});
    EXPECT_GT(play.g, 150) << "the green play button";
    EXPECT_LT(play.r, 100);

    // Raises the button's click event directly, which needs no screen position. The index relies
    // on the settings button being under the second root of the menu scene.
    game.engine.GetScenes().GetSceneByName("Menu")->RootObjects()[1]->FindChild("Settings")->GetComponent<Platform::Button>()->onClick().Invoke();
    game.engine.RunFrames(40);
    const Platform::PixelImage settingsFrame = game.Take("menu-settings");
    EXPECT_GT(Stage::Brightness(Stage::At(settingsFrame, {540, 960})), 200) << "the light panel of the settings";

    // Starts the puzzle through the menu's token instead of a tap, so the settings popup lying
    // over the play button does not matter.
    menu->Token().PlayPuzzle();
    ASSERT_NE(game.Running<Korvane::Orlath::Modules::Puzzle::PuzzleModule>("Puzzle"), nullptr);
    game.engine.RunFrames(120);
    const Platform::PixelImage puzzleFrame = game.Take("puzzle");
    // A corner point outside the board. Its brightness here, with no popup up, is the reference
    // for the pause and the result below.
    const Platform::Color32 backdrop = Stage::At(puzzleFrame, {20, 1900});
    const Platform::Color32 board = Stage::At(puzzleFrame, {540, 1000});
    EXPECT_NE(Stage::Brightness(board), Stage::Brightness(backdrop)) << "the board is drawn over the backdrop";

    auto* pause = game.Find<Korvane::Orlath::Modules::Puzzle::PopupPause>("Puzzle");
    ASSERT_NE(pause, nullptr);
    pause->Show();
    game.engine.RunFrames(40);
    const Platform::PixelImage pauseFrame = game.Take("puzzle-pause");
    EXPECT_LT(Stage::Brightness(Stage::At(pauseFrame, {20, 1900})), Stage::Brightness(backdrop)) << "the board dims under the popup";
    // Leaves the pause before the result is raised. Both are recognised by the same dark corner,
    // so a pause still on screen would pass for the result.
    game.engine.GetInput().BackKey();
    game.engine.RunFrames(40);

    auto* numbersBoard = game.Find<Korvane::Orlath::Modules::Puzzle::NumbersBoard>("Puzzle");
    ASSERT_NE(numbersBoard, nullptr);
    // Raises the board's own event, so the test need not play until no move is left.
    numbersBoard->OnNoMoreMoves.Raise();
    game.engine.RunFrames(40);
    const Platform::PixelImage resultFrame = game.Take("puzzle-result");
    EXPECT_LT(Stage::Brightness(Stage::At(resultFrame, {20, 1900})), Stage::Brightness(backdrop)) << "the result popup is up";
}
