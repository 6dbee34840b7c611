/*
 * Plays the whole game from start to quit by tapping its screens, and checks boards, popups, ads,
 * purchases, reminders and saved data. A GameRun is one process life over a data folder; a test
 * that checks saving ends one run and opens another on the same folder. Input takes effect as
 * frames run, so the tests alternate taps with RunFrames or RunUntil, whose limits are in frames,
 * 64 to the second. Settings, the term tables and the scripted debug widgets are shared by the
 * process, so a test that changes them puts them back. Frames taken with Take are also checked
 * pixel by pixel.
 */
#include "GameRun.h"

#include "monetisation/CatalogService.h"
#include "monetisation/ICampaign.h"
#include "monetisation/InAppProductsParser.h"
#include "monetisation/PurchaseService.h"
#include "monetisation/QuorvexManager.h"
#include "monetisation/QuorvexService.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/DebugGui.h"
#include "services/GUITools.h"
#include "shell/ConfigMenu.h"
#include "shell/SystemUI.h"
#include "platform/ui/Graphic.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/render/SortingLayer.h"
#include "platform/scene/Transform.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/LocalSettings.h"
#include "platform/sdk/NotificationCenterStandIn.h"
#include "platform/sdk/PurchaseTrackingSdk.h"
#include "platform/sdk/StoreSimulator.h"
#include "rules/NumbersState.h"
#include "screen/BoardSettings.h"
#include "screen/CellObject.h"
#include "screen/CellsContainer.h"
#include "app/GameStartUp.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleCamera.h"
#include "screen/PuzzleModule.h"
#include "screen/PuzzleTutorialBase.h"
#include "screen/QteButton.h"
#include "screen/TutorialController.h"
#include "services/BoosterType.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/sdk/LocalSettings.h"
#include "services/BuildInfo.h"
#include "services/ConfigService.h"
#include "services/GameConfig.h"
#include "services/AndroidNotificationsPlatform.h"
#include "services/GameNotificationsManager.h"
#include "services/GdprService.h"
#include "services/NotificationService.h"
#include "services/ProfileService.h"
#include "services/NetworkService.h"
#include "shell/MenuModule.h"
#include "shell/PopupGetBooster.h"
#include "shell/PopupGetBoosterFree.h"
#include "shell/PopupTripleOffer.h"
#include "shell/PopupConsent.h"
#include "shell/PopupPause.h"
#include "shell/PopupResult.h"
#include "shell/SceneExtensions.h"
#include "shell/SplashScreenLoader.h"
#include "utilities/EnumExtensions.h"
#include "utilities/NumberExtensions.h"

#include <fstream>
#include <map>
#include <optional>
#include <random>

using namespace ScreenshotTest;
using Korvane::Orlath::Modules::ModuleState;
using Korvane::Orlath::Modules::Menu::MenuModule;
using Korvane::Orlath::Modules::Puzzle::BoardSettings;
using Korvane::Orlath::Modules::Puzzle::NumbersBoard;
using Korvane::Orlath::Modules::Puzzle::PuzzleCamera;
using Korvane::Orlath::Modules::Puzzle::PuzzleModule;
using Korvane::Orlath::Tutorial::PuzzleTutorialBase;
using Korvane::Orlath::Tutorial::TutorialController;
using Korvane::Puzzles::Numbers::NumbersState;
using Korvane::Utilities::Coordinate;
using Platform::AtomicFile;
using WholeGame::GameRun;

namespace
{
    // Scans from row 0 upwards and gives the first cell that belongs to a group and is not frozen,
    // which is a cell whose tap merges. Group 0 means no group. Empty when the board has no such
    // cell, so callers check before they use it.
    std::optional<Coordinate> AGroupedCell(const NumbersState& state)
    {
        for (int y = 0; y < state.Rows(); ++y)
            for (int x = 0; x < state.Columns(); ++x)
                if (state(x, y).Group != 0 && state(x, y).FreezeLevel <= 0)
                    return Coordinate{x, y};
        return std::nullopt;
    }
}

// The first run plays three merges and quits; the second opens the same folder and must come up
// with the same board, score and number of undo records. The inner block ends the first run before
// the second reads the files.
TEST(GameEndToEnd, AGamePlayedAndQuitIsContinuedOnTheSameBoardAtTheNextStart)
{
    const auto folder = StartUpTest::FreshFolder("e2e");

    std::shared_ptr<const NumbersState> played;
    // These two live outside the block because they are compared after the first run is gone. The
    // board is held by a shared pointer, so it survives its scene.
    std::size_t records = 0;
    {
        GameRun run(folder);
        ASSERT_NE(run.AcceptConsent(), nullptr) << "the first start asks for consent";
        run.engine.RunFrames(20);
        run.TapElement("Menu", "Play");
        ASSERT_NE(run.Running<PuzzleModule>("Puzzle"), nullptr);
        ASSERT_TRUE(run.Settled());

        auto* board = run.Find<NumbersBoard>("Puzzle");
        const auto start = board->State();
        // The group is looked for anew in each round, since a merge changes the board and an
        // earlier coordinate may no longer belong to a group.
        for (int taps = 0; taps < 3; ++taps)
        {
            const auto cell = AGroupedCell(*board->State());
            ASSERT_TRUE(cell.has_value()) << "the new board has a group to merge";
            run.TapCell(*cell);
            ASSERT_TRUE(run.Settled());
        }
        played = board->State();
        // Pointers are compared here: a move puts a new state object in place, so the same pointer
        // would mean that no tap had any effect.
        ASSERT_NE(played, start) << "the taps changed the board";
        EXPECT_GT(played->Score(), 0u);
        // The history is optional, and a missing one counts as 0 records, which the check below
        // then reports instead of reading an empty optional.
        records =
            run.Profile().Current().PuzzleStateHistory() ? run.Profile().Current().PuzzleStateHistory()->size() : 0;
        EXPECT_GT(records, 0u);

        // The app loses focus, then quits.
        run.engine.GetInput().Focus(false);
        // A frame between losing focus and quitting lets the game handle the first event before
        // the second arrives.
        run.engine.RunFrame();
        run.engine.GetInput().Quit();
        run.engine.RunFrame();
    }

    GameRun again(folder);
    ASSERT_NE(again.Running<MenuModule>("Menu"), nullptr) << "consent is not asked twice";
    // The label is reached through the menu's second root object. Its text tells a saved game from
    // none before the puzzle is even opened.
    auto* label = again.engine.GetScenes()
                      .GetSceneByName("Menu")
                      ->RootObjects()[1]
                      ->FindChild("Play")
                      ->GetComponentInChildren<Platform::Text>(true);
    EXPECT_EQ(label->text(), "Continue");
    again.TapElement("Menu", "Play");
    ASSERT_NE(again.Running<PuzzleModule>("Puzzle"), nullptr);
    ASSERT_TRUE(again.Settled());
    auto* board = again.Find<NumbersBoard>("Puzzle");
    // Contents are compared, not pointers, as the second run has built its own state object from
    // the saved file.
    EXPECT_EQ(*board->State(), *played) << "the same board";
    EXPECT_EQ(board->State()->Score(), played->Score());
    ASSERT_TRUE(again.Profile().Current().PuzzleStateHistory().has_value());
    EXPECT_EQ(again.Profile().Current().PuzzleStateHistory()->size(), records) << "with its undo records";
    std::filesystem::remove_all(folder);
}

namespace
{
    using Korvane::Orlath::Profile::BoosterType;

    // The first cell that is not frozen, in the same row order as AGroupedCell, after passing over
    // skip others. Frozen cells do not use up the count, because the test on the left of && fails
    // first. With skip 1 the second unfrozen cell is returned, and a skip beyond the last gives an
    // empty result.
    std::optional<Coordinate> AnUnfrozenCell(const NumbersState& state, int skip = 0)
    {
        for (int y = 0; y < state.Rows(); ++y)
            for (int x = 0; x < state.Columns(); ++x)
                if (state(x, y).FreezeLevel <= 0 && skip-- == 0)
                    return Coordinate{x, y};
        return std::nullopt;
    }
}

// One long run through the life of a game: each booster once, random play until no move is left,
// the result, a restart with its ad, and home by the pause popup. It is not drawn, which suits the
// thousands of frames it needs.
TEST(GameEndToEnd, AGamePlayedToTheEndWithEveryBoosterShowsTheResultRestartsAndGoesHome)
{
    const auto folder = StartUpTest::FreshFolder("loop");
    {
        GameRun run(folder, GameRun::Look::Undrawn);
        ASSERT_NE(run.AcceptConsent(), nullptr);
        run.engine.RunFrames(20);
        run.TapElement("Menu", "Play");
        ASSERT_NE(run.Running<PuzzleModule>("Puzzle"), nullptr);
        ASSERT_TRUE(run.Settled());
        auto* board = run.Find<NumbersBoard>("Puzzle");
        auto& profile = run.Profile().Current();
        // Both lambdas work on the live profile and scene, so each call to count reads the number
        // as it is at that moment.
        auto count = [&](BoosterType type) { return profile.GetBoosterCount(type); };
        auto useFromTheBar = [&](BoosterType type) {
            // The bar's elements are named after the enum value, so the bomb is tapped as "Booster
            // Bomb".
            const std::string name = "Booster " + Korvane::Utilities::EnumExtensions::ToString(type);
            run.TapElement("Puzzle", name.c_str());
        };

        // The counts at the start are kept for the whole booster part, since later checks compare
        // with them and not with the count just before a step.
        const std::map<BoosterType, int> start{{BoosterType::Shuffle, count(BoosterType::Shuffle)},
                                               {BoosterType::Switch, count(BoosterType::Switch)},
                                               {BoosterType::Bomb, count(BoosterType::Bomb)},
                                               {BoosterType::Undo, count(BoosterType::Undo)}};
        for (const auto& [type, n] : start)
            ASSERT_GT(n, 0) << "a new player has every booster";

        // A merge is made first, so the boosters are used on a board that has already been played.
        auto first = AGroupedCell(*board->State());
        ASSERT_TRUE(first.has_value());
        run.TapCell(*first);
        ASSERT_TRUE(run.Settled());

        useFromTheBar(BoosterType::Shuffle);
        ASSERT_TRUE(run.Settled());
        EXPECT_EQ(count(BoosterType::Shuffle), start.at(BoosterType::Shuffle) - 1);

        useFromTheBar(BoosterType::Switch);
        // A switch needs two different cells, so the first and the second unfrozen one are tapped.
        // Nothing has moved between the two taps, which keeps the second search valid.
        run.TapCell(*AnUnfrozenCell(*board->State()));
        run.TapCell(*AnUnfrozenCell(*board->State(), 1));
        ASSERT_TRUE(run.Settled());
        EXPECT_EQ(count(BoosterType::Switch), start.at(BoosterType::Switch) - 1);

        useFromTheBar(BoosterType::Bomb);
        // The eighth unfrozen cell, as skip passes over seven. The board must have at least that
        // many, since the result is used without a check.
        run.TapCell(*AnUnfrozenCell(*board->State(), 7));
        ASSERT_TRUE(run.Settled());
        EXPECT_EQ(count(BoosterType::Bomb), start.at(BoosterType::Bomb) - 1);

        // Undo must come straight after the bomb, because the check below expects the bomb to be
        // the step taken back: a count of 3 went to 2 and returns to 3.
        useFromTheBar(BoosterType::Undo);
        ASSERT_TRUE(run.Settled());
        EXPECT_EQ(count(BoosterType::Undo), start.at(BoosterType::Undo) - 1);
        EXPECT_EQ(count(BoosterType::Bomb), start.at(BoosterType::Bomb)) << "the undone bomb comes back";

        // Taps on groups and magnets until no move is left; a magnet that asks for its target
        // gets the first unfrozen cell.
        auto* result = run.Find<Korvane::Orlath::Modules::Puzzle::PopupResult>("Puzzle");
        ASSERT_NE(result, nullptr);
        // A fixed seed makes the same choices in each run, so a failure can be repeated. The 3000
        // rounds are a ceiling; the loop ends earlier when the result appears.
        std::mt19937 random(11);
        for (int taps = 0; taps < 3000 && !result->IsShown(); ++taps)
        {
            std::vector<Coordinate> moves;
            const NumbersState& state = *board->State();
            // Collects the cells that a tap can act on: members of a group and boosters lying on
            // the board, in both cases not frozen.
            for (int y = 0; y < state.Rows(); ++y)
                for (int x = 0; x < state.Columns(); ++x)
                    if ((state(x, y).Group != 0 || state(x, y).IsBooster()) && state(x, y).FreezeLevel <= 0)
                        moves.push_back({x, y});
            // No move may be left while the result is still on its way, so some frames are run and
            // the board is looked at again. These rounds count towards the 3000 too.
            if (moves.empty())
            {
                run.engine.RunFrames(10);
                continue;
            }
            const Coordinate cell = moves[random() % moves.size()];
            run.TapCell(cell);
            // A booster that has started its effect makes the board visualize. If it has not, it
            // is waiting for a target, and a second tap supplies one; without it the game would
            // stay in that waiting state.
            if (state(cell.x, cell.y).IsBooster() && !board->Visualizing())
                run.TapCell(*AnUnfrozenCell(state));
            ASSERT_TRUE(run.Settled());
        }
        // The loop may have ended by its count, so the result is waited for once more before the
        // end of the game is judged.
        ASSERT_TRUE(run.engine.RunUntil([&] { return result->IsShown(); }, 300)) << "the result shows at the end";
        EXPECT_FALSE(board->State()->HasMoves());
        // The popup gets 40 frames before its score is read.
        run.engine.RunFrames(40);
        auto* score = result->Object().FindChild("Score")->GetComponent<Platform::Text>();
        // The expected text goes through the game's own number formatting with a thin space, so a
        // score above a thousand is compared in the form the popup shows.
        EXPECT_EQ(score->text(), Korvane::Utilities::NumberExtensions::ToBigNumberString(
                                     board->State()->Score(), Korvane::Utilities::NumberExtensions::ThinSpace));

        // With an ad ready the revive is offered first; the restart comes when its countdown ends.
        ASSERT_TRUE(
            run.engine.RunUntil([&] { return result->Object().FindChild("Restart")->ActiveInHierarchy(); }, 1000));
        run.engine.RunFrames(40);
        run.TapBelow(result->Object(), "Restart");
        // The puzzle scene is loaded anew.
        ASSERT_TRUE(run.engine.RunUntil(
            [&] {
                // Both pointers are looked up in each frame, because loading the scene anew
                // destroys the old objects. A score of 0 tells the new board from the finished
                // one, and the null checks cover the frames between the two scenes.
                auto* module = run.Find<PuzzleModule>("Puzzle");
                board = run.Find<NumbersBoard>("Puzzle");
                return module && module->State() == ModuleState::Running && board && board->State() &&
                       board->State()->Score() == 0;
            },
            3000))
            << "a new game";
        ASSERT_TRUE(run.Settled());
        EXPECT_TRUE(board->State()->HasMoves());
        // After a lost game an interstitial follows; the player closes it.
        Platform::SceneObject* card = run.AdCard(600);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(run.CloseAdCard(*card));

        run.engine.RunFrames(20);
        run.TapElement("Puzzle", "Pause");
        auto* pause = run.Find<Korvane::Orlath::Modules::Puzzle::PopupPause>("Puzzle");
        ASSERT_TRUE(run.engine.RunUntil([&] { return pause->IsShown(); }, 120));
        run.engine.RunFrames(40);
        run.TapBelow(pause->Object(), "Home");
        EXPECT_NE(run.Running<MenuModule>("Menu"), nullptr) << "home goes to the menu";
    }
    std::filesystem::remove_all(folder);
}

