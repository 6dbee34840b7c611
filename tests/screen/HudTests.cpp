/*
 * Checks how the display answers the game: the score label counting up, the pause popup opening on
 * a click or on lost focus, and the campaign request that may follow a merge. The request tests
 * play no move on the screen. They take a queue of steps from a separate game in Queues and raise
 * it through the board's OnVisualizationFinished, so the kind of move can be varied apart from the
 * board on display. Tests with a table build a new PuzzleRun for each row, so that no popup, block
 * or request is carried over.
 */
#include "HudTestSupport.h"

#include "platform/log/Log.h"
#include "rules/ImproveCellStep.h"
#include "shell/TextSmoothCounter.h"
#include "utilities/NumberExtensions.h"

using namespace HudTest;
using Korvane::Orlath::Tutorial::TutorialID;
using Korvane::Puzzles::Numbers::NumbersStepKind;

namespace
{
    // Any other popup of the puzzle, such as the result.
    struct OtherPopup : Korvane::Orlath::Modules::Puzzle::PopupBase
    {
    };

    // One run of the puzzle, for tables whose rows each need a fresh scene.
    struct PuzzleRun : HudFixture
    {
        void TestBody() override {}
    };

    struct Hud : HudFixture
    {
        Korvane::Utilities::TextSmoothCounter& Score() { return *hud.ScoreLabel; }
        std::string ScoreText() { return Score().Object().GetComponent<Platform::Text>()->text(); }
    };
}

TEST_F(Hud, TheScoreCountsUpSmoothlyToTheBoardsScore)
{
    StartWith({});
    // Lets the opening finish, so the count starts from a label at rest that agrees with the
    // board.
    engine.RunFrames(70);
    const std::uint64_t before = Score().VisualValue();
    EXPECT_EQ(before, Board().BoardScore());
    // The tap is sent by hand with a single frame after it, so the recording below begins while
    // the board is still playing.
    const auto at = ScreenPoint(GroupedCell());
    engine.GetInput().PointerDown(at);
    engine.GetInput().PointerUp(at);
    engine.RunFrame();
    ASSERT_TRUE(Board().Visualizing());
    std::vector<std::uint64_t> shown;
    // The condition also serves as the recorder: it notes the label's value each time it is asked.
    // It ends only when the board has finished and the label has caught up, within 1280 frames.
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            shown.push_back(Score().VisualValue());
            return !Board().Visualizing() && Score().VisualValue() == Board().BoardScore();
        },
        64 * 20));
    const std::uint64_t target = Board().BoardScore();
    ASSERT_GT(target, before);
    EXPECT_EQ(Score().TargetValue(), target);
    // The start and end values do not count. Going from 0 to 12, the values 0, 5, 9, 11, 12 are
    // just enough, while a label that jumps straight to 12 fails.
    EXPECT_GE(std::count_if(shown.begin(), shown.end(), [&](std::uint64_t v) { return v > before && v < target; }), 3)
        << "the label passes through the numbers between";
    // Equal neighbours are allowed, so the label may rest on a value but must never run backwards.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(ScoreText(), Korvane::Utilities::NumberExtensions::ToBigNumberString(
                               target, Korvane::Utilities::NumberExtensions::ThinSpace));
}

TEST_F(Hud, ThePauseButtonClicksAndOpensThePause)
{
    StartWith({});
    Click(hud.PauseButton->Object());
    EXPECT_EQ(services.Count(SoundType::ButtonClick), 1);
    EXPECT_EQ(std::count(services.Haptics.begin(), services.Haptics.end(), HapticTypes::LightImpact), 1);
    EXPECT_TRUE(pause->IsShown());
}

