/*
 * Starts the game without a window and checks how the puzzle scene treats a saved game, its
 * history, a restart, the back key and the end of play. PuzzleGame registers the scenes and looks
 * objects up by type in a named scene, while ToMenu brings the game to the menu. A test then
 * writes into the profile, plays through the menu's token and waits for PuzzleModule to run. That
 * order matters, because the saved game must be in the profile before PlayPuzzle decides between
 * continuing and starting anew. PuzzleUITest takes the same path in SetUp for tests that need only
 * a running puzzle.
 */
#include "shell/StartUpSupport.h"

#include "rules/NumbersGame.h"
#include "rules/NumbersState.h"
#include "app/GameStartUp.h"
#include "screen/InstallerPuzzle.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleModule.h"
#include "services/ConfigService.h"
#include "services/LevelConfig.h"
#include "services/ProfileService.h"
#include "shell/PopupPause.h"
#include "shell/PopupResult.h"

#include <list>
#include <memory>
#include <set>

using namespace StartUpTest;
using namespace Korvane::Orlath;
using Korvane::Orlath::Modules::Menu::MenuModule;
using Korvane::Orlath::Modules::Puzzle::NumbersBoard;
using Korvane::Orlath::Modules::Puzzle::PuzzleModule;
using Korvane::Orlath::Modules::Puzzle::PuzzleResult;
using Korvane::Puzzles::Numbers::NumbersGame;
using Korvane::Puzzles::Numbers::NumbersState;

namespace
{
    struct PuzzleGame : Game
    {
        PuzzleGame() { RegisterGameScenes(engine.GetScenes()); }

        ProfileService& Profile() { return *Find<ProfileService>("Starter"); }
        // The first level of the config. It is looked up in the Starter scene, so the game must
        // have been started, and front() needs a config with at least one level.
        std::shared_ptr<const Configs::LevelConfig> Level()
        {
            return Find<ConfigService>("Starter")->Config().Levels().front();
        }
        MenuModule* ToMenu()
        {
            Start();
            return RunUntilRunning<MenuModule>("Menu");
        }
        // Looked up again at each call, so the pointer belongs to the puzzle scene loaded at that
        // moment.
        NumbersBoard* Board() { return Find<NumbersBoard>("Puzzle"); }
    };

    // Makes a started board with no move played on it. The fixed seed gives the same level the
    // same cells, and the shared state outlives the local game that made it.
    std::shared_ptr<const NumbersState> NewBoard(std::shared_ptr<const Korvane::Puzzles::Numbers::INumbersConfig> level)
    {
        NumbersGame game(std::move(level), 11);
        game.InitializeGame(nullptr);
        return game.State();
    }
}