namespace
{
    // The brightest channel of the frame's pixel at a screen point (design units across 1080).
    int Brightness(const Platform::PixelImage& frame, Platform::Vector2 at)
    {
        // Screen points count upwards from the bottom and image rows downwards from the top, so y
        // is turned over. In a frame 540 pixels wide and 960 high the scale is 0.5, and the point
        // (540, 960) is read at column 270, row 959 - 480 = 479.
        const float scale = static_cast<float>(frame.Width()) / Platform::Letterbox::DesignWidth;
        const Platform::Color32 c =
            frame.At(static_cast<int>(at.x * scale), frame.Height() - 1 - static_cast<int>(at.y * scale));
        return std::max({int{c.r}, int{c.g}, int{c.b}});
    }
}

// Goes through the first lesson as a new player meets it, in two window shapes with a fresh folder
// for each. The lesson has to lift its group, refuse taps elsewhere, survive a pause and be marked
// as passed. A second run on the same folder then checks that it does not come back.
TEST(GameEndToEnd, ANewPlayersFirstGameTeachesTheFirstMergeOnceAtEitherScreenShape)
{
    struct Window
    {
        int Width, Height;
    };
    for (const Window window : {Window{540, 960}, Window{405, 900}})
    {
        const std::string size = std::to_string(window.Width) + "x" + std::to_string(window.Height);
        SCOPED_TRACE(size);
        const auto folder = StartUpTest::FreshFolder(("lesson-" + size).c_str());
        {
            GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given, window.Width, window.Height);
            ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
            run.engine.RunFrames(20);
            run.TapElement("Menu", "Play");
            ASSERT_NE(run.Running<PuzzleModule>("Puzzle"), nullptr);
            auto* board = run.Find<NumbersBoard>("Puzzle");
            auto* cells = run.Find<Korvane::Orlath::Modules::Puzzle::CellsContainer>("Puzzle");
            auto* lessons = run.Find<TutorialController>("Puzzle");
            // Both conditions are needed: the lesson may be playing while the board still moves,
            // and the cells are compared and tapped only when they are at rest. Settled is not
            // used here because it would skip the lesson.
            ASSERT_TRUE(run.engine.RunUntil(
                [&] { return !board->Visualizing() && lessons->CurrentState() == TutorialController::State::Playing; },
                2000))
                << "the first game shows a lesson";
            // The cast relies on the first tutorial in the list being a PuzzleTutorialBase; its ID
            // is checked on the next line before anything else is read from it.
            auto* shrink = static_cast<PuzzleTutorialBase*>(lessons->Tutorials().front());
            ASSERT_EQ(shrink->ID(), Korvane::Orlath::Tutorial::TutorialID::ShrinkGroup);
            ASSERT_TRUE(shrink->Object().ActiveSelf());

            // The group is lifted over the dimmed board; no other cell takes a touch.
            run.engine.RunFrames(20);
            const Platform::PixelImage frame = run.Take("tutorial-shrink-group-" + size);
            const int lifted = Platform::LayerMask::NameToLayer(PuzzleTutorialBase::TutorialLayer);
            // The loop below checks each playable cell and remembers one of either kind as it
            // goes, so these end as the last highlighted and the last ordinary cell.
            std::optional<Coordinate> offered;
            std::optional<Coordinate> other;
            for (const Coordinate p : board->State()->GetPlayableCoords())
            {
                auto* view = cells->Find(p);
                ASSERT_NE(view, nullptr);
                // The lesson's own answer is taken as the truth, and the cell's layer and collider
                // must agree with it: a highlighted cell is on the lifted layer and takes touches,
                // the others do neither.
                const bool highlighted = shrink->Params().Highlighted(p);
                EXPECT_EQ(view->Object().Layer() == lifted, highlighted);
                EXPECT_EQ(view->Collider()->Enabled(), highlighted);
                (highlighted ? offered : other) = p;
            }
            // The lesson must leave at least one cell on each side, or the taps and the colour
            // checks below would have nothing to compare.
            ASSERT_TRUE(offered && other);
            // Off the label, in the cell's own colour: bright when lifted, dim under the overlay.
            EXPECT_GT(Brightness(frame, run.CellPoint(*offered, {0.3f, -0.3f})), 150);
            // The limits 150 and 110 leave a gap between lifted and dimmed cells, so a small
            // change of colour does not turn one into the other.
            EXPECT_LT(Brightness(frame, run.CellPoint(*other, {0.3f, -0.3f})), 110);

            // Losing focus pauses: the pause popup draws over the lesson, and the lesson goes on
            // after it.
            run.engine.GetInput().Focus(false);
            run.engine.RunFrame();
            run.engine.GetInput().Focus(true);
            auto* pause = run.Find<Korvane::Orlath::Modules::Puzzle::PopupPause>("Puzzle");
            ASSERT_TRUE(run.engine.RunUntil([&] { return pause->IsShown(); }, 120));
            run.engine.RunFrames(40);
            const Platform::PixelImage paused = run.Take("tutorial-paused-" + size);
            // The middle of the window in design units. The height depends on the window: 540 x
            // 960 gives 1920 and 405 x 900 gives 2400, so the middle lies at 960 or 1200.
            const Platform::Vector2 middle{Platform::Letterbox::DesignWidth / 2,
                                           static_cast<float>(Platform::Screen::height()) / 2};
            EXPECT_GT(Brightness(paused, middle), 150) << "the pause panel is dimmed by the lesson";
            run.TapBelow(pause->Object(), "Resume");
            ASSERT_TRUE(run.engine.RunUntil([&] { return !pause->IsShown(); }, 120));
            // Resuming offers the three shuffle packs, and once declined, the free pack.
            ASSERT_NO_FATAL_FAILURE(
                run.Decline(*run.Find<Korvane::Orlath::Modules::Puzzle::PopupTripleOffer>("Puzzle")));
            ASSERT_NO_FATAL_FAILURE(
                run.Decline(*run.Find<Korvane::Orlath::Modules::Puzzle::PopupGetBoosterFree>("Puzzle")));
            // The offers that follow a resume must be finished before the next taps, since a popup
            // above the board would take them.
            ASSERT_TRUE(run.CampaignsPlayed());
            EXPECT_EQ(lessons->CurrentState(), TutorialController::State::Playing);

            // The wrong cell is tapped first and the board must keep the very same state object.
            // The 70 frames give a merge time to show, should the tap have got through.
            const auto start = board->State();
            run.TapCell(*other);
            run.engine.RunFrames(70);
            EXPECT_EQ(board->State(), start) << "a cell outside the lesson took the tap";
            run.TapCell(*offered);
            // The start of the merge is waited for before Settled, because a board that has not
            // begun to move would look settled at once and the checks would read the old state.
            ASSERT_TRUE(run.engine.RunUntil([&] { return board->Visualizing(); }, 60))
                << "the tap did not merge the group";
            ASSERT_TRUE(run.Settled());
            EXPECT_NE(board->State(), start);
            EXPECT_TRUE(run.Profile().Current().IsTutorialPassed(Korvane::Orlath::Tutorial::TutorialID::ShrinkGroup));

            run.engine.GetInput().Quit();
            run.engine.RunFrame();
        }

        GameRun again(folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
        ASSERT_NE(again.Running<MenuModule>("Menu"), nullptr);
        again.engine.RunFrames(20);
        again.TapElement("Menu", "Play");
        ASSERT_NE(again.Running<PuzzleModule>("Puzzle"), nullptr);
        auto* board = again.Find<NumbersBoard>("Puzzle");
        // The state is tested before Visualizing is asked, as the board may exist for some frames
        // before it has one. After that, 30 more frames give the lesson a chance to appear
        // wrongly.
        ASSERT_TRUE(again.engine.RunUntil([&] { return board->State() && !board->Visualizing(); }, 2000));
        again.engine.RunFrames(30);
        auto* shrink = again.Find<TutorialController>("Puzzle")->Tutorials().front();
        EXPECT_FALSE(shrink->Object().ActiveSelf()) << "the first lesson came back after a restart";
        std::filesystem::remove_all(folder);
    }
}