TEST(HudFocus, LosingFocusPausesUnlessAPopupIsAlreadyOpen)
{
    struct Case
    {
        const char* Name;
        bool OtherPopupOpen;
        bool PauseOpen;
        bool PauseShown;
    };
    // The last column is the state after the event, so the third row expects the pause to be shown
    // although it was open before. The log line checked below tells that row from the first.
    const Case cases[] = {
        {"nothing open", false, false, true},
        {"the result popup open", true, false, false},
        {"the pause already open", false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        PuzzleRun f;
        f.StartWith({});
        // The popup is in the scene for each row but shown only where the row asks for it, so the
        // other rows also check that a closed popup does not hold the pause back.
        auto& other = Platform::Ui::CreateElement(*f.popups, "Popup Other", Platform::RectLayout::Stretch(), false)
                          .AddComponent<OtherPopup>();
        if (c.OtherPopupOpen)
            other.Show();
        if (c.PauseOpen)
            f.pause->Show();
        Platform::LogCapture log;
        // Raises the app's event directly, so no window has to lose focus for the test.
        f.app->OnApplicationFocusLost.Raise();
        EXPECT_EQ(f.pause->IsShown(), c.PauseShown);
        EXPECT_TRUE(log.Contains(std::string("ApplicationFocusLostHandler: ") +
                                 (c.OtherPopupOpen || c.PauseOpen ? "True" : "False")));
    }
}

namespace
{
    // Queues of every kind from a game of their own on a hand-built board.
    struct Queues
    {
        // One config serves the games made here. On sets the size and the magnet schemas anew on
        // each call, so a merge with magnets leaves no schema behind for the next queue.
        std::shared_ptr<RulesTest::TestConfig> config = std::make_shared<RulesTest::TestConfig>();

        std::unique_ptr<NumbersGame> On(std::vector<std::string> rows, bool magnets)
        {
            NumbersState board = RulesTest::Board(rows);
            config->columns = static_cast<std::int16_t>(board.Columns());
            config->rows = static_cast<std::int16_t>(board.Rows());
            config->magnetSchemas.clear();
            // The only schema is three cells side by side, the same shape as the group in Rows.
            if (magnets)
                config->magnetSchemas = {RulesTest::Schema({{0, 0}, {1, 0}, {2, 0}})};
            // The highest level in Rows is 4, so that is the highest created so far, and the
            // possible range reaches one above it.
            board.SetMaxCreatedId(4);
            board.SetMinPossibleId(1);
            board.SetMaxPossibleId(5);
            auto game = std::make_unique<NumbersGame>(config, 3);
            game->InitializeGame(RulesTest::Shared(board));
            return game;
        }

        // Looks at each improving step and asks whether the improved cell is a magnet in the state
        // that the step leaves behind. The kind is tested first, since only such a step may be
        // read as an ImproveCellStep.
        static bool MadeMagnet(const NumbersSteps& steps)
        {
            for (const auto& step : steps)
                if (step->Kind() == NumbersStepKind::ImproveCell &&
                    (*step->Final())[step->As<Korvane::Puzzles::Numbers::ImproveCellStep>().Cell()].IsMagnet())
                    return true;
            return false;
        }

        // The last string is row y 0. So (0, 0) lies in the group of three 2s, and (3, 1) is the
        // magnet 4m at the end of the middle string. One board thus offers every kind of move
        // below.
        const std::vector<std::string> Rows = {"1 3 1 3", "3 1 3 4m", "2g1 2g1 2g1 1"};

        NumbersSteps Merge() { return On(Rows, false)->ShrinkGroup({0, 0}); }
        // The same tap on the same board as Merge; only the schema differs.
        NumbersSteps MagnetMerge() { return On(Rows, true)->ShrinkGroup({0, 0}); }
        NumbersSteps Bomb() { return On(Rows, false)->ExplodeCell({1, 1}); }
        NumbersSteps Switch() { return On(Rows, false)->SwitchCells({0, 2}, {1, 2}); }
        NumbersSteps Shuffle() { return On(Rows, false)->ShuffleGrid(false); }
        NumbersSteps Magnet() { return *On(Rows, false)->ActivateMagnet({3, 1}, 1); }
        NumbersSteps Undo()
        {
            // The game is kept in a local because the undo must go to the game that made the
            // merge. Another call of On would start one with nothing to take back.
            auto game = On(Rows, false);
            game->ShrinkGroup({0, 0});
            return *game->UndoGrid();
        }
    };
}

TEST(HudAdTimer, AnInterstitialIsAskedForOnlyAfterAPlainMergeWithTheGameGoingOnTheTutorialsPassedAndTheNetworkUp)
{
    Queues queues;
    // Checks the table's own premise: if the two merges did not differ in the magnet, the row for
    // a merge that made one would prove nothing.
    ASSERT_FALSE(Queues::MadeMagnet(queues.Merge()));
    ASSERT_TRUE(Queues::MadeMagnet(queues.MagnetMerge()));
    struct Case
    {
        const char* Name;
        NumbersSteps (Queues::*Queue)();
        bool MovesLeft;
        bool TutorialPassed;
        bool NetworkUp;
        bool Asks;
    };
    // Each later row differs from the first in one thing only, either a flag or the kind of queue,
    // so a failing row names the condition that broke.
    const Case cases[] = {
        {"a plain merge", &Queues::Merge, true, true, true, true},
        {"no move left", &Queues::Merge, false, true, true, false},
        {"the tutorial not passed", &Queues::Merge, true, false, true, false},
        {"the network down", &Queues::Merge, true, true, false, false},
        {"a merge that made a magnet", &Queues::MagnetMerge, true, true, true, false},
        {"a bomb", &Queues::Bomb, true, true, true, false},
        {"a switch", &Queues::Switch, true, true, true, false},
        {"a shuffle", &Queues::Shuffle, true, true, true, false},
        {"a magnet fired", &Queues::Magnet, true, true, true, false},
        {"an undo", &Queues::Undo, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        PuzzleRun f;
        // A held request stays open until Answer, which leaves time to see that input is blocked.
        f.quorvex.Held = {"adTimer"};
        // Build is called directly and not through StartWith, because the row picks the opening
        // state and the tutorials have to be set before the game starts.
        f.Build(7, [&](Platform::DiContainer& container) { f.BindHud(container); });
        // Names the tutorials that the invoker requires, not ones already passed. Whether they are
        // passed is read from the profile, which the next step fills only for some rows.
        f.hud.AdInvoker->SetPassed({TutorialID::ShrinkGroup});
        if (c.TutorialPassed)
            f.profile.SetTutorialPassed(TutorialID::ShrinkGroup);
        // A board of alternating levels has no group and no magnet: no move.
        std::vector<std::string> checkered;
        for (int y = 0; y < 7; ++y)
            checkered.push_back(y % 2 == 0 ? "1 2 1 2 1" : "2 1 2 1 2");
        auto stuck = RulesTest::Board(checkered);
        stuck.SetMaxCreatedId(2);
        stuck.SetMinPossibleId(1);
        stuck.SetMaxPossibleId(3);
        f.Play(f.game->InitializeGame(c.MovesLeft ? nullptr : RulesTest::Shared(stuck)));
        // Stops a row whose board is not in the intended state, as it could otherwise get the
        // expected answer for another reason.
        ASSERT_EQ(f.game->State()->HasMoves(), c.MovesLeft);
        f.reachability.Up = c.NetworkUp;
        // Drops whatever was asked for during the opening, so the count covers only the event
        // raised next.
        f.quorvex.Requests.clear();
        // The steps come from the game in Queues, but whether a move is left depends on the game
        // on display.
        f.Board().OnVisualizationFinished.Raise((queues.*c.Queue)());
        EXPECT_EQ(f.quorvex.Count("adTimer"), c.Asks ? 1 : 0);
        EXPECT_EQ(f.objects.Controller->Blocked(), c.Asks) << "input waits for the campaign";
        if (c.Asks)
        {
            f.quorvex.Answer("adTimer");
            EXPECT_FALSE(f.objects.Controller->Blocked());
        }
    }
}

TEST_F(Hud, TheAdTriggerReleasesOnlyItsOwnHoldOnInputWhateverTheRequestEndsWith)
{
    quorvex.Held = {"adTimer"};
    StartWith({});
    // Holds input for a second reason before the ad does. Blocked stays true while either reason
    // holds, so the answer to the request must clear its own and leave this one.
    objects.Controller->SetBlocked(BlockReason::Tutorial, true);
    Board().OnVisualizationFinished.Raise(Queues().Merge());
    ASSERT_EQ(quorvex.Count("adTimer"), 1);
    EXPECT_TRUE(objects.Controller->IsBlockedBy(BlockReason::InGameAd));
    quorvex.Answer("adTimer");
    EXPECT_FALSE(objects.Controller->IsBlockedBy(BlockReason::InGameAd));
    EXPECT_TRUE(objects.Controller->Blocked()) << "the tutorial still holds it";

    // With the tutorial's hold gone, Blocked depends on the ad alone, so the failure below shows
    // whether that hold is released.
    objects.Controller->SetBlocked(BlockReason::Tutorial, false);
    Platform::LogCapture log;
    Board().OnVisualizationFinished.Raise(Queues().Merge());
    // The request now ends with an error. It must end up in the log, and the hold has to be
    // released on this path as well, or the player could make no further move.
    quorvex.Fail("adTimer");
    EXPECT_FALSE(objects.Controller->Blocked()) << "a failed request gives the input back";
    EXPECT_TRUE(log.Contains("the campaign SDK broke"));
}