TEST(PuzzleModuleTest, ContinuesOnlyASavedGameOfThePlayedSizeWithAMoveLeft)
{
    enum class Saved
    {
        None,
        Playable,
        OtherSize,
        NoMoves,
        Unreadable,
    };
    struct Case
    {
        const char* name;
        Saved saved;
        bool continued;
    };
    const Case cases[] = {
        {"no saved game", Saved::None, false},
        {"a game to continue", Saved::Playable, true},
        {"a game of another board size", Saved::OtherSize, false},
        {"a game without a move", Saved::NoMoves, false},
        {"a game that could not be read", Saved::Unreadable, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PuzzleGame game;
        MenuModule* menu = game.ToMenu();
        ASSERT_NE(menu, nullptr);
        auto level = game.Level();
        std::shared_ptr<const NumbersState> saved;
        switch (c.saved)
        {
        case Saved::None:
            break;
        case Saved::Playable:
            saved = NewBoard(level);
            break;
        case Saved::OtherSize:
        {
            // A changed copy, so the level the game plays keeps its size. With a level of 5
            // columns, say, the saved board has 6 and cannot be continued.
            auto wider = std::make_shared<Configs::LevelConfig>(*level);
            wider->SetColumns(static_cast<std::int16_t>(level->Columns() + 1));
            saved = NewBoard(wider);
            break;
        }
        case Saved::NoMoves:
            // Built from the level but not passed through InitializeGame, so the size is right and
            // what rules it out is the lack of a move.
            saved = std::make_shared<NumbersState>(*level);
            break;
        case Saved::Unreadable:
            saved = std::make_shared<NumbersState>();
            break;
        }
        game.Profile().Current().UpdatePuzzleSate(saved, std::nullopt);
        // Asked before the puzzle starts, since starting it writes a new game into the profile and
        // would change the answer.
        EXPECT_EQ(game.Profile().CanContinueGame(), c.continued) << "the menu and the module agree";
        // Tells the two outcomes apart: a continued game leaves the level number alone, a new one
        // raises it by one, so 4 becomes 5.
        const int levelBefore = game.Profile().Current().CurrentLevel();

        menu->Token().PlayPuzzle();
        PuzzleModule* puzzle = game.RunUntilRunning<PuzzleModule>("Puzzle");
        ASSERT_NE(puzzle, nullptr);
        ASSERT_TRUE(game.engine.RunUntil([&] { return !game.Board()->Visualizing(); }, 600));
        ASSERT_NE(game.Board()->State(), nullptr);
        if (c.continued)
        {
            EXPECT_EQ(*game.Board()->State(), *saved) << "the saved board is shown again";
            EXPECT_EQ(game.Profile().Current().CurrentLevel(), levelBefore);
        }
        else
        {
            EXPECT_TRUE(game.Board()->State()->HasMoves()) << "a new game";
            EXPECT_EQ(game.Profile().Current().CurrentLevel(), levelBefore + 1);
        }
    }
}

TEST(PuzzleModuleTest, ASavedHistoryLongerThanTheLevelsLimitKeepsItsNewestRecords)
{
    using Korvane::Puzzles::Numbers::NumbersAction;
    PuzzleGame game;
    MenuModule* menu = game.ToMenu();
    ASSERT_NE(menu, nullptr);
    const auto level = game.Level();
    const auto saved = NewBoard(level);
    const auto limit = static_cast<std::size_t>(level->RecordedStepsLimit());
    // Three records too many, marked at both ends. With a limit of 10 there are 13: Shuffle first,
    // Explode last and Switch between. Dropping the three oldest takes Shuffle away and leaves a
    // Switch in front.
    std::list<NumbersGame::Record> history(limit + 3, {NumbersAction::Switch, saved});
    history.front().Action = NumbersAction::Shuffle;
    history.back().Action = NumbersAction::Explode;
    game.Profile().Current().UpdatePuzzleSate(saved, history);

    menu->Token().PlayPuzzle();
    ASSERT_NE(game.RunUntilRunning<PuzzleModule>("Puzzle"), nullptr);
    auto* played = game.Find<Platform::SceneContext>("Puzzle")->Container().TryResolve<NumbersGame>();
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(played->RecordedStates().size(), limit);
    EXPECT_EQ(played->RecordedStates().front().Action, NumbersAction::Switch) << "the oldest records go";
    EXPECT_EQ(played->LastAction(), NumbersAction::Explode);
}

TEST(PuzzleModuleTest, AsksForTheStartCampaignOnlyFromTheMenuAndDropsARestartedGameTwice)
{
    PuzzleGame game;
    MenuModule* menu = game.ToMenu();
    ASSERT_NE(menu, nullptr);
    menu->Token().PlayPuzzle();
    PuzzleModule* puzzle = game.RunUntilRunning<PuzzleModule>("Puzzle");
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(game.Lines("RequestCampaign: gameStarted. Result: ").size(), 1u);

    // Changes that leave no saved game while the restarted puzzle's level still stands.
    const int restartedLevel = game.Profile().Current().CurrentLevel();
    // The new game raises the level, so comparing with the restarted level leaves out changes made
    // after that. What is counted are changes that find the saved game gone while the old level
    // number still stands.
    int cleared = 0;
    auto counting = game.Profile().Current().OnProfileChanged().Subscribe([&](auto& profile) {
        cleared += profile.PuzzleState() == nullptr && profile.CurrentLevel() == restartedLevel ? 1 : 0;
    });
    puzzle->Token().Finish(PuzzleResult::Kind::Restart);
    ASSERT_NE(game.RunUntilRunning<PuzzleModule>("Puzzle"), nullptr);
    EXPECT_EQ(cleared, 2) << "by the puzzle module and by the game manager";
    EXPECT_EQ(game.Lines("RequestCampaign: gameStarted. Result: ").size(), 1u)
        << "a restart is not a start from the menu";
    EXPECT_NE(game.Profile().Current().PuzzleState(), nullptr) << "the new game is saved as it starts";
}

TEST(PuzzleModuleTest, SeedsStayBelowTheGeneratorsLimitAndDifferBetweenRuns)
{
    // The limit 2147483647 itself is excluded. More than 60 different values out of 64 are asked
    // for, so up to three repeats are let through and a chance collision does not fail the test.
    std::set<std::int32_t> seeds;
    for (int i = 0; i < 64; ++i)
    {
        const std::int32_t seed = Modules::Puzzle::InstallerPuzzle::NextSeed();
        EXPECT_GE(seed, 0);
        EXPECT_LT(seed, 2147483647);
        seeds.insert(seed);
    }
    EXPECT_GT(seeds.size(), 60u);
}

namespace
{
    // A game whose puzzle, entered from the menu, is running.
    struct PuzzleUITest : testing::Test
    {
        PuzzleGame game;

        // A fatal failure here makes GoogleTest skip the test's body, so the tests below can rely
        // on a running puzzle.
        void SetUp() override
        {
            MenuModule* menu = game.ToMenu();
            ASSERT_NE(menu, nullptr);
            menu->Token().PlayPuzzle();
            ASSERT_NE(game.RunUntilRunning<PuzzleModule>("Puzzle"), nullptr);
        }
    };
}

TEST_F(PuzzleUITest, NoMoveLeftShowsTheResult)
{
    ASSERT_TRUE(game.engine.RunUntil([&] { return !game.Board()->Visualizing(); }, 600));

    auto* result = game.Find<Modules::Puzzle::PopupResult>("Puzzle");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->IsShown());
    // The event is raised by hand, so the result is tested without playing a game to its end.
    game.Board()->OnNoMoreMoves.Raise();
    EXPECT_TRUE(result->IsShown());
}

TEST_F(PuzzleUITest, AnOpenPopupTakesTheBackKey)
{
    auto* pause = game.Find<Modules::Puzzle::PopupPause>("Puzzle");
    ASSERT_NE(pause, nullptr);
    pause->Show();
    game.engine.GetInput().BackKey();
    game.engine.RunFrames(60);
    EXPECT_FALSE(pause->IsShown()) << "the popup closed";
    auto* puzzle = game.Find<PuzzleModule>("Puzzle");
    ASSERT_NE(puzzle, nullptr);
    // Without a popup the same key leaves for the menu, as the next test shows, so a running
    // puzzle proves that the popup kept the key to itself.
    EXPECT_EQ(puzzle->State(), Modules::ModuleState::Running) << "the puzzle goes on";
}

TEST_F(PuzzleUITest, TheBackKeyOnTheBoardGoesHome)
{
    game.engine.GetInput().BackKey();
    ASSERT_NE(game.RunUntilRunning<MenuModule>("Menu"), nullptr);
    EXPECT_EQ(game.Lines("RequestCampaign: mainMenu. Result: ").size(), 1u);
}