namespace
{
    // One device to draw on. Name goes into the names of the data folder, the screenshots and the
    // test itself, so two entries must not share it.
    struct Screens
    {
        const char* Name;
        int Width;
        int Height;
        Platform::AppPlatform Platform;
    };

    class GameScreens : public testing::TestWithParam<Screens>
    {
    };
}

// Walks through menu, settings, puzzle, pause and result on one device and reads single pixels
// from each frame. The points are in design units, so the same numbers serve both window shapes.
TEST_P(GameScreens, TheMenuAndThePuzzleAreDrawnAsTheGameShowsThem)
{
    const Screens& screens = GetParam();
    const std::string shot = std::string(screens.Name) + "-";
    const auto folder = StartUpTest::FreshFolder((std::string("screens-") + screens.Name).c_str());
    GameRun game(folder, GameRun::Look::Drawn, GameRun::Consent::Given, screens.Width, screens.Height,
                 screens.Platform);
    auto* menu = game.Running<MenuModule>("Menu");
    ASSERT_NE(menu, nullptr);
    game.engine.RunFrames(30);
    const Platform::PixelImage menuFrame = game.Take(shot + "menu");
    // Measured from the bottom, so the button is found at the same design height in either window:
    // in 540 x 960 the point falls on row (1920 - 330) * 0.5 = 795, in 405 x 900 on row (2400 -
    // 330) * 0.375 = 776.
    const Platform::Color32 play = Stage::At(menuFrame, {540, 330});
    EXPECT_GT(play.g, 150) << "the green play button";
    EXPECT_LT(play.r, 100);
    const auto tile = [&](const char* name) {
        Platform::SceneObject* object =
            game.engine.GetScenes().GetSceneByName("Menu")->RootObjects()[1]->FindChild(name);
        return object->GetComponent<Platform::RectTransform>()->ScreenRect().center();
    };
    // 50 units left of and below the tile's centre, which misses the figure drawn in the middle.
    // The colour is kept for a comparison with the same tile on the board.
    const Platform::Color32 menuFour = Stage::At(menuFrame, tile("Tile 4") + Platform::Vector2(-50, -50));

    // The button's click is invoked directly instead of tapping its place, so this step does not
    // depend on where the button lies.
    game.engine.GetScenes()
        .GetSceneByName("Menu")
        ->RootObjects()[1]
        ->FindChild("Settings")
        ->GetComponent<Platform::Button>()
        ->onClick()
        .Invoke();
    game.engine.RunFrames(40);
    const Platform::PixelImage settingsFrame = game.Take(shot + "menu-settings");
    EXPECT_GT(Stage::Brightness(Stage::At(settingsFrame, {140, 960})), 200) << "the light panel of the settings";
    // The platform's optional row and button each have their own place.
    Platform::SceneObject* settingsPanel =
        game.engine.GetScenes().GetSceneByName("Menu")->RootObjects()[1]->FindChild("PopupSettings");
    ASSERT_NE(settingsPanel, nullptr);
    // Gives a child's place on the screen. The child must exist, since the result of FindChild is
    // used unchecked; an inactive one is found as well, which is why the rectangles can be read
    // before ActiveSelf is asked.
    const auto placeOf = [&](const char* name) {
        return settingsPanel->FindChild(name)->GetComponent<Platform::RectTransform>()->ScreenRect();
    };
    const Platform::Rect vibrationRow = placeOf("Vibration");
    const Platform::Rect restoreButton = placeOf("RestorePurchases");
    // A platform may show just one of the two, and then there is nothing to compare. When both are
    // there, one must end before the other begins: a row from 500 to 600 and a button from 600 to
    // 700 pass, as touching edges are allowed.
    if (settingsPanel->FindChild("Vibration")->ActiveSelf() &&
        settingsPanel->FindChild("RestorePurchases")->ActiveSelf())
    {
        EXPECT_TRUE(vibrationRow.yMin() >= restoreButton.yMax() || restoreButton.yMin() >= vibrationRow.yMax())
            << "the vibration row and the restore button overlap";
    }

    menu->Token().PlayPuzzle();
    ASSERT_NE(game.Running<PuzzleModule>("Puzzle"), nullptr);
    game.engine.RunFrames(120);
    // The first game's lesson is skipped: this is the puzzle as it plays.
    ASSERT_TRUE(game.Settled());
    game.engine.RunFrames(40);
    const Platform::PixelImage puzzleFrame = game.Take(shot + "puzzle");
    // A point near the left edge, away from the board. It is the reference for the popups too: the
    // same spot must get darker when one of them dims the screen.
    const Platform::Color32 backdrop = Stage::At(puzzleFrame, {20, 1900});
    const Platform::Color32 board = Stage::At(puzzleFrame, {540, 1000});
    EXPECT_NE(Stage::Brightness(board), Stage::Brightness(backdrop)) << "the board is drawn over the backdrop";
    // A 4 of the board has the colour of the menu's 4 (low on the tile, away from its label and gloss).
    const NumbersState& state = *game.Find<NumbersBoard>("Puzzle")->State();
    // Id 2 is the tile that shows a 4, two to the power of its Id. Both loops test the result, so
    // the search stops at the first one found.
    std::optional<Coordinate> four;
    for (int y = 0; y < state.Rows() && !four; ++y)
        for (int x = 0; x < state.Columns() && !four; ++x)
            if (state(x, y).Id == 2)
                four = Coordinate{x, y};
    ASSERT_TRUE(four.has_value());
    const Platform::Color32 boardFour = Stage::At(puzzleFrame, game.CellPoint(*four, {-0.3f, -0.2f}));
    // The channels are compared one by one, with 16 steps of tolerance for shading. A mean
    // brightness would miss two different colours that are equally bright.
    for (const auto& [menuChannel, boardChannel] :
         {std::pair{menuFour.r, boardFour.r}, std::pair{menuFour.g, boardFour.g}, std::pair{menuFour.b, boardFour.b}})
        EXPECT_NEAR(menuChannel, boardChannel, 16) << "the menu's 4 and the board's 4";

    auto* pause = game.Find<Korvane::Orlath::Modules::Puzzle::PopupPause>("Puzzle");
    ASSERT_NE(pause, nullptr);
    pause->Show();
    game.engine.RunFrames(40);
    const Platform::PixelImage pauseFrame = game.Take(shot + "puzzle-pause");
    EXPECT_LT(Stage::Brightness(Stage::At(pauseFrame, {20, 1900})), Stage::Brightness(backdrop))
        << "the board dims under the popup";
    // Resumed with its button: the iPhone has no back key.
    game.TapBelow(pause->Object(), "Resume");
    game.engine.RunFrames(40);

    auto* numbersBoard = game.Find<NumbersBoard>("Puzzle");
    ASSERT_NE(numbersBoard, nullptr);
    // Raised by hand on a board that may still have moves, because this part checks how the popup
    // looks and not when it comes.
    numbersBoard->OnNoMoreMoves.Raise();
    game.engine.RunFrames(40);
    const Platform::PixelImage resultFrame = game.Take(shot + "puzzle-result");
    EXPECT_LT(Stage::Brightness(Stage::At(resultFrame, {20, 1900})), Stage::Brightness(backdrop))
        << "the result popup is up";
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Devices, GameScreens,
                         testing::Values(Screens{"android-540x960", 540, 960, Platform::AppPlatform::Android},
                                         Screens{"android-405x900", 405, 900, Platform::AppPlatform::Android},
                                         Screens{"iphone-540x960", 540, 960, Platform::AppPlatform::IPhone},
                                         Screens{"iphone-405x900", 405, 900, Platform::AppPlatform::IPhone}),
                         [](const testing::TestParamInfo<Screens>& param) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the dashes are replaced: android-540x960 becomes
                             // android_540x960.
                             std::string name = param.param.Name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

namespace
{
    // What the device holds while this run lasts, once the reminders' service has loaded.
    const std::vector<Platform::DeviceNotificationIntent>* Reminders(GameRun& run)
    {
        // Null when a service is absent, loading takes longer than 1000 frames or the platform is
        // not the Android one. Otherwise the pointer leads to the live list, so a caller sees
        // reminders come and go without asking again, but must drop the pointer when the run ends.
        auto* service = run.Find<Korvane::Orlath::Notifications::NotificationService>("Starter");
        auto* manager = run.Find<Korvane::Orlath::Notifications::GameNotificationsManager>("Starter");
        if (!service || !manager || !run.engine.RunUntil([&] { return service->IsLoaded(); }, 1000))
            return nullptr;
        using Korvane::Orlath::Notifications::AndroidNotificationsPlatform;
        auto* platform = dynamic_cast<AndroidNotificationsPlatform*>(manager->Platform());
        return platform ? &platform->Center().Scheduled() : nullptr;
    }

    std::vector<Platform::DeviceNotificationIntent> Of(const std::vector<Platform::DeviceNotificationIntent>& held,
                                                       const std::string& data)
    {
        // Copies the matching reminders, so the result stays as it was while the live list
        // changes. The order of the list is kept.
        std::vector<Platform::DeviceNotificationIntent> found;
        for (const auto& intent : held)
            if (intent.Notification.IntentData == data)
                found.push_back(intent);
        return found;
    }
}

// The first run leaves and returns to see which reminders are set and cleared, then leaves for
// good. The second run is started as if one of them had been tapped and must report where it came
// from.
TEST(GameEndToEnd, RemindersWaitOnTheDeviceWhileThePlayerIsAwayAndATapOnOneIsReported)
{
    const auto folder = StartUpTest::FreshFolder("reminders");
    std::int32_t morning = 0;
    {
        GameRun run(folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
        run.TapElement("Menu", "Play");
        ASSERT_NE(run.Running<PuzzleModule>("Puzzle"), nullptr) << "a new game is saved with no score";
        const auto* held = Reminders(run);
        ASSERT_NE(held, nullptr);

        // Losing focus is what the game takes as the player leaving; the frame after it lets the
        // reminders be scheduled before they are counted.
        run.engine.GetInput().Focus(false);
        run.engine.RunFrame();
        // Reminders carry local times, so the current time is turned into local time before the
        // two are compared.
        const auto now = Platform::SystemZone().ToLocal(Platform::SystemClock().UtcNow());
        const auto mornings = Of(*held, "Morning");
        // From 28 to 32 are accepted, as the number of mornings depends on the month and on the
        // hour at which the test runs.
        EXPECT_GE(mornings.size(), 28u) << "a month of mornings";
        EXPECT_LE(mornings.size(), 32u);
        const auto comeBack = Of(*held, "Not Started Level");
        ASSERT_EQ(comeBack.size(), 1u);
        // Ticks are turned into whole seconds and the rest is cut off. The clock is read a little
        // after the reminder was set for five minutes ahead, so 299.9 seconds left counts as 299;
        // the lower bound of 295 leaves room for a slow machine.
        const auto ahead = (comeBack[0].Notification.FireTime.Ticks - now.Ticks) / Platform::DateTime::TicksPerSecond;
        EXPECT_GE(ahead, 295);
        EXPECT_LE(ahead, 300);
        for (const auto& intent : *held)
            EXPECT_GT(intent.Notification.FireTime, now.AddSeconds(-5)) << intent.Notification.FireTime.ToString();

        // Coming back removes the one short reminder and keeps the mornings, so a list of 31 must
        // shrink to 30.
        const std::size_t away = held->size();
        run.engine.GetInput().Focus(true);
        run.engine.RunFrame();
        EXPECT_EQ(held->size(), away - 1) << "the month stays";
        for (const auto& intent : *held)
            EXPECT_NE(intent.Notification.FireTime, comeBack[0].Notification.FireTime) << "cleared when back";

        // The app loses focus, then quits: what the device holds is made anew.
        run.engine.GetInput().Focus(false);
        run.engine.RunFrame();
        ASSERT_FALSE(Of(*held, "Morning").empty());
        // Taken after the second loss of focus, because the list has been made again by then and
        // an id read earlier might no longer be on the device.
        morning = Of(*held, "Morning").back().Id;
        run.engine.GetInput().Quit();
        run.engine.RunFrame();
    }

    // The opened reminder is handed over as a setting, which has to be in place before the second
    // run starts. It is the last morning scheduled by the first run.
    Platform::LocalSettings::Use(Platform::LocalSettings({{"OpenedNotification", std::to_string(morning)}}));
    {
        // Capturing begins before the run is built, so lines written during the start are caught
        // as well.
        Platform::LogCapture log;
        GameRun again(folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
        ASSERT_NE(Reminders(again), nullptr);
        // The window comes forward as the tap brings the game up.
        again.engine.GetInput().Focus(true);
        again.engine.RunFrame();
        EXPECT_TRUE(log.Contains("Notification_Opened\nSource: Morning"));
    }
    // Settings are shared by the whole process; without the reset a later test would start as
    // though a reminder had been tapped.
    Platform::LocalSettings::Reset();
    std::filesystem::remove_all(folder);
}

namespace
{
    // Runs one GUI pass with the widgets scripted: the buttons pressed in it report a click.
    void PressInDebugGui(std::initializer_list<std::pair<const char*, int>> buttons)
    {
        // The number with a label says which of several equal buttons is meant, counted from 0.
        // The script is a local object, so it is taken out of GUITools again before the function
        // returns and the pointer would dangle.
        Korvane::Utilities::GUIScript script;
        for (const auto& [label, occurrence] : buttons)
            script.Press(label, occurrence);
        Korvane::Utilities::GUITools::SetScript(&script);
        Platform::DebugGui::DrawWindows();
        Korvane::Utilities::GUITools::SetScript(nullptr);
    }

    // From the menu of a development build whose consent was given, into a settled puzzle.
    void PlayFromTheMenu(GameRun& run)
    {
        // Marks the build as a development one, which the developer menu's tests need. The fatal
        // checks in here leave just this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        Selvin::Core::BuildInfo::Record development;
        development.IsValid = true;
        Selvin::Core::BuildInfo::Use(development);
        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
        run.engine.RunFrames(20);
        run.TapElement("Menu", "Play");
        ASSERT_NE(run.Running<PuzzleModule>("Puzzle"), nullptr);
        ASSERT_TRUE(run.Settled());
    }
}

// A long press on an empty spot brings up the header, its button the menu, and ten bombs added
// there must show in the profile and on the booster bar. Both window shapes are tried, as the spot
// is measured from the top of the screen.
TEST(GameEndToEnd, TheDeveloperMenuOpensOverThePuzzleAndItsBoostersReachTheBar)
{
    using Korvane::Orlath::UI::ConfigMenu;
    using Korvane::Orlath::UI::SystemUI;
    const struct
    {
        int width, height;
    } windows[] = {{540, 960}, {405, 900}};
    for (const auto& size : windows)
    {
        const auto folder = StartUpTest::FreshFolder("debug-menu");
        const std::string suffix = "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
        {
            GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given, size.width, size.height);
            ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu(run));
            auto* ui = run.Find<SystemUI>("Starter");
            auto* menu = run.Find<ConfigMenu>("Starter");
            ASSERT_NE(menu, nullptr);

            // Held on an empty spot between the score and the board, which hang from the top of
            // the screen (taller at 405 x 900).
            const float top = static_cast<float>(Platform::Screen::height());
            const Platform::Vector2 spot(540, top - 360);
            // The state object is remembered to prove that the press was not taken as a move:
            // after a move the board would hold another object.
            const auto before = run.Find<NumbersBoard>("Puzzle")->State();
            run.engine.GetInput().PointerDown(spot);
            // 103 frames are about 1.6 seconds of holding. The header is checked before the finger
            // is lifted, so it has to come from the hold itself and not from the release.
            run.engine.RunFrames(103);
            EXPECT_TRUE(ui->IsHeaderShown());
            run.engine.GetInput().PointerUp(spot);
            run.engine.RunFrame();
            EXPECT_EQ(run.Find<NumbersBoard>("Puzzle")->State(), before) << "the press did not play";
            const auto header = run.Take("debug-header" + suffix);
            EXPECT_NE(Stage::Brightness(Stage::At(header, {540, top - 20})), 0);

            PressInDebugGui({{"Config", 0}});
            EXPECT_TRUE(menu->IsOpen());
            EXPECT_FALSE(ui->IsHeaderShown());
            run.Take("debug-menu" + suffix);

            auto& profile = run.Profile().Current();
            const auto bombs = profile.GetBoosterCount(BoosterType::Bomb);
            // Shuffle, Switch, Bomb, Undo: the bombs' "+10" comes third.
            PressInDebugGui({{"+10", 2}});
            // The bar's label follows the profile as frames run, so it is read after two of them.
            run.engine.RunFrames(2);
            EXPECT_EQ(profile.GetBoosterCount(BoosterType::Bomb), bombs + 10);
            // The element may hang under any of the scene's root objects, so they are all
            // searched, and the check after the loop catches the case where none has it.
            Platform::Text* count = nullptr;
            for (auto* root : run.engine.GetScenes().GetSceneByName("Puzzle")->RootObjects())
                if (auto* element = root->FindChild("Booster Bomb"))
                    count = element->GetComponentInChildren<Platform::Text>(true);
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->text(), std::to_string(bombs + 10));

            PressInDebugGui({{"Close", 0}});
            EXPECT_FALSE(menu->IsOpen());
            // Closing the menu must also close the debug windows as a whole, and this is given one
            // frame to happen.
            run.engine.RunFrame();
            EXPECT_FALSE(Platform::DebugGui::IsOpen());
        }
        std::filesystem::remove_all(folder);
    }
}

