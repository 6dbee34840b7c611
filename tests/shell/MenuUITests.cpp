/*
 * Boots the game up to a running menu, then checks what the menu displays and how it reacts to
 * Play and to the back key. The MenuGame constructor does the shared work in a fixed order:
 * register scenes, start, wait for the profile, plant the saved state, and only then let the menu
 * come up. The tests read the result through the module and UI pointers it leaves behind, or look
 * up widgets by child name.
 */
#include "StartUpSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/Input.h"
#include "rules/NumbersGame.h"
#include "rules/NumbersState.h"
#include "services/ConfigService.h"
#include "services/LevelConfig.h"
#include "services/ProfileService.h"
#include "shell/MenuScene.h"
#include "shell/MenuUI.h"
#include "shell/PopupSettings.h"

#include <memory>

using namespace StartUpTest;
using namespace Korvane::Orlath;
using Korvane::Orlath::Modules::Menu::MenuModule;
using Korvane::Orlath::Modules::Menu::MenuUI;
using Korvane::Puzzles::Numbers::NumbersGame;
using Korvane::Puzzles::Numbers::NumbersState;

namespace
{
    // What the profile holds as the saved game when the menu opens. Of these, only Playable is
    // expected to turn the Play label into "Continue".
    enum class Saved
    {
        None,
        Playable,
        OtherSize,
        NoMoves,
    };

    // The game up to its menu, with the saved game given before the menu shows.
    struct MenuGame : Game
    {
        explicit MenuGame(Saved saved = Saved::None, std::uint64_t bestScore = 0)
        {
            engine.GetScenes().Register("Menu", &Modules::Menu::BuildMenuScene);
            // Gives the menu a next scene to lead to without building the real puzzle.
            engine.GetScenes().Register("Puzzle", [](Platform::Scene& scene) {
                scene.CreateObject("PuzzleModule").AddComponent<PuzzleStandIn>();
            });
            Start();
            auto* profile = Find<ProfileService>("Starter");
            // The profile is changed further down, so its load has to be over by then.
            engine.RunUntil([&] { return profile->IsLoaded(); }, 600);
            auto level = Find<ConfigService>("Starter")->Config().Levels().front();
            std::shared_ptr<const NumbersState> state;
            switch (saved)
            {
            case Saved::None:
                break;
            case Saved::Playable:
                state = NewBoard(level);
                break;
            case Saved::OtherSize:
            {
                // A copy is changed, so the configuration's own level keeps its size. With one row
                // more than that level, the saved board no longer matches what the game would now
                // play.
                auto taller = std::make_shared<Configs::LevelConfig>(*level);
                taller->SetRows(static_cast<std::int16_t>(level->Rows() + 1));
                state = NewBoard(taller);
                break;
            }
            case Saved::NoMoves:
                // Built straight from the level, skipping the InitializeGame step that NewBoard
                // performs; the tests expect it to count as a game without a move.
                state = std::make_shared<NumbersState>(*level);
                break;
            }
            if (bestScore > 0)
            {
                // NewBoard hands out a pointer to const, so the score is set on a copy.
                auto scored = std::make_shared<NumbersState>(*NewBoard(level));
                scored->SetScore(bestScore);
                profile->Current().UpdatePuzzleSate(scored, std::nullopt);
            }
            // Runs after the scored state on purpose: it replaces the saved game but is expected
            // to leave the best score standing. With Saved::None and 1234567, the profile ends
            // with a null state while the menu still shows that score.
            profile->Current().UpdatePuzzleSate(state, std::nullopt);
            menu = RunUntilRunning<MenuModule>("Menu");
            ui = Find<MenuUI>("Menu");
        }

        // The game object is local, but the state is held by shared pointer and so outlives it.
        static std::shared_ptr<const NumbersState> NewBoard(
            std::shared_ptr<const Korvane::Puzzles::Numbers::INumbersConfig> level)
        {
            NumbersGame game(std::move(level), 3);
            game.InitializeGame(nullptr);
            return game.State();
        }

        // Relies on the named children sitting under the second root object of the menu scene; a
        // different root order breaks this lookup and the one in Label. The menu scene has to be
        // loaded.
        Platform::Button& Button(const char* name)
        {
            return *engine.GetScenes()
                        .GetSceneByName("Menu")
                        ->RootObjects()[1]
                        ->FindChild(name)
                        ->GetComponent<Platform::Button>();
        }
        // Searches from the named child downwards for its text, so one helper serves both the Play
        // button and the BestScore display.
        std::string Label(const char* name)
        {
            return engine.GetScenes()
                .GetSceneByName("Menu")
                ->RootObjects()[1]
                ->FindChild(name)
                ->GetComponentInChildren<Platform::Text>(true)
                ->text();
        }

        MenuModule* menu = nullptr;
        MenuUI* ui = nullptr;
    };
}

TEST(MenuUITest, ThePlayButtonOffersToContinueOnlyAGameThatCanGoOn)
{
    struct Case
    {
        const char* name;
        Saved saved;
        const char* label;
    };
    const Case cases[] = {
        {"no saved game", Saved::None, "Play"},
        {"a game to continue", Saved::Playable, "Continue"},
        {"a game of another board size", Saved::OtherSize, "Play"},
        {"a game without a move", Saved::NoMoves, "Play"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MenuGame game(c.saved);
        ASSERT_NE(game.menu, nullptr);
        EXPECT_EQ(game.Label("Play"), c.label);
    }
}

TEST(MenuUITest, ShowsTheBestScoreInGroupsOfThree)
{
    MenuGame game(Saved::None, 1234567);
    ASSERT_NE(game.menu, nullptr);
    // The separator is U+2009, a thin space, so an ordinary space would fail here. The escape
    // takes exactly four hex digits, which keeps the following 234 as text.
    EXPECT_EQ(game.Label("BestScore"), "1\u2009234\u2009567");
}

TEST(MenuUITest, PlayTakesOnePressAndLeadsToThePuzzle)
{
    MenuGame game;
    ASSERT_NE(game.menu, nullptr);
    game.ui->PlayPuzzle();
    // No frame has run since PlayPuzzle, so the button must be disabled within the call itself.
    EXPECT_FALSE(game.Button("Play").Interactable()) << "a second press cannot finish the menu again";
    ASSERT_NE(game.RunUntilRunning<PuzzleStandIn>("Puzzle"), nullptr);
}

TEST(MenuUITest, TheBackKeySendsTheAppAwayUnlessAPopupIsOpen)
{
    MenuGame game;
    ASSERT_NE(game.menu, nullptr);
    auto& app = game.engine.GetApplication();

    game.ui->ShowSettings();
    auto* settings = game.Find<Modules::Puzzle::PopupSettings>("Menu");
    ASSERT_TRUE(settings->IsShown());
    game.engine.GetInput().BackKey();
    // Leaves the popup time to close before it is checked; the app must not have moved back in any
    // of these frames.
    game.engine.RunFrames(60);
    EXPECT_EQ(app.MovedToBackCount(), 0) << "the popup takes the key";
    EXPECT_FALSE(settings->IsShown());

    // The same key again, now with no popup to take it, so the count goes from 0 to 1.
    game.engine.GetInput().BackKey();
    game.engine.RunFrame();
    EXPECT_EQ(app.MovedToBackCount(), 1);
    EXPECT_EQ(game.Find<MenuModule>("Menu")->State(), Modules::ModuleState::Running) << "the app keeps running";
}
