/*
 * Tests PopupMistake, which offers a retry after a failure and polls for a condition until it
 * holds or the retry timeout is over. A test sets the network and the ad, calls Build with a retry
 * action and perhaps a success action, clicks Retry, and lets game time pass. The popup then
 * either hides and runs the success action, or brings its retry button back and waits to be
 * closed. The answer is Success, Failed after a retry that did not succeed, or Cancel when no
 * retry was made.
 */
#include "OfferPopupSupport.h"

#include "shell/OfferPopupViews.h"
#include "shell/PopupMistake.h"

using namespace Platform;
using namespace ShellTest;
using Korvane::Orlath::Modules::Puzzle::PopupMistake;
using Korvane::Orlath::Modules::Puzzle::PopupTripleOfferResult;
namespace OfferPopupViews = Korvane::Orlath::UI::OfferPopupViews;
using Action = PopupMistake::RetryAction;
using Result = PopupMistake::Result;

namespace
{
    struct Mistake : ::testing::Test
    {
        OfferWorld world;
        // A pointer and not a reference, because the popup is built in SetUp, after the world has
        // started.
        PopupMistake* popup = nullptr;
        int actionRuns = 0;
        bool shownWhenActionRan = false;

        void SetUp() override
        {
            world.Start();
            // The times in the tests are chosen around these 5 s: conditions that arrive after 2.5
            // s or 3 s are in time, and one after 6 s is too late.
            world.Marketing().RetryTimeout = 5.0f;
            popup = &OfferPopupViews::BuildPopupMistake(world.canvas);
            popup->Construct(world.network, world.config, world.ads);
        }

        PopupMistake::SuccessAction CountingAction()
        {
            return [this] {
                ++actionRuns;
                // Notes whether the popup was still visible when the action ran, which lets a test
                // check that the hide comes first.
                shownWhenActionRan = popup->IsShown();
                return FromResult(PopupTripleOfferResult::Bought);
            };
        }

        bool RetryShown() { return Find(*popup, "Retry").ActiveSelf(); }
        bool LoaderShown() { return Find(*popup, "Loader").ActiveSelf(); }
        void ClickRetry() { FindButton(*popup, "Retry").onClick().Invoke(); }
        void Close() { popup->CloseButton()->onClick().Invoke(); }
        Result Closed(const Task<Result>& answer)
        {
            Close();
            return world.Await(answer, 60);
        }
    };
}