// A merge is played so the board differs from a fresh one; after the restart the game must come
// back to the menu by itself and continue from what was saved.
TEST(GameEndToEnd, RestartFromTheDeveloperMenuLandsOnTheSameSavedGame)
{
    const auto folder = StartUpTest::FreshFolder("debug-restart");
    {
        GameRun run(folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
        ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu(run));
        auto* board = run.Find<NumbersBoard>("Puzzle");
        const auto cell = AGroupedCell(*board->State());
        ASSERT_TRUE(cell.has_value());
        run.TapCell(*cell);
        ASSERT_TRUE(run.Settled());
        // The shared pointer keeps this board alive through the restart, which takes the puzzle
        // scene and its objects away. The board pointer above must not be used after it.
        const auto played = board->State();

        run.Find<Korvane::Orlath::UI::ConfigMenu>("Starter")->Open();
        PressInDebugGui({{"Restart", 0}});
        run.engine.RunFrames(2);
        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr) << "the game starts afresh";
        // The old puzzle scene has to be gone, or the lookups below could find its objects instead
        // of the new ones.
        EXPECT_EQ(run.engine.GetScenes().GetSceneByName("Puzzle"), nullptr);
        run.engine.RunFrames(20);
        run.TapElement("Menu", "Play");
        ASSERT_NE(run.Running<PuzzleModule>("Puzzle"), nullptr);
        ASSERT_TRUE(run.Settled());
        EXPECT_EQ(*run.Find<NumbersBoard>("Puzzle")->State(), *played) << "the same board";
    }
    std::filesystem::remove_all(folder);
}

namespace
{
    // One way to damage one file. Path chooses the file, Text is what it holds, and with Folder
    // set a folder takes the file's place and Text is not used.
    struct DamagedFile
    {
        const char* Name;
        // Inside the assets ("assets/...") or the data folder ("data/...").
        std::string Path;
        std::string Text;
        // What the log line says; it names the file or its part too.
        const char* Says;
        bool Folder = false;
    };
}

// Each case starts the game on its own copy of the assets and data with a single file damaged. The
// log must name the trouble, and the game must still get through the menu into the puzzle.
TEST(GameStarts, ADamagedFileIsLoggedAndTheGameStillReachesTheMenuAndPlays)
{
    namespace fs = std::filesystem;
    // Two kinds of damage are mixed. A file that cannot be read as a whole falls back to defaults,
    // while a single bad value is reported by its place, such as 'Levels[0].Columns'. The oversize
    // text is the read limit in spaces plus 11 characters of JSON around them, so it is just over
    // the limit.
    const DamagedFile cases[] = {
        {"config truncated", "assets/game-config.json", R"({"Levels": [{"Columns": )",
         "the built-in defaults are used"},
        {"config empty", "assets/game-config.json", "", "the built-in defaults are used"},
        {"config huge number", "assets/game-config.json",
         R"({"Levels": [{"NumbersRangeParamsConfigs": [{}], "Columns": 1e300}]})", "'Levels[0].Columns'"},
        {"config wrong type", "assets/game-config.json", R"({"Levels": "many"})", "'Levels'"},
        {"config deep nesting", "assets/game-config.json",
         "{\"Levels\": " + std::string(3000, '[') + std::string(3000, ']') + "}", "the built-in defaults are used"},
        {"config oversize", "assets/game-config.json",
         "{\"Pad\": \"" + std::string(AtomicFile::DefaultReadLimit, ' ') + "\"}", "larger than"},
        {"config a folder", "assets/game-config.json", "", "it is a folder", true},
        {"term table wrong type", "assets/localization/English.json", R"({"gdpr.screen.title": 5})",
         "The term table of English"},
        {"prefs huge number", "data/prefs.json", R"({"FirstSession": {"i": 1e300}})", "\"FirstSession\""},
        {"prefs a folder", "data/prefs.json", "", "it is a folder", true},
        {"settings wrong type", "data/settings.json", R"({"AdSdkKey": 5})", "The setting AdSdkKey"},
    };
    for (const DamagedFile& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const auto root = StartUpTest::FreshFolder("damaged");
        fs::create_directories(root / "data");
        // The assets are copied so that the damage is done to the copy and the files used by the
        // other tests stay whole.
        fs::copy(NUMBERS_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
        const fs::path path = root / c.Path;
        // Removing a file that is not there is no error, which is the case for the data files in a
        // fresh folder.
        fs::remove(path);
        // The folder gets a folder inside it, so it is not empty and cannot be removed or replaced
        // as simply as a file.
        if (c.Folder)
            fs::create_directories(path / "inside");
        else
            std::ofstream(path, std::ios::binary) << c.Text;
        // Term tables and settings are read once a process: read them again for this start.
        Platform::LocalSettings::Reset();
        Platform::LocalizationManager::Reset();
        {
            Platform::LogCapture log;
            // The window's default size is spelled out because the asset folder comes after it in
            // the list of arguments.
            GameRun run(root / "data", GameRun::Look::Undrawn, GameRun::Consent::Given, Stage::Options().Width,
                        Stage::Options().Height, Platform::AppPlatform::Android, root / "assets");
            ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
            EXPECT_TRUE(log.Contains(c.Says)) << "no log line says " << c.Says;
            run.engine.RunFrames(20);
            run.TapElement("Menu", "Play");
            ASSERT_NE(run.Running<PuzzleModule>("Puzzle"), nullptr) << "the game plays";
        }
        if (c.Path == "data/prefs.json")
        {
            // The player's file is kept aside, and the next start is clean.
            EXPECT_TRUE(fs::exists(path.string() + ".corrupt"));
            Platform::LocalSettings::Reset();
            Platform::LogCapture log;
            GameRun again(root / "data", GameRun::Look::Undrawn, GameRun::Consent::Given, Stage::Options().Width,
                          Stage::Options().Height, Platform::AppPlatform::Android, root / "assets");
            ASSERT_NE(again.Running<MenuModule>("Menu"), nullptr);
            EXPECT_FALSE(log.Contains("prefs.json"));
        }
        // Leaves the shared settings and term tables unread, so neither the next case nor a later
        // test inherits what was loaded from this damaged copy.
        Platform::LocalSettings::Reset();
        Platform::LocalizationManager::Reset();
    }
}

namespace
{
    // The store simulator's file in the data folder.
    void WriteStoreState(const std::filesystem::path& folder, const std::string& json)
    {
        // The folder is made if it is missing, since the file is written before a game has run in
        // it. The stream closes at the end of the statement, so the file is complete when the
        // store reads it.
        std::filesystem::create_directories(folder);
        std::ofstream(folder / Platform::StoreSimulator::StateFileName) << json;
    }

    // Runs the game to the menu and on until the store has had time to start and to deliver
    // what was left unconfirmed.
    int ShufflesAfterStart(const std::filesystem::path& folder)
    {
        GameRun run(folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
        // -1 cannot be a booster count, so a start that failed stands out from a player with none
        // left.
        if (run.Running<MenuModule>("Menu") == nullptr)
            return -1;
        run.engine.RunFrames(64);
        const int shuffles = run.Profile().Current().GetBoosterCount(BoosterType::Shuffle);
        // The count is taken before quitting, and the quit gets its frame so the run ends the way
        // a player would end it.
        run.engine.GetInput().Quit();
        run.engine.RunFrame();
        return shuffles;
    }
}

// Three starts on one folder. The first gives the count to compare with, the second finds an
// unconfirmed purchase and adds its 20 shuffles, and the third must add nothing more.
TEST(GamePurchases, APurchaseLeftUnconfirmedIsGrantedOnceAfterTheNextStart)
{
    const auto folder = StartUpTest::FreshFolder("purchase");
    const int before = ShufflesAfterStart(folder);
    ASSERT_GE(before, 0);
    // The waiting purchase is numbered 3, so the next number is set to 4 and a new purchase cannot
    // get the same id. The product's id speaks of a switch, yet what this purchase adds is counted
    // in shuffles.
    WriteStoreState(folder, R"({"owned": [], "unconfirmed": [{"transactionId": "sim-3", "productId": "popup_switch_3"}],
                                "nextTransaction": 4})");

    EXPECT_EQ(ShufflesAfterStart(folder), before + 20);
    // The store's own file is read to see the confirmation: as long as the product stands in it,
    // the next start would deliver it again.
    const auto state = Platform::AtomicFile::Read(folder / Platform::StoreSimulator::StateFileName);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->find("popup_switch_3"), std::string::npos) << "confirmed once the grant was saved";
    // A second grant would make this before + 40.
    EXPECT_EQ(ShufflesAfterStart(folder), before + 20) << "saved, and given once";
    std::filesystem::remove_all(folder);
}

namespace
{
    // The catalogue of the campaign SDK on a platform whose SDK side answers nothing here.
    class AdRemovalCatalogue : public Quorvex::QuorvexEditorMoq
    {
    public:
        // Answers the event for purchases made outside a campaign with one product, the ad
        // removal, and gives null for other events. A product missing from this answer is one the
        // game cannot place.
        std::shared_ptr<Quorvex::ICampaign> CampaignFor(const std::string& eventName) override
        {
            if (eventName != "externalPurchase")
                return nullptr;
            auto campaign = std::make_shared<Quorvex::ExternalInAppCampaign>();
            Quorvex::Dictionary productType{{"type", "nonConsumable"}, {"kind", "removeAds"}};
            campaign->products.push_back({std::string("no_ads"), Quorvex::Dictionary{{"productType", productType}}});
            return campaign;
        }
    };
}

// The store owns two products and the catalogue knows one of them. Restoring must grant the known
// one, leave the boosters alone and log an error for the other.
TEST(GamePurchases, RestoringOnTheIPhoneGrantsTheOwnedProductsTheCatalogueKnows)
{
    const auto folder = StartUpTest::FreshFolder("restore");
    WriteStoreState(folder, R"({"owned": ["no_ads", "booster_pack_1"], "unconfirmed": [], "nextTransaction": 1})");
    Platform::LogCapture log;
    // The catalogue is put in place before the game is built, so the run finds the SDK already set
    // up with it.
    QuorvexManager::InitializeSdk("numbers", "", std::nullopt, std::make_shared<AdRemovalCatalogue>(),
                                  RunningPlatform::Editor);
    {
        GameRun run(folder, GameRun::Look::Undrawn, GameRun::Consent::Given, Stage::Options().Width,
                    Stage::Options().Height, Platform::AppPlatform::IPhone);
        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
        run.engine.RunFrames(64);
        auto& profile = run.Profile().Current();
        const int boosters = profile.GetBoosterCount(BoosterType::Shuffle);
        // Owning the product in the store must not be enough: it is granted by the restore that
        // follows, and this check shows that the start did not do it.
        ASSERT_FALSE(profile.NoAds());

        run.TapElement("Menu", "Settings");
        // The settings popup needs frames to open before the button inside it can be tapped.
        run.engine.RunFrames(40);
        run.TapElement("Menu", "RestorePurchases");
        run.engine.RunFrames(20);
        EXPECT_TRUE(profile.NoAds()) << "the owned ad removal is granted";
        EXPECT_EQ(profile.GetBoosterCount(BoosterType::Shuffle), boosters);
        EXPECT_TRUE(log.Contains(Platform::LogType::Error, "There is external purchase booster_pack_1 (Subscription) "
                                                           "happened but Quorvex doesn't have information about it"));
    }
    std::filesystem::remove_all(folder);
}

// Buys through the purchase service directly, with the store answering by itself. Three frames of
// the menu, before, during and after, show the overlay come and go.
TEST(GamePurchases, ABoughtPackIsGrantedBehindTheWaitOverlay)
{
    const auto folder = StartUpTest::FreshFolder("buy");
    {
        GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given);
        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
        run.engine.RunFrames(64);
        auto* purchases = run.Find<Korvane::Orlath::PurchaseService>("Starter");
        auto* catalog = run.Find<Korvane::Orlath::CatalogService>("Starter");
        ASSERT_TRUE(purchases != nullptr && catalog != nullptr);
        ASSERT_FALSE(catalog->Purchases().empty());
        // One second has passed since the menu, and the purchase below depends on the store having
        // finished its start by then.
        ASSERT_TRUE(purchases->IsStoreReady());
        auto& profile = run.Profile().Current();
        const int shuffles = profile.GetBoosterCount(BoosterType::Shuffle);
        const auto menu = run.Take("menu-before-purchase");

        // The call returns at once with an outcome that completes later, so the frames that follow
        // show the game while it waits.
        auto outcome = purchases->PurchaseProduct(catalog->Purchases().front(), true, true);
        run.engine.RunFrames(10);
        const auto waiting = run.Take("purchase-wait-overlay");
        // The menu is dimmed under the overlay while the store's dialog is open.
        const Platform::Vector2 corner{60, 60};
        EXPECT_LT(Stage::Brightness(Stage::At(waiting, corner)), Stage::Brightness(Stage::At(menu, corner)));
        ASSERT_TRUE(run.engine.RunUntil([&] { return outcome.IsCompleted(); }, 200));
        EXPECT_EQ(outcome.Result().Result, Korvane::Orlath::Purchase::PurchaseResult::Bought);
        EXPECT_EQ(profile.GetBoosterCount(BoosterType::Shuffle), shuffles + 20);
        run.engine.RunFrames(2);
        const auto after = run.Take("menu-after-purchase");
        // The same spot must have exactly its old brightness back, so an overlay left behind at
        // even a faint strength would be noticed.
        EXPECT_EQ(Stage::Brightness(Stage::At(after, corner)), Stage::Brightness(Stage::At(menu, corner)));
    }
    std::filesystem::remove_all(folder);
}

namespace
{
    // Whether the stand-in's scene of that name is loaded with its card up.
    bool SceneShown(GameRun& run, const char* name)
    {
        // A scene may be loaded while its card is hidden, so the first root object must be active
        // too. A scene that is not loaded gives false.
        auto* scene = run.engine.GetScenes().GetSceneByName(name);
        return scene != nullptr && scene->RootObjects().front()->ActiveSelf();
    }

    bool DialogShown(GameRun& run)
    {
        return SceneShown(run, "StoreDialog");
    }
}

// With dialogs turned on the store waits for a button. The test presses each of the three in turn
// and compares the result, the reason and the boosters granted.
TEST(GamePurchases, TheStoresDialogIsAnsweredByThePlayer)
{
    const auto folder = StartUpTest::FreshFolder("dialog");
    {
        GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given);
        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
        run.engine.RunFrames(64);
        // The current store is reached through the purchasing package and may be of another kind,
        // in which case the cast gives null and the test stops here.
        auto* store = dynamic_cast<Platform::StoreSimulator*>(Platform::Purchasing::PurchasingPackage::Current());
        ASSERT_NE(store, nullptr);
        store->ShowDialogs(run.engine);
        auto* purchases = run.Find<Korvane::Orlath::PurchaseService>("Starter");
        const auto& pack = run.Find<Korvane::Orlath::CatalogService>("Starter")->Purchases().front();
        auto& profile = run.Profile().Current();
        const int shuffles = profile.GetBoosterCount(BoosterType::Shuffle);

        using Korvane::Orlath::Purchase::PurchaseResult;
        using Platform::Purchasing::StoreFailureReason;
        // Buy stands last on purpose: the two refusals grant nothing, so the count taken before
        // the loop is still the right base for the third answer, which adds 20.
        const struct
        {
            const char* button;
            PurchaseResult result;
            StoreFailureReason reason;
            int granted;
        } answers[] = {{"Cancel", PurchaseResult::StoreError, StoreFailureReason::UserCancelled, 0},
                       {"Decline", PurchaseResult::StoreError, StoreFailureReason::PaymentDeclined, 0},
                       {"Buy", PurchaseResult::Bought, StoreFailureReason::Unknown, 20}};
        for (const auto& answer : answers)
        {
            SCOPED_TRACE(answer.button);
            auto outcome = purchases->PurchaseProduct(pack, true, true);
            ASSERT_TRUE(run.engine.RunUntil([&] { return DialogShown(run); }, 200));
            run.engine.RunFrames(2);
            if (answer.granted > 0)
                run.Take("store-dialog");
            // An outcome that is complete at this point would mean that the store had answered
            // before the player did.
            EXPECT_FALSE(outcome.IsCompleted()) << "the dialog waits for the player";
            run.TapElement("StoreDialog", answer.button);
            ASSERT_TRUE(run.engine.RunUntil([&] { return outcome.IsCompleted(); }, 60));
            EXPECT_EQ(outcome.Result().Result, answer.result);
            EXPECT_EQ(outcome.Result().FailReason, answer.reason);
            EXPECT_EQ(profile.GetBoosterCount(BoosterType::Shuffle), shuffles + answer.granted);
            // The dialog gets two frames to go away, which also keeps it from being mistaken for
            // the dialog of the next answer.
            run.engine.RunFrames(2);
            EXPECT_FALSE(DialogShown(run));
        }
    }
    std::filesystem::remove_all(folder);
}

namespace
{
    // The puzzle running after the menu, with the given consent, drawn.
    struct AdRun
    {
        // Declared before the game, as the game is built on this folder. It stays usable after the
        // game has ended, so a test can start a second run on it.
        std::filesystem::path folder = StartUpTest::FreshFolder("ads");
        // Optional so that a test or the destructor can end the run at a chosen moment.
        std::optional<GameRun> game;

        AdRun()
        {
            game.emplace(folder, GameRun::Look::Drawn, GameRun::Consent::Given);
            auto* menu = game->Running<MenuModule>("Menu");
            // Fatal checks cannot be used in a constructor, so it just returns. The tests notice a
            // failed start when the first object they look up is missing.
            if (menu == nullptr)
                return;
            game->engine.RunFrames(30);
            menu->Token().PlayPuzzle();
            game->Running<PuzzleModule>("Puzzle");
            game->engine.RunFrames(90);
            // The first lessons are skipped, as a player in a hurry does.
            game->Settled();
        }
        ~AdRun()
        {
            // The game has to end before its folder is removed. Members are destroyed after this
            // body, which would be too late, so it is ended by hand.
            game.reset();
            std::filesystem::remove_all(folder);
        }