TEST_F(Mistake, EachRetryActionSucceedsWhenItsConditionHoldsInTimeAndOtherwiseBringsTheRetryButtonBack)
{
    struct Case
    {
        const char* name;
        Action action;
        bool networkUp;
        bool rewarded;     // the ad service has a rewarded ad
        bool loaded;       // ... and it is loaded
        double readyAfter; // seconds after the click the missing part comes, or never (< 0)
        bool succeeds;
    };
    // The parts a retry action does not need are varied too: a loaded ad does not help the
    // connection check, and a network that is up does not help when the ad is missing.
    const Case cases[] = {
        {"connection up", Action::CheckConnection, true, false, false, -1, true},
        {"connection comes back in time", Action::CheckConnection, false, false, false, 2.5, true},
        {"connection comes back too late", Action::CheckConnection, false, false, false, 6, false},
        {"connection stays down", Action::CheckConnection, false, true, true, -1, false},
        {"ad loaded, network up", Action::CheckRewardAd, true, true, true, -1, true},
        {"ad loads in time", Action::CheckRewardAd, true, true, false, 3, true},
        {"ad loaded, network down", Action::CheckRewardAd, false, true, true, -1, false},
        {"ad never loads", Action::CheckRewardAd, true, true, false, -1, false},
        {"ads without units", Action::CheckRewardAd, true, false, false, -1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        world.SetNetwork(c.networkUp);
        // The world and the popup are shared by all cases, so the ad of the previous case is
        // removed before this one may add its own.
        world.ads.RemoveRewarded();
        ScriptedRewardedAd* rewarded = c.rewarded ? &world.ads.AddRewarded() : nullptr;
        if (rewarded != nullptr)
            rewarded->Loaded = c.loaded;
        actionRuns = 0;

        auto answer = popup->Build(c.action, CountingAction());
        world.Frames(20);
        ClickRetry();
        // A condition that holds at the click closes the popup at once.
        const bool atOnce = c.succeeds && c.readyAfter < 0;
        // After an immediate success the popup is back in its starting look, with the retry button
        // on and the loader off. While it polls, the two are swapped.
        EXPECT_EQ(RetryShown(), atOnce);
        EXPECT_EQ(LoaderShown(), !atOnce);
        if (rewarded != nullptr)
        {
            // A click asks for one load when the ad is checked, even if an ad is loaded already,
            // and for none when the connection is checked.
            EXPECT_EQ(rewarded->Loads, c.action == Action::CheckRewardAd ? 1 : 0);
        }

        if (c.readyAfter >= 0)
        {
            world.Seconds(c.readyAfter);
            if (!c.networkUp)
                world.device.Up = true;
            if (rewarded != nullptr)
                rewarded->Loaded = true;
        }
        // Longer than the 5 s timeout, so a retry that did not succeed has surely given up by now.
        world.Seconds(6);
        if (c.succeeds)
        {
            ASSERT_TRUE(answer.IsCompleted());
            EXPECT_EQ(answer.Result(), Result::Success);
            EXPECT_FALSE(popup->IsShown());
            EXPECT_EQ(actionRuns, 1);
            EXPECT_FALSE(shownWhenActionRan) << "the action starts after the hide";
        }
        else
        {
            EXPECT_FALSE(answer.IsCompleted());
            EXPECT_TRUE(popup->IsShown());
            EXPECT_TRUE(RetryShown());
            EXPECT_FALSE(LoaderShown());
            EXPECT_EQ(Closed(answer), Result::Failed);
            EXPECT_EQ(actionRuns, 0);
        }
        // Extra frames give a second run of the action, or a popup that shows itself again, time
        // to appear.
        world.Frames(30);
        EXPECT_FALSE(popup->IsShown());
        EXPECT_EQ(actionRuns, c.succeeds ? 1 : 0) << "the action runs once";
    }
}

TEST_F(Mistake, ClosingAnswersCancelWithoutARetryAndFailedAfterOne)
{
    world.SetNetwork(false);
    auto untried = popup->Build(Action::CheckConnection);
    world.Frames(20);
    EXPECT_EQ(Closed(untried), Result::Cancel);

    auto tried = popup->Build(Action::CheckConnection);
    world.Frames(20);
    ClickRetry();
    // Ten frames are about 0.16 s, so the popup is closed while it is still polling. That already
    // counts as a failed try.
    world.Frames(10);
    EXPECT_EQ(Closed(tried), Result::Failed);
    EXPECT_TRUE(RetryShown()) << "a later show starts with its retry button";
    EXPECT_FALSE(LoaderShown());
}

TEST_F(Mistake, ABuildWithoutASuccessActionRunsNoneLeftByAnEarlierBuild)
{
    world.SetNetwork(false);
    auto first = popup->Build(Action::CheckConnection, CountingAction());
    world.Frames(20);
    // Closed without a retry, so the first success action is left unused. The second build must
    // not pick it up when its own retry succeeds.
    EXPECT_EQ(Closed(first), Result::Cancel);

    world.SetNetwork(true);
    auto second = popup->Build(Action::CheckConnection);
    world.Frames(20);
    ClickRetry();
    EXPECT_EQ(world.Await(second, 60), Result::Success);
    world.Frames(10);
    EXPECT_EQ(actionRuns, 0);
}

TEST_F(Mistake, ClosedWhilePollingNothingHappensLaterEvenAfterANewShow)
{
    world.SetNetwork(false);
    auto first = popup->Build(Action::CheckConnection, CountingAction());
    world.Frames(20);
    ClickRetry();
    // One second into the 5 s of polling, so a poll that outlived the close would still have time
    // to see the network return.
    world.Seconds(1);
    EXPECT_EQ(Closed(first), Result::Failed);

    // The network comes back within the first poll's time, while the popup shows again.
    world.device.Up = true;
    // The new build waits for an ad that does not exist and is not retried. If it closed or ran
    // the action, that could only come from the old poll.
    auto second = popup->Build(Action::CheckRewardAd);
    world.Seconds(6);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(actionRuns, 0);
    EXPECT_EQ(Closed(second), Result::Cancel);
    EXPECT_EQ(actionRuns, 0);
}

TEST_F(Mistake, OneClickStartsOneRetryHoweverOftenThePopupWasBuilt)
{
    world.SetNetwork(true);
    ScriptedRewardedAd& rewarded = world.ads.AddRewarded();
    auto answer = popup->Build(Action::CheckRewardAd);
    // Built a second time while still shown. If each build added its own click listener, the
    // single click below would ask for two loads.
    popup->Build(Action::CheckRewardAd);
    world.Frames(20);
    ClickRetry();
    EXPECT_EQ(rewarded.Loads, 1);
    world.Seconds(6);
    EXPECT_EQ(Closed(answer), Result::Failed);

    auto again = popup->Build(Action::CheckRewardAd);
    world.Frames(20);
    ClickRetry();
    // The count goes on from the first click, so 2 means that this click added exactly one load
    // after three builds.
    EXPECT_EQ(rewarded.Loads, 2);
    EXPECT_EQ(Closed(again), Result::Failed);
}

TEST_F(Mistake, ARetryTimeoutOfZeroOrLessBringsTheRetryButtonBackAtOnce)
{
    // The network is up and the condition would hold at once, so the failure below comes from the
    // timeout alone.
    world.SetNetwork(true);
    for (float timeout : {0.0f, -1.0f})
    {
        SCOPED_TRACE(timeout);
        world.Marketing().RetryTimeout = timeout;
        auto answer = popup->Build(Action::CheckConnection, CountingAction());
        world.Frames(20);
        ClickRetry();
        // No frame has run since the click, so the popup must give up inside the click itself and
        // not at a later poll.
        EXPECT_TRUE(RetryShown());
        EXPECT_FALSE(LoaderShown());
        EXPECT_EQ(Closed(answer), Result::Failed);
        EXPECT_EQ(actionRuns, 0);
    }
}

TEST_F(Mistake, TheNoInternetTextIsSetForTheConnectionAndForTheAdOnlyWithoutASuccessAction)
{
    struct Case
    {
        Action action;
        bool withAction;
        bool noInternet;
    };
    const Case cases[] = {
        {Action::CheckConnection, true, true},
        {Action::CheckConnection, false, true},
        {Action::CheckRewardAd, true, false},
        {Action::CheckRewardAd, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.action) << " " << c.withAction);
        // Written again for each case, because an earlier one may have left "No net" in the field.
        // If the text survives Build, the popup did not touch it.
        Find(*popup, "Error").GetComponent<Text>()->SetText("scene text");
        auto answer = c.withAction ? popup->Build(c.action, CountingAction()) : popup->Build(c.action);
        EXPECT_EQ(TextOf(*popup, "Error"), c.noInternet ? "No net" : "scene text");
        world.Frames(20);
        // Closing ends the pending answer, so that the next case starts from a hidden popup and
        // gets an answer of its own.
        Closed(answer);
    }
}

TEST_F(Mistake, ARetryWithoutAnActionFailsWithAnErrorAndKeepsTheLoaderUntilClosed)
{
    world.SetNetwork(true);
    auto answer = popup->Build(Action::None);
    world.Frames(20);
    ClickRetry();
    // Longer than the timeout, so the loader staying on shows that this failure does not go
    // through the usual return to the retry button.
    world.Seconds(6);
    EXPECT_TRUE(world.root.log.Contains(LogType::Exception, PopupMistake::NoRetryActionMessage));
    EXPECT_TRUE(LoaderShown());
    EXPECT_FALSE(RetryShown());
    EXPECT_EQ(Closed(answer), Result::Failed);
    // Closing resets the look, so the loader does not stay on for the next show.
    EXPECT_FALSE(LoaderShown());
}