        // The result popup of a game with no move left, once it offers the revive.
        Korvane::Orlath::Modules::Puzzle::PopupResult* LoseTheGame()
        {
            // The end is announced by the event and not played, so the board still has moves. Null
            // means that the popup did not come up within 40 frames or that the scene lacks one of
            // the two objects.
            auto* board = game->Find<NumbersBoard>("Puzzle");
            auto* result = game->Find<Korvane::Orlath::Modules::Puzzle::PopupResult>("Puzzle");
            if (board == nullptr || result == nullptr)
                return nullptr;
            board->OnNoMoreMoves.Raise();
            game->engine.RunFrames(40);
            return result->IsShown() ? result : nullptr;
        }

        Platform::Rect ScreenRectOf(const char* sceneName, const char* name)
        {
            for (auto* root : game->engine.GetScenes().GetSceneByName(sceneName)->RootObjects())
                if (auto* found = root->FindChild(name))
                    return found->GetComponent<Platform::RectTransform>()->ScreenRect();
            // Reports the missing element without stopping, and the empty rectangle lets the
            // caller go on to its own checks. The scene itself must be loaded, as that is not
            // tested.
            ADD_FAILURE() << name;
            return {};
        }
    };
}

// The banner, the booster bar and the board share the screen's height from the bottom up. The test
// compares their edges, then turns ads off and expects the bar to move down into the free space.
TEST(GameAds, TheBannerStripLiesBelowTheBoardAndTheBoosterBarAndGoesWithNoAds)
{
    AdRun run;
    auto& game = *run.game;
    ASSERT_NE(game.Find<PuzzleModule>("Puzzle"), nullptr);
    Platform::SceneObject* strip = game.StarterRoot("AdBanner");
    ASSERT_NE(strip, nullptr) << "the puzzle asks for its banner";
    const Platform::Rect banner = strip->FindChild("Strip")->GetComponent<Platform::RectTransform>()->ScreenRect();
    EXPECT_EQ(banner.y, 0);
    EXPECT_GT(banner.height, 100);
    const Platform::PixelImage frame = game.Take("puzzle-banner");
    EXPECT_GT(Stage::Brightness(Stage::At(frame, {100, banner.height / 2})), 220) << "the light strip at the bottom";
    // Half a unit of tolerance covers rounding between the layouts; the bar may touch the banner
    // but not reach into it.
    const Platform::Rect bar = run.ScreenRectOf("Puzzle", "Booster Bar");
    EXPECT_GE(bar.y, banner.height - 0.5f) << "the booster bar sits above the banner";
    auto& camera = *game.Find<PuzzleCamera>("Puzzle")->GetCamera();
    EXPECT_GE(camera.PixelRect().y, banner.height - 0.5f) << "the board is drawn above the banner";

    game.Profile().Current().UpdateNoAds(true);
    // The banner is removed and the bar laid out again over the next frames, so both are checked
    // after three of them.
    game.engine.RunFrames(3);
    EXPECT_EQ(game.StarterRoot("AdBanner"), nullptr) << "no-ads takes the banner away";
    EXPECT_LT(run.ScreenRectOf("Puzzle", "Booster Bar").y, 1.0f);
}

// Loses the game, takes the revive and lets the video run to its end. The reward is a reshuffled
// board and a puzzle that goes on.
TEST(GameAds, AVideoWatchedToTheEndRevivesTheLostGameAndPlayGoesOn)
{
    AdRun run;
    auto& game = *run.game;
    auto* result = run.LoseTheGame();
    ASSERT_NE(result, nullptr);
    Platform::SceneObject* revive = result->Object().FindChild("ReviveButton");
    ASSERT_TRUE(revive->ActiveInHierarchy()) << "a loaded video offers the revive";
    // The address of the lost board is kept to see when another state object takes its place.
    const auto* before = game.Find<NumbersBoard>("Puzzle")->State().get();
    game.TapBelow(result->Object(), "ReviveButton");
    Platform::SceneObject* card = game.AdCard(60);
    ASSERT_NE(card, nullptr);
    // One second into the video, while its countdown is still running, the card is photographed
    // and must be dark.
    game.engine.RunFrames(64);
    const Platform::PixelImage frame = game.Take("ad-card-rewarded");
    EXPECT_LT(Stage::Brightness(Stage::At(frame, {60, 960})), 60) << "the dark card covers the game";
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.StarterRoot("AdCard") == nullptr; }, 64 * 6))
        << "the countdown ends";
    auto* board = game.Find<NumbersBoard>("Puzzle");
    // The reshuffle starts after the card has gone, so the change is waited for first. Settled
    // alone could return before it began.
    EXPECT_TRUE(game.engine.RunUntil([&] { return board->State().get() != before; }, 120)) << "the board is reshuffled";
    ASSERT_TRUE(game.Settled());
    EXPECT_FALSE(result->IsShown());
    EXPECT_EQ(game.Find<PuzzleModule>("Puzzle")->State(), ModuleState::Running) << "play goes on";
}

// The other way out of the same offer: the card is closed before its countdown ends, so the revive
// is lost. The restart that replaces it brings the loader and then an interstitial.
TEST(GameAds, AVideoClosedEarlyOffersTheRestartWhichPlaysTheInterstitialBehindTheLoader)
{
    AdRun run;
    auto& game = *run.game;
    auto* result = run.LoseTheGame();
    ASSERT_NE(result, nullptr);
    game.TapBelow(result->Object(), "ReviveButton");
    Platform::SceneObject* card = game.AdCard(60);
    ASSERT_NE(card, nullptr);
    game.engine.RunFrames(30);
    ASSERT_TRUE(game.CloseAdCard(*card));
    ASSERT_TRUE(game.engine.RunUntil([&] { return result->Object().FindChild("Restart")->ActiveInHierarchy(); }, 60))
        << "no reward: the restart is offered";
    // The revive must be gone when the restart appears, so the player is not offered both.
    EXPECT_FALSE(result->Object().FindChild("ReviveButton")->ActiveInHierarchy());
    game.engine.RunFrames(40);

    game.TapBelow(result->Object(), "Restart");
    // The loader belongs to the Starter scene, so it and this pointer survive the reload of the
    // puzzle that the restart causes.
    auto* loader = game.Find<Korvane::Orlath::Modules::Puzzle::SplashScreenLoader>("Starter");
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(game.engine.RunUntil([&] { return loader->Object().ActiveSelf(); }, 300)) << "the loader splash comes";
    game.engine.RunFrames(20);
    game.Take("loader-splash");
    card = game.AdCard(64 * 6);
    ASSERT_NE(card, nullptr) << "then the interstitial";
    EXPECT_TRUE(loader->Object().ActiveSelf()) << "the loader stays while the ad plays";
    game.engine.RunFrames(30);
    game.Take("ad-card-interstitial");
    // Nobody closes this card: it goes when its own countdown ends, for which six seconds are
    // allowed.
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.StarterRoot("AdCard") == nullptr; }, 64 * 6));
    game.engine.RunFrames(2);
    EXPECT_FALSE(loader->Object().ActiveSelf()) << "and goes after it";
}

namespace
{
    // One GUI pass of the debug windows drawn with a script.
    void DrawDebugGui(Korvane::Utilities::GUIScript& script)
    {
        // Clear comes first so that the widgets recorded afterwards belong to this pass alone. The
        // editor test sets values and presses before calling this and relies on them reaching the
        // pass.
        script.Clear();
        Korvane::Utilities::GUITools::SetScript(&script);
        Platform::DebugGui::DrawWindows();
        Korvane::Utilities::GUITools::SetScript(nullptr);
    }
}

// Raises one cell in the level editor by pressing its button again and again, restarts from the
// pause popup and looks for that cell on the new board. The second window size goes on in the same
// data folder.
TEST(GameEndToEnd, ACellPresetInTheEditorIsOnTheBoardOfTheGameRestartedFromThePause)
{
    const auto folder = StartUpTest::FreshFolder("debug-editor");
    const struct
    {
        int width, height;
    } windows[] = {{540, 960}, {405, 900}};
    for (const auto& size : windows)
    {
        const std::string suffix = "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
        GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given, size.width, size.height);
        ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu(run));
        auto& level = run.Find<Korvane::Orlath::ConfigService>("Starter")->Config().FirstLevel();
        // Emptied so that what the editor adds is the sole entry and can be checked at index 0.
        // Void cells go as well, which leaves the full grid of buttons to count through.
        level.InitialValues().clear();
        level.VoidCells().clear();
        // Above every level the spawn window makes.
        const int wanted = level.PotInitial() + level.PotRange() + 1;
        // A level that starts at 1 with a range of 4 gives 1 + 4 + 1 = 6. The config's own limit
        // must allow it, or the presses could not reach it.
        ASSERT_LE(wanted, level.PotLimit());

        run.Find<Korvane::Orlath::UI::ConfigMenu>("Starter")->Open();
        Korvane::Utilities::GUIScript script;
        script.Set("Level Settings", "False");
        script.Set("Level Grid", "True");
        script.Set("Marketing", "True");
        DrawDebugGui(script);
        run.engine.RunFrame();
        run.Take("debug-editor" + suffix);

        // The bottom-left cell is the first of the last row drawn.
        const auto index = static_cast<std::size_t>((level.Rows() - 1) * level.Columns());
        // One press raises the cell by one level, and the first takes it from empty to the initial
        // one. Starting at 1 and wanting 6, raised runs from 0 to 5, which makes six presses.
        for (int raised = level.PotInitial() - 1; raised < wanted; ++raised)
        {
            DrawDebugGui(script);
            std::vector<std::string> cells;
            bool grid = false;
            // The button "Clean grid" comes right before the cells, so the buttons after it are
            // taken in order until the wanted one is in the list. This is done in each round
            // because the cell's label changes with its level.
            for (const auto& w : script.Drawn)
                if (w.Kind == "Button" && w.Label == "Clean grid")
                    grid = true;
                else if (grid && w.Kind == "Button" && cells.size() < index + 1)
                    cells.push_back(w.Label);
            ASSERT_EQ(cells.size(), index + 1);
            // Equal labels are told apart by how many came before. If the cells read A, B, A and
            // the third is meant, one A stands before it, so occurrence 1 is pressed.
            script.Press(cells[index],
                         static_cast<int>(std::count(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(index),
                                                     cells[index])));
            DrawDebugGui(script);
        }
        ASSERT_EQ(level.InitialValues().size(), 1u);
        EXPECT_EQ(level.InitialValues()[0],
                  (Korvane::Orlath::Configs::InitialValue{{0, 0}, static_cast<std::int16_t>(wanted)}));
        // The field may show nothing but asterisks, so the developer menu does not give the key
        // away.
        EXPECT_EQ(script.ValueOf("Ad Sdk Key").find_first_not_of('*'), std::string::npos);
        PressInDebugGui({{"Close", 0}});
        run.engine.RunFrames(2);

        run.TapElement("Puzzle", "Pause");
        auto* pause = run.Find<Korvane::Orlath::Modules::Puzzle::PopupPause>("Puzzle");
        ASSERT_TRUE(run.engine.RunUntil([&] { return pause->IsShown(); }, 120));
        run.engine.RunFrames(40);
        run.TapBelow(pause->Object(), "Restart");
        // Restart first opens a question, and its confirm button can be tapped once it has come
        // up.
        run.engine.RunFrames(20);
        run.TapBelow(pause->Object(), "ConfirmRestart");
        auto* board = run.Find<NumbersBoard>("Puzzle");
        EXPECT_TRUE(run.engine.RunUntil(
            [&] {
                // The old board goes away with its scene, so it is looked up in each frame. The
                // wanted level lies above what the game spawns, so finding it at (0, 0) with no
                // move made identifies the new game.
                board = run.Find<NumbersBoard>("Puzzle");
                return board && board->State() && board->State()->Moves() == 0 && (*board->State())(0, 0).Id == wanted;
            },
            3000))
            << "the new game holds the preset cell";
    }
    std::filesystem::remove_all(folder);
}

namespace
{
    // The products of a shipped campaign, as the campaign SDK describes them.
    std::vector<Korvane::Orlath::Quorvex::ProductInfo> CampaignProducts(const char* eventName)
    {
        // A campaign that is missing or sells no products makes the cast give null, and the caller
        // gets an empty list, which its check of the size then reports.
        const auto campaign = QuorvexManager::CampaignFor(eventName);
        const auto* inApp = dynamic_cast<const Quorvex::InAppCampaign*>(campaign.get());
        if (inApp == nullptr)
            return {};
        return Korvane::Orlath::Quorvex::Tools::InAppProductsParser::ToProducts(inApp->products);
    }

    // Taps the store's dialog's button once it is up.
    void AnswerStoreDialog(GameRun& run, const char* button)
    {
        // A fatal failure leaves just this helper, so the tests wrap the call. The two frames
        // after the dialog appears let its buttons take their places before one is tapped.
        ASSERT_TRUE(run.engine.RunUntil([&] { return DialogShown(run); }, 200));
        run.engine.RunFrames(2);
        run.TapElement("StoreDialog", button);
    }
}

// Opens both popups directly with the campaigns' products, so their buying and their retry are
// tested without playing up to the moment they are offered. Both sizes get a fresh folder, and a
// second run checks what was saved.
TEST(GameOffers, TheBoosterPopupAndTheTripleOfferSellThroughTheStoresDialogAndWhatIsBoughtStays)
{
    using Korvane::Orlath::Modules::Puzzle::PopupGetBooster;
    using Korvane::Orlath::Modules::Puzzle::PopupTripleOffer;
    const struct
    {
        int width, height;
    } windows[] = {{540, 960}, {405, 900}};
    for (const auto& size : windows)
    {
        SCOPED_TRACE(size.width);
        const auto folder = StartUpTest::FreshFolder("offers");
        // The 540-wide pictures keep the plain name and the other size is added to it, as in
        // offer-triple-405x900.
        const std::string suffix =
            size.width == 540 ? "" : "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
        // Kept outside the block, since the second run compares its own counts with the ones found
        // before anything was bought.
        int switches = 0;
        int shuffles = 0;
        {
            GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given, size.width, size.height);
            // The network is looked at again as the frames pass, not as the wall clock does.
            run.Find<Korvane::Orlath::NetworkService>("Starter")->SetTimeSource(
                [&run] { return run.engine.GetClock().Time(); });
            ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu(run));
            auto* store = dynamic_cast<Platform::StoreSimulator*>(Platform::Purchasing::PurchasingPackage::Current());
            ASSERT_NE(store, nullptr);
            store->ShowDialogs(run.engine);
            auto& profile = run.Profile().Current();
            switches = profile.GetBoosterCount(BoosterType::Switch);
            shuffles = profile.GetBoosterCount(BoosterType::Shuffle);

            // The switch pack the campaigns offer when the last switch is used.
            const auto switchPacks = CampaignProducts("lastSwitch");
            ASSERT_EQ(switchPacks.size(), 1u);
            auto* getBooster = run.Find<PopupGetBooster>("Puzzle");
            ASSERT_NE(getBooster, nullptr);
            // The popup shows itself and hands back a result that completes later; it is read
            // after the dialog has been answered.
            auto bought = getBooster->PurchaseBoosters(switchPacks.front());
            run.engine.RunFrames(30);
            run.Take("offer-get-booster" + suffix);
            run.TapBelow(getBooster->Object(), "Offer");
            ASSERT_NO_FATAL_FAILURE(AnswerStoreDialog(run, "Buy"));
            ASSERT_TRUE(run.engine.RunUntil([&] { return bought.IsCompleted(); }, 200));
            EXPECT_EQ(bought.Result(), PopupGetBooster::Result::Bought);
            EXPECT_EQ(profile.GetBoosterCount(BoosterType::Switch), switches + 1);

            // The three shuffle packs offered when the game resumes: the middle one is bought.
            const auto shufflePacks = CampaignProducts("gameResume");
            ASSERT_EQ(shufflePacks.size(), 3u);
            auto* triple = run.Find<PopupTripleOffer>("Puzzle");
            ASSERT_NE(triple, nullptr);
            auto tripleBought = triple->Build(shufflePacks);
            ASSERT_TRUE(run.engine.RunUntil([&] { return triple->IsShown(); }, 60));
            run.engine.RunFrames(30);
            run.Take("offer-triple" + suffix);
            // The packs are numbered from 0, so Offer1 is the middle one, and its own Buy button
            // is tapped below it.
            run.TapBelow(*triple->Object().FindChild("Offer1"), "Buy");
            ASSERT_NO_FATAL_FAILURE(AnswerStoreDialog(run, "Buy"));
            ASSERT_TRUE(run.engine.RunUntil([&] { return tripleBought.IsCompleted(); }, 200));
            EXPECT_EQ(tripleBought.Result(), PopupTripleOffer::Result::Bought);
            EXPECT_EQ(profile.GetBoosterCount(BoosterType::Shuffle), shuffles + 20);

            // Without the network both wait, then offer a retry.
            run.Find<Korvane::Orlath::NetworkService>("Starter")->SetForceDisabled(true);
            // The network is looked at again after an interval, so a little over one second of
            // frames passes before the popups are used without it.
            run.engine.RunFrames(70);
            auto retried = getBooster->PurchaseBoosters(switchPacks.front());
            run.engine.RunFrames(30);
            run.TapBelow(getBooster->Object(), "Offer");
            // Six seconds without an answer: the popup gives up waiting and shows its retry state.
            // No store dialog is answered in this part.
            run.engine.RunFrames(6 * 64);
            EXPECT_TRUE(getBooster->Object().FindChild("RetryState")->ActiveSelf());
            run.Take("offer-get-booster-retry" + suffix);
            // The popup is left by its close button, tapped in the middle of its place on the
            // screen.
            run.TapAt(
                getBooster->CloseButton()->Object().GetComponent<Platform::RectTransform>()->ScreenRect().center());
            ASSERT_TRUE(run.engine.RunUntil([&] { return retried.IsCompleted(); }, 60));

            auto tripleRetried = triple->Build(shufflePacks);
            ASSERT_TRUE(run.engine.RunUntil([&] { return triple->IsShown(); }, 60));
            run.engine.RunFrames(30);
            run.TapBelow(*triple->Object().FindChild("Offer0"), "Buy");
            run.engine.RunFrames(6 * 64);
            EXPECT_TRUE(triple->Object().FindChild("RetryState")->ActiveSelf());
            run.Take("offer-triple-retry" + suffix);
            run.TapAt(triple->CloseButton()->Object().GetComponent<Platform::RectTransform>()->ScreenRect().center());
            ASSERT_TRUE(run.engine.RunUntil([&] { return tripleRetried.IsCompleted(); }, 60));
            // Closing after a failed attempt counts as a cancel and not as a purchase.
            EXPECT_EQ(tripleRetried.Result(), PopupTripleOffer::Result::Cancel);
            run.engine.GetInput().Quit();
            run.engine.RunFrame();
        }
        {
            GameRun again(folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
            ASSERT_NE(again.Running<MenuModule>("Menu"), nullptr);
            // The counts must equal those after the two purchases, so the attempts without the
            // network have added nothing that was saved.
            auto& profile = again.Profile().Current();
            EXPECT_EQ(profile.GetBoosterCount(BoosterType::Switch), switches + 1);
            EXPECT_EQ(profile.GetBoosterCount(BoosterType::Shuffle), shuffles + 20);
        }
        std::filesystem::remove_all(folder);
    }
}

// Runs a start with scripted keys, attribution and push token, checks that each reaches the SDK it
// is meant for, and then searches the whole log for the secret values.
TEST(GameStarts, TheInstallsAttributionReachesThePurchaseTrackerAndTheTokenTheAttributionSdkWithoutASecretLogged)
{
    const std::map<std::string, std::string, std::less<>> secrets{
        {"AdjustAppGPS", "apptokenGps6620"},
        {"AdjustSecretGPS", "482913, 1039485766, 2019384756, 1122334455, 998877665"},
        {"RevenueCatAndroid", "goog_TrackerKey3390"},
        {"RevenueCatIPhone", "appl_TrackerKey7741"},
    };
    // The parts of the combined secret are listed one by one, because a log line that shows a
    // single part would not contain the whole setting.
    const std::vector<std::string> hidden{"apptokenGps6620", "482913",    "1039485766",          "2019384756",
                                          "1122334455",      "998877665", "goog_TrackerKey3390", "appl_TrackerKey7741",
                                          "push-7c1d93be5a"};
    auto settings = secrets;
    settings["AttributionScript"] = R"({"adid": "install-adid-31", "network": "Organic", "delayMs": 1000})";
    // The first request for the token fails and the second succeeds, so the token arrives only if
    // the game asks again. The attribution comes one second late for a similar reason: the game
    // must take it when it arrives.
    settings["MessagingTokenScript"] = R"([{"error": "SERVICE_NOT_AVAILABLE"}, {"token": "push-7c1d93be5a"}])";
    // Settings are put in place before the run, since the services read their keys as they start.
    Platform::LocalSettings::Use(Platform::LocalSettings(settings));
    const auto folder = StartUpTest::FreshFolder("tracking");
    {
        Platform::LogCapture log;
        GameRun run(folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
        auto& attribution = Platform::Attribution::AttributionSdkStandIn::DefaultInstance();
        // The result of the wait is not used: if the five seconds pass without a token, the
        // comparison below fails with its hint about the network.
        run.engine.RunUntil([&] { return attribution.DeviceToken().has_value(); }, 64 * 5);
        EXPECT_EQ(attribution.DeviceToken(), std::optional<std::string>("push-7c1d93be5a"))
            << "needs a network interface that is up";

        auto* tracker = run.Find<Platform::PurchaseTrackingSdk>("Starter");
        auto* catalog = run.Find<Korvane::Orlath::CatalogService>("Starter");
        ASSERT_TRUE(tracker != nullptr && catalog != nullptr);
        EXPECT_EQ(tracker->AdjustIds(), std::vector<std::string>{"install-adid-31"});
        // The ids are collected in the catalogue's order, and the tracker must hold the same list
        // in the same order.
        std::vector<std::string> products;
        for (const auto& product : catalog->Purchases())
            products.push_back(product.Id());
        EXPECT_FALSE(products.empty());
        EXPECT_EQ(tracker->ProductIdentifiers(), products);
        EXPECT_EQ(tracker->RevenueCatAPIKeyGoogle(), "goog_TrackerKey3390");
        run.engine.GetInput().Quit();
        run.engine.RunFrame();

        // Copied after the quit, so lines written while the game shuts down are searched too.
        const auto entries = log.Entries();
        // Proves that the log was captured at all; an empty one would pass the search for secrets
        // without showing anything.
        EXPECT_TRUE(log.Contains("[LOG][AdjustService]: Start"));
        for (const auto& text : hidden)
            for (const auto& entry : entries)
                EXPECT_EQ(entry.Message.find(text), std::string::npos) << text << " in: " << entry.Message;
    }
    Platform::LocalSettings::Reset();
    std::filesystem::remove_all(folder);
}

// Waits out the time until the offer appears, takes it, watches its ad and expects three switches,
// which a second run must find again.
TEST(GameAds, TheQuickTimeOfferShowsOverTheBoardAndItsAdGivesThreeSwitchesThatAreSaved)
{
    AdRun run;
    auto& game = *run.game;
    ASSERT_NE(game.Find<PuzzleModule>("Puzzle"), nullptr);
    auto* qte = game.Find<Korvane::Orlath::Modules::Puzzle::QteButton>("Puzzle");
    ASSERT_NE(qte, nullptr);
    const int switches = game.Profile().Current().GetBoosterCount(BoosterType::Switch);

    // The first offer comes 45 s into the puzzle, with no tap meanwhile.
    ASSERT_TRUE(game.engine.RunUntil([&] { return qte->Object().ActiveInHierarchy(); }, 64 * 50));
    // Five seconds into the offer its progress must be at one half, which means that it lasts ten
    // seconds. The tolerance of 0.01 is about six frames.
    game.engine.RunFrames(64 * 5);
    game.Take("qte-offer");
    EXPECT_NEAR(qte->Object().FindChild("Progress")->GetComponent<Platform::Image>()->FillAmount(), 0.5f, 0.01f);
    const Platform::Rect offer = qte->Object().GetComponent<Platform::RectTransform>()->ScreenRect();
    auto& camera = *game.Find<PuzzleCamera>("Puzzle")->GetCamera();
    // The camera's rectangle is the area of the board, and the offer must lie inside it from its
    // lower to its upper edge.
    const Platform::Rect boardArea = camera.PixelRect();
    EXPECT_GT(offer.y, boardArea.y) << "over the board, above the booster bar";
    EXPECT_LT(offer.y + offer.height, boardArea.y + boardArea.height);

    game.TapElement("Puzzle", "Qte Offer");
    Platform::SceneObject* card = game.AdCard(60);
    ASSERT_NE(card, nullptr) << "the offer's rewarded ad plays";
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.StarterRoot("AdCard") == nullptr; }, 64 * 8)) << "to its end";
    game.engine.RunFrames(30);
    EXPECT_EQ(game.Profile().Current().GetBoosterCount(BoosterType::Switch), switches + 3);
    EXPECT_FALSE(qte->Object().ActiveInHierarchy()) << "the offer went";

    // Ends the run before the second one opens the folder, so the reference game must not be used
    // from here on. The second run is declared after the first and is therefore destroyed before
    // the folder is removed.
    run.game.reset();
    GameRun again(run.folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
    ASSERT_NE(again.Running<MenuModule>("Menu"), nullptr);
    EXPECT_EQ(again.Profile().Current().GetBoosterCount(BoosterType::Switch), switches + 3) << "saved";
}

namespace
{
    bool CreativeShown(GameRun& run)
    {
        return SceneShown(run, "QuorvexCreative");
    }
}

// The three runs share one folder, because the number of starts is what decides: the first shows
// no creative, the two after it do, each in its own window size.
TEST(GameOffers, FromTheSecondStartTheSessionStartShowsTheCreativeWhoseBuyOpensTheStore)
{
    const auto folder = StartUpTest::FreshFolder("creative");
    {
        GameRun first(folder, GameRun::Look::Undrawn, GameRun::Consent::Given, 540, 960, Platform::AppPlatform::Android,
                      {}, true);
        ASSERT_NE(first.Running<MenuModule>("Menu"), nullptr);
        // Three seconds is also how long the later starts may take to show the creative, so its
        // absence here is not just a matter of looking too soon.
        first.engine.RunFrames(64 * 3);
        EXPECT_FALSE(CreativeShown(first)) << "not at the first start";
    }
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{405, 900}})
    {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given, width, height,
                    Platform::AppPlatform::Android, {}, true);
        ASSERT_NE(run.Running<MenuModule>("Menu"), nullptr);
        ASSERT_TRUE(run.engine.RunUntil([&] { return CreativeShown(run); }, 64 * 3));
        run.engine.RunFrames(20);
        run.Take("creative-card-" + size);
        run.TapElement("QuorvexCreative", "Buy");
        // The card closes as its button is clicked and the store's dialog takes over, so the card
        // must be gone while the dialog is up.
        ASSERT_TRUE(run.engine.RunUntil([&] { return DialogShown(run); }, 64 * 2))
            << "the click buys the first product";
        EXPECT_FALSE(CreativeShown(run));
        run.engine.RunFrames(2);
        run.TapElement("StoreDialog", "Buy");
        // Waits until the campaign has run its course after the purchase. The next start on this
        // folder then begins with nothing left open.
        EXPECT_TRUE(run.CampaignsPlayed());
        EXPECT_FALSE(DialogShown(run));
    }
    std::filesystem::remove_all(folder);
}

// The button starts a purchase that the store answers by itself. Once the profile has no ads, both
// the banner and the button have to disappear.
TEST(GameOffers, TheNoAdsButtonBuysTheAdRemovalAndTakesTheBannerAndItselfAway)
{
    AdRun run;
    auto& game = *run.game;
    ASSERT_NE(game.StarterRoot("AdBanner"), nullptr);
    Platform::SceneObject* button = nullptr;
    // The first root object that has the button provides it, and the check on button keeps later
    // ones from replacing it.
    for (auto* root : game.engine.GetScenes().GetSceneByName("Puzzle")->RootObjects())
        if (!button)
            button = root->FindChild("No Ads");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->ActiveInHierarchy());
    game.TapElement("Puzzle", "No Ads");
    auto& profile = game.Profile().Current();
    ASSERT_TRUE(game.engine.RunUntil([&] { return profile.NoAds(); }, 64 * 5)) << "the store's answer grants it";
    EXPECT_TRUE(game.CampaignsPlayed());
    game.engine.RunFrames(3);
    EXPECT_EQ(game.StarterRoot("AdBanner"), nullptr);
    // It is the inner part that is switched off, so this asks the child and not the object found
    // above.
    EXPECT_FALSE(button->FindChild("Button")->ActiveSelf());
}

namespace
{
    using Korvane::Orlath::Modules::Puzzle::PopupGetBooster;
    using Korvane::Orlath::Modules::Puzzle::PopupGetBoosterFree;
    using Korvane::Orlath::Modules::Puzzle::PopupTripleOffer;
}

// Follows one booster through both offers. At zero its button sells a pack, and the pack is
// bought; using that one offers the pack again, and refusing it leads to the free pack, paid for
// with a video.
TEST(GameOffers, TheBoosterButtonAtZeroSellsThePackAndADeclinedLastBoosterGivesTheFreePackForAVideo)
{
    const auto folder = StartUpTest::FreshFolder("booster-offers");
    {
        GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given);
        ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu(run));
        auto* store = dynamic_cast<Platform::StoreSimulator*>(Platform::Purchasing::PurchasingPackage::Current());
        ASSERT_NE(store, nullptr);
        store->ShowDialogs(run.engine);
        auto& profile = run.Profile().Current();
        // Taken away one at a time until none is left, so the test does not depend on how many a
        // new player gets. The frames after it let the bar notice.
        while (profile.GetBoosterCount(BoosterType::Switch) > 0)
            profile.ConsumeBooster(BoosterType::Switch);
        run.engine.RunFrames(5);
        auto* getBooster = run.Find<PopupGetBooster>("Puzzle");
        auto* free = run.Find<PopupGetBoosterFree>("Puzzle");
        ASSERT_TRUE(getBooster && free);

        // At 0 the button offers the campaign's switch pack, which is bought.
        run.TapElement("Puzzle", "Booster Switch");
        ASSERT_TRUE(run.engine.RunUntil([&] { return getBooster->IsShown(); }, 64 * 2));
        run.engine.RunFrames(30);
        run.Take("campaign-get-booster");
        run.TapBelow(getBooster->Object(), "Offer");
        ASSERT_NO_FATAL_FAILURE(AnswerStoreDialog(run, "Buy"));
        // Waiting for the campaigns to finish makes the check on the free popup meaningful, as it
        // would otherwise still have time to come.
        ASSERT_TRUE(run.CampaignsPlayed());
        EXPECT_EQ(profile.GetBoosterCount(BoosterType::Switch), 1);
        EXPECT_FALSE(free->IsShown()) << "a bought pack is not followed by the free one";

        // Using that one offers the pack again; declined, the free pack's video gives two.
        auto* board = run.Find<NumbersBoard>("Puzzle");
        // The purchase has raised the count to 1, so the same button now starts a switch instead
        // of an offer, and two cells are tapped to carry it out.
        run.TapElement("Puzzle", "Booster Switch");
        run.TapCell(*AnUnfrozenCell(*board->State()));
        run.TapCell(*AnUnfrozenCell(*board->State(), 1));
        ASSERT_TRUE(run.Settled());
        EXPECT_EQ(profile.GetBoosterCount(BoosterType::Switch), 0);
        // The refusal has to come first: the free pack is offered after it, and not beside the
        // paid one.
        ASSERT_NO_FATAL_FAILURE(run.Decline(*getBooster));
        ASSERT_TRUE(run.engine.RunUntil([&] { return free->IsShown(); }, 64 * 2));
        run.engine.RunFrames(30);
        run.Take("campaign-get-booster-free");
        run.TapBelow(free->Object(), "Offer");
        ASSERT_NE(run.AdCard(64 * 2), nullptr) << "the rewarded video";
        // The video is watched to its end, since closing it early would bring no reward.
        ASSERT_TRUE(run.engine.RunUntil([&] { return run.StarterRoot("AdCard") == nullptr; }, 64 * 8));
        ASSERT_TRUE(run.CampaignsPlayed());
        // The count was 0 before the video, so 2 is exactly what the free pack gives.
        EXPECT_EQ(profile.GetBoosterCount(BoosterType::Switch), 2);
        run.engine.GetInput().Quit();
        run.engine.RunFrame();
    }
    // The first run has ended with its block, so this one reads the number from the saved profile.
    GameRun again(folder, GameRun::Look::Undrawn, GameRun::Consent::Given);
    ASSERT_NE(again.Running<MenuModule>("Menu"), nullptr);
    EXPECT_EQ(again.Profile().Current().GetBoosterCount(BoosterType::Switch), 2) << "saved";
    std::filesystem::remove_all(folder);
}

// Reaches the triple offer the way a player does, through the pause popup, unlike the test above
// that builds it directly. The middle pack is bought through the store's dialog.
TEST(GameOffers, ResumingFromThePauseOffersTheThreeShufflePacksOfWhichTheTwentyIsBought)
{
    const auto folder = StartUpTest::FreshFolder("triple-offer");
    {
        GameRun run(folder, GameRun::Look::Drawn, GameRun::Consent::Given);
        ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu(run));
        auto* store = dynamic_cast<Platform::StoreSimulator*>(Platform::Purchasing::PurchasingPackage::Current());
        ASSERT_NE(store, nullptr);
        store->ShowDialogs(run.engine);
        auto& profile = run.Profile().Current();
        // Taken before the pause, so the 20 checked at the end are measured from a count that no
        // offer has touched yet.
        const int shuffles = profile.GetBoosterCount(BoosterType::Shuffle);
        auto* pause = run.Find<Korvane::Orlath::Modules::Puzzle::PopupPause>("Puzzle");
        auto* triple = run.Find<PopupTripleOffer>("Puzzle");
        ASSERT_TRUE(pause && triple);
        pause->Show();
        run.engine.RunFrames(40);
        run.TapBelow(pause->Object(), "Resume");
        // The packs are not in the store's catalogue: they load behind the loader first.
        ASSERT_TRUE(run.engine.RunUntil([&] { return triple->IsShown(); }, 64 * 4));
        // The popup counts as shown from its first frame, so it gets some more before the picture
        // is taken and its button tapped.
        run.engine.RunFrames(30);
        run.Take("campaign-triple-offer");
        run.TapBelow(*triple->Object().FindChild("Offer1"), "Buy");
        ASSERT_NO_FATAL_FAILURE(AnswerStoreDialog(run, "Buy"));
        ASSERT_TRUE(run.CampaignsPlayed());
        EXPECT_EQ(profile.GetBoosterCount(BoosterType::Shuffle), shuffles + 20);
        // The free pack follows a refusal, so after a purchase it must stay away. This is asked
        // once the campaigns have finished, when it can no longer be on its way.
        EXPECT_FALSE(run.Find<PopupGetBoosterFree>("Puzzle")->IsShown());
    }
    std::filesystem::remove_all(folder);
}
