/*
 * Checks the timed booster offers of the puzzle screen: when each one appears, what a tap leads to
 * and how it ends. The fixture adds a scripted ad service and the retry popup to the HUD fixture,
 * and the tests read the outcome from the button's child objects, the recorded analytics events
 * and the campaign requests. Waits are counted in engine frames, 64 to the second; a test sets the
 * waits first, then starts a game and runs frames until the offer shows. Tests that play several
 * cases on a whole game build a new fixture for each, so no boosters or events carry over. The
 * last test sets up the button alone, without a board.
 */
#include "HudTestSupport.h"

#include "platform/log/Log.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/Sprite.h"
#include "screen/QteButton.h"
#include "screen/QteInvoker.h"
#include "monetisation/AdService.h"
#include "monetisation/RewardedAd.h"
#include "services/ConfigService.h"
#include "services/MarketingConfig.h"
#include "shell/OfferPopupViews.h"
#include "shell/PopupMistake.h"

using namespace HudTest;
using Korvane::Orlath::Modules::Puzzle::BlockReason;
using Korvane::Orlath::Modules::Puzzle::PopupMistake;

namespace
{
    // A rewarded ad that is loaded when the test says so.
    struct ScriptedRewarded : Korvane::Orlath::Ad::RewardedAd
    {
        // HasAd reads this flag at each call, so a test can let an ad arrive in the middle of a
        // run.
        bool Loaded = false;
        bool HasAd() const override { return Loaded; }
    };

    // The base class holds its ad in _rewardedAd; filling that slot in the constructor puts the
    // scripted ad in place before the service is bound.
    struct ScriptedAds : Korvane::Orlath::Ad::AdService
    {
        ScriptedAds() { _rewardedAd = std::make_unique<ScriptedRewarded>(); }
        // The cast is unchecked: it relies on the constructor having put a ScriptedRewarded in the
        // slot and on nothing replacing it later.
        ScriptedRewarded& Rewarded() { return static_cast<ScriptedRewarded&>(*_rewardedAd); }
    };

    // The puzzle with its display; the quick-time offers run on the game's own frames.
    struct QteOffers : HudFixture
    {
        // A reference into gameConfig, so writing to it changes the fixture's configuration itself
        // and not a copy.
        Korvane::Orlath::Configs::MarketingConfig& marketing = gameConfig.Marketing();
        // Clock time from which the wait for the first offer is measured.
        double start = 0;

        // The app's ad and configuration services, kept aside where no hook of theirs runs.
        ScriptedAds* ads = nullptr;
        // Null until Extend has run, so a test can use it only once a game has been started.
        PopupMistake* retry = nullptr;

        // Runs while the scene is being built, before its components are injected, so all bindings
        // made here are ready for them. The app services live in a scene of their own, because the
        // teardown test unloads the puzzle scene and they have to outlast it. Their object is
        // switched off before the components are added; the other way round, their hooks could run
        // on an active object.
        void Extend(Platform::DiContainer& c) override
        {
            BindHud(c);
            engine.GetScenes().Register("App", [](Platform::Scene&) {});
            Platform::SceneObject& app = engine.GetScenes().LoadScene("App").CreateObject("App Services");
            app.SetActive(false);
            ads = &app.AddComponent<ScriptedAds>();
            root.Bind<Korvane::Orlath::Ad::AdService>(*ads);
            root.Bind<Korvane::Orlath::ConfigService>(app.AddComponent<Korvane::Orlath::ConfigService>());
            retry = &Korvane::Orlath::UI::OfferPopupViews::BuildPopupMistake(*popups);
            c.Bind<PopupMistake>(*retry);
        }
        // Called after the initializers and before the opening replay, so the replay's frames
        // count as part of the first wait.
        void Started() override { start = Now(); }

        // A frozen cell in each of the top row's right corners, three ones to merge at the bottom.
        void StartFrozen()
        {
            // Threes and fours alternate along rows and columns, the frozen -3 and -4 included, so
            // the three ones are the only equal cells that touch side to side.
            StartOn({{4, 3, 4, -3, -4}, {3, 4, 3, 4, 3}, {4, 3, 4, 3, 4}, {1, 1, 1, 4, 3}});
            ASSERT_TRUE(State().HasFrozenCells());
        }

        // A new game whose requests of the campaign stay open until the test answers them.
        void StartHolding(const char* campaign)
        {
            // Replaces the whole list of held campaigns, so this one alone is left for the test to
            // answer.
            quorvex.Held = {campaign};
            Start(7);
        }

        // Short waits, for what comes after the schedule.
        void Quick(int timeout = 1, int show = 3)
        {
            // Both values are in seconds. Call this before starting the game, since the first wait
            // already runs from the build.
            marketing.QteTimeout = timeout;
            marketing.QteShowTimeSeconds = show;
        }

        double Now() { return engine.GetClock().Time(); }
        Platform::SceneObject& Offer() { return hud.Qte->Object(); }
        bool Shown() { return Offer().ActiveSelf(); }
        // The button must have a child of that name, as the result of the search is dereferenced.
        Platform::SceneObject& Piece(const char* name) { return *Offer().FindChild(name); }
        float Fill() { return Piece("Progress").GetComponent<Platform::Image>()->FillAmount(); }
        std::string Icon()
        {
            // An image without a sprite gives an empty name, so a missing picture can be compared
            // like any other.
            const auto& sprite = Piece("Icon").GetComponent<Platform::Image>()->sprite();
            return sprite ? sprite->name() : "";
        }
        std::string CountText() { return Piece("Count").GetComponent<Platform::Text>()->text(); }
        bool Pressed()
        {
            // Reads the animator's parameter, which is what the button asked for, and not how far
            // the animation has got.
            return Offer().GetComponent<Platform::Animator>()->GetBool(Platform::Animator::StringToHash("Pressed"));
        }

        bool RunUntil(const std::function<bool()>& done, double seconds)
        {
            // Turns seconds into a frame limit. The two extra frames make up for the cast rounding
            // down and for a change that lands just on the limit: 6 seconds give 386 frames.
            return engine.RunUntil(done, static_cast<int>(seconds * 64) + 2);
        }
        bool WaitShown(double seconds)
        {
            return RunUntil([&] { return Shown(); }, seconds);
        }
        bool WaitHidden(double seconds)
        {
            return RunUntil([&] { return !Shown(); }, seconds);
        }

        // Once it has popped up.
        void TapOffer()
        {
            // Half a second for the pop-up animation. It comes off the countdown too, so the show
            // time must be longer than this or the offer ends before the tap.
            engine.RunFrames(32);
            Click(Offer());
        }

        // The offers' events and the boosters they granted, in order: name and parameter values.
        std::vector<std::string> OfferEvents() const
        {
            // Events of other names are dropped, so the rest of the game can log freely. A kept
            // event becomes its name followed by its parameter values, such as "QTE_Showed
            // Switch".
            std::vector<std::string> events;
            for (const auto& event : services.EventObjects)
            {
                const std::string& name = event->Name();
                if (name != "QTE_Showed" && name != "QTE_Tapped" && name != "Booster_Purchase")
                    continue;
                std::string text = name;
                for (const auto& [key, value] : event->GetParameters())
                    text += " " + value;
                events.push_back(text);
            }
            return events;
        }

        std::string Purchase(const char* booster)
        {
            // The text that OfferEvents gives for a grant of three. The level and the highest
            // created id are read from the profile at the call, so ask for it before the game
            // moves on after the grant.
            return std::string("Booster_Purchase ") + booster + " 3 Qte " + std::to_string(profile.CurrentLevel()) +
                   " " + std::to_string(profile.LastMaxCreatedId());
        }
    };

    // The empty TestBody makes the fixture a concrete class, so a plain TEST can create one as a
    // local in each turn of a loop. GoogleTest does not run SetUp or TearDown on such an object.
    struct QteRun : QteOffers
    {
        void TestBody() override {}
    };

    using Events = std::vector<std::string>;

    // The errors and failures logged, one a line.
    std::string Failures(const Platform::LogCapture& log)
    {
        std::string failures;
        for (const auto& entry : log.Entries())
            if (entry.Type == Platform::LogType::Error || entry.Type == Platform::LogType::Exception)
                failures += entry.Message + "\n";
        return failures;
    }
}

TEST_F(QteOffers, WithTheDefaultsEachOfferShowsFortyFiveSecondsAfterTheLastOneHidAndStaysTenWithItsRingDraining)
{
    Start(7);
    ASSERT_FALSE(State().HasFrozenCells());
    struct Shown
    {
        const char* Type;
        const char* Icon;
    };
    // Without frozen cells the thaw offer is left out and Switch comes again.
    const Shown order[] = {{"Switch", "BoosterSwitch"},
                           {"Undo", "BoosterUndo"},
                           {"Shuffle", "BoosterShuffle"},
                           {"Bomb", "BoosterBomb"},
                           {"Switch", "BoosterSwitch"}};
    double hidden = start;
    for (const Shown& offer : order)
    {
        SCOPED_TRACE(offer.Type);
        // Five seconds of slack over the expected 45; the exact time is checked two lines further
        // on.
        ASSERT_TRUE(WaitShown(50));
        const double shownAt = Now();
        EXPECT_NEAR(shownAt - hidden, 45, 2 * Frame);
        EXPECT_EQ(OfferEvents().back(), std::string("QTE_Showed ") + offer.Type);
        EXPECT_EQ(Icon(), offer.Icon);
        EXPECT_EQ(CountText(), "+3");
        EXPECT_TRUE(Piece("Badge").ActiveSelf());

        ASSERT_TRUE(RunUntil([&] { return Now() >= shownAt + 5; }, 6));
        // Five of ten seconds gone leave 1 - 5/10 = 0.5 of the ring. The tolerance of 0.01 is a
        // tenth of a second, about six frames.
        EXPECT_NEAR(Fill(), 0.5f, 0.01f) << "half the ring is gone after half the time";
        ASSERT_TRUE(RunUntil([&] { return Fill() == 0; }, 6));
        EXPECT_NEAR(Now() - shownAt, 10, 2 * Frame);
        // Taken when the ring is empty, before the hide animation ends, so the animation's time is
        // part of the next 45 seconds.
        hidden = Now();
        ASSERT_TRUE(WaitHidden(1)) << "the hide animation puts the button away";
        // A handler left behind would still be there for the next offer, and one tap could then be
        // served twice.
        EXPECT_EQ(Offer().GetComponent<Platform::Button>()->onClick().ListenerCount(), 0) << "its tap handler is gone";
    }
    EXPECT_EQ(quorvex.Requests, std::vector<std::string>{}) << "nothing was tapped";
}

// The four booster offers have to pass untapped before the thaw's turn comes. Each waits one
// second and shows for three, so the limits of two and four seconds leave one second to spare.
TEST_F(QteOffers, ABoardWithFrozenCellsGetsTheThawOfferAfterBombWhichThawsItWhenItsAdWasShown)
{
    Quick();
    quorvex.Held = {"qteIce"};
    StartFrozen();
    for (const char* type : {"Switch", "Undo", "Shuffle", "Bomb"})
    {
        ASSERT_TRUE(WaitShown(2)) << type;
        ASSERT_TRUE(WaitHidden(4)) << type;
    }
    ASSERT_TRUE(WaitShown(2));
    EXPECT_EQ(OfferEvents().back(), "QTE_Showed Ice");
    EXPECT_EQ(Icon(), "IconIce");
    EXPECT_FALSE(Piece("Badge").ActiveSelf()) << "the thaw has no count";

    TapOffer();
    EXPECT_EQ(OfferEvents().back(), "QTE_Tapped Ice");
    ASSERT_EQ(quorvex.Count("qteIce"), 1);
    quorvex.Answer("qteIce", CampaignResult::Showed);
    // Settling lets the board play the thaw, and its extra frames also give the button time to
    // finish hiding.
    Settle();
    EXPECT_FALSE(State().HasFrozenCells());
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(WaitShown(2)) << "then Switch again";
    EXPECT_EQ(OfferEvents().back(), "QTE_Showed Switch");
}

// The show time is four seconds, so that a good part of the ring is left at the tap and a ring
// that went on draining would be noticed.
TEST_F(QteOffers, ATappedOfferKeepsItsRingStillAndLooksPressedUntilTheCampaignAnswersThenHides)
{
    Quick(1, 4);
    StartHolding("qteSwitch");
    ASSERT_TRUE(WaitShown(2));
    TapOffer();
    ASSERT_EQ(quorvex.Count("qteSwitch"), 1);
    EXPECT_TRUE(Pressed());
    const float still = Fill();
    // The tap comes about half a second into four, which leaves roughly 3.5/4 = 0.875 of the ring.
    EXPECT_GT(still, 0.5f);
    // Ten seconds are more than twice the show time; a countdown still running would have emptied
    // the ring and hidden the offer by then.
    engine.RunFrames(64 * 10);
    EXPECT_TRUE(Shown()) << "the offer outlasts its countdown while the ad plays";
    EXPECT_EQ(Fill(), still);

    quorvex.Answer("qteSwitch", CampaignResult::None);
    // No frame is run after the answer, so the pressed look has to end with the answer itself.
    EXPECT_FALSE(Pressed());
    ASSERT_TRUE(WaitHidden(1));
    EXPECT_EQ(Fill(), still) << "hidden at once, not counted down";
    ASSERT_TRUE(WaitShown(2)) << "the loop goes on with Undo";
    EXPECT_EQ(OfferEvents().back(), "QTE_Showed Undo");
}

// Goes through the answers a campaign can give, and a request that breaks. The boosters, the
// events and the log are checked for each, and the next offer has to come in all of them, so an
// error must not stop the loop.
TEST(QteOfferResults, OnlyAShownAdGrantsTheBoostersAndEveryAnswerEndsTheOffer)
{
    struct Case
    {
        const char* Name;
        // Empty means that the request itself fails instead of being answered.
        std::optional<CampaignResult> Result;
        int Granted;
        const char* Error;
    };
    // The cast to 7 makes an answer outside the known results, which has to be logged as an error
    // and grant nothing.
    const Case cases[] = {
        {"nothing to show", CampaignResult::None, 0, nullptr},
        {"shown", CampaignResult::Showed, 3, nullptr},
        {"failed", CampaignResult::Failed, 0, nullptr},
        {"out of range", static_cast<CampaignResult>(7), 0, "out of the range"},
        {"the request breaks", std::nullopt, 0, "the campaign SDK broke"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        QteRun f;
        f.Quick();
        f.StartHolding("qteSwitch");
        // Taken before the tap, so the check does not depend on how many boosters the profile
        // starts with.
        const int before = f.Count(BoosterType::Switch);
        ASSERT_TRUE(f.WaitShown(2));
        f.TapOffer();
        // Capturing starts after the tap, so what the log holds comes from the answer alone.
        Platform::LogCapture log;
        if (c.Result)
            f.quorvex.Answer("qteSwitch", *c.Result);
        else
            f.quorvex.Fail("qteSwitch");
        EXPECT_EQ(f.Count(BoosterType::Switch), before + c.Granted);
        // The purchase is expected last, after the tap's event, and only when something was
        // granted.
        Events expected{"QTE_Showed Switch", "QTE_Tapped Switch"};
        if (c.Granted > 0)
            expected.push_back(f.Purchase("Switch"));
        EXPECT_EQ(f.OfferEvents(), expected);
        if (c.Error != nullptr)
            EXPECT_NE(Failures(log).find(c.Error), std::string::npos) << Failures(log);
        else
            EXPECT_EQ(Failures(log), "");
        EXPECT_FALSE(f.Pressed());
        ASSERT_TRUE(f.WaitHidden(1));
        ASSERT_TRUE(f.WaitShown(2)) << "the next offer follows";
        EXPECT_EQ(f.OfferEvents().back(), "QTE_Showed Undo");
    }
}

// Taps the offer four times: once to open the request, twice while it is open and once after the
// answer, while the button is still on its way out. One request and one grant may come of it.
TEST_F(QteOffers, ASecondTapWhileTheFirstIsServedAsksForNoSecondAd)
{
    Quick();
    StartHolding("qteSwitch");
    const int before = Count(BoosterType::Switch);
    ASSERT_TRUE(WaitShown(2));
    TapOffer();
    Click(Offer());
    Click(Offer());
    EXPECT_EQ(quorvex.Count("qteSwitch"), 1);
    quorvex.Answer("qteSwitch", CampaignResult::Showed);
    // No frames are run between the answer and this click, so it comes before the hide animation
    // has had time to end.
    Click(Offer());
    EXPECT_EQ(quorvex.Count("qteSwitch"), 1) << "the ended offer takes no tap while it goes";
    EXPECT_EQ(Count(BoosterType::Switch), before + 3);
    EXPECT_EQ(OfferEvents(), (Events{"QTE_Showed Switch", "QTE_Tapped Switch", Purchase("Switch")}));
}

// The connection drops after the offer has appeared, so the tap meets the retry popup instead of a
// campaign. The cases differ in how the popup is left; a campaign request is made in the one where
// the retry found an ad.
TEST(QteOffline, OfflineATapOpensTheRetryPopupAndOnlyARetryThatGetsAnAdLetsTheCampaignPlay)
{
    struct Case
    {
        const char* Name;
        // With this and RetryRunsOut both false, Retry is not pressed and the popup is closed
        // straight away.
        bool RetryGetsAnAd;
        bool RetryRunsOut;
        int Granted;
    };
    const Case cases[] = {
        {"the retry finds the network and an ad", true, false, 3},
        {"closed at once", false, false, 0},
        {"the retry runs out of time, then closed", false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        QteRun f;
        f.Quick();
        f.StartHolding("qteSwitch");
        const int before = f.Count(BoosterType::Switch);
        ASSERT_TRUE(f.WaitShown(2));
        f.reachability.Up = false;
        f.TapOffer();
        ASSERT_TRUE(f.retry->IsShown());
        EXPECT_EQ(f.quorvex.Requests, std::vector<std::string>{}) << "no campaign offline";
        EXPECT_TRUE(f.Pressed());
        // Gives the popup time to open before its buttons are clicked.
        f.engine.RunFrames(40);
        if (c.RetryGetsAnAd)
        {
            // Network and ad are both there before Retry is pressed, so the search has something
            // to find.
            f.reachability.Up = true;
            f.ads->Rewarded().Loaded = true;
        }
        if (c.RetryGetsAnAd || c.RetryRunsOut)
            f.Click(*f.retry->Object().FindChild("Retry"));
        // Six seconds let the retry run out of time; the popup stays open after that and is closed
        // by hand below.
        if (c.RetryRunsOut)
            f.engine.RunFrames(64 * 6);
        if (!c.RetryGetsAnAd)
            f.Click(*f.retry->Object().FindChild("Close"));
        ASSERT_TRUE(f.RunUntil([&] { return !f.retry->IsShown(); }, 2));
        // The offer goes on once the popup has closed, and needs a moment to make its request.
        f.engine.RunFrames(2);
        EXPECT_EQ(f.quorvex.Count("qteSwitch"), c.Granted > 0 ? 1 : 0);
        if (c.Granted > 0)
            f.quorvex.Answer("qteSwitch", CampaignResult::Showed);
        EXPECT_EQ(f.Count(BoosterType::Switch), before + c.Granted);
        EXPECT_FALSE(f.Pressed());
        ASSERT_TRUE(f.WaitHidden(1)) << "the offer ends whatever the popup answered";
        ASSERT_TRUE(f.WaitShown(2));
        EXPECT_EQ(f.OfferEvents().back(), "QTE_Showed Undo");
    }
}

// The campaign grants the thaw at a moment when the board cannot take a move. It must be neither
// lost nor reported as an error, but carried out once the board is free.
TEST(QteThaw, AThawGrantedWhileTheBoardCannotActWaitsForItAndTheNextOfferFollows)
{
    struct Case
    {
        const char* Name;
        bool Merging;
        bool LessonHolds;
    };
    for (const Case c : {Case{"the board plays a merge", true, false}, Case{"a lesson holds the input", false, true}})
    {
        SCOPED_TRACE(c.Name);
        QteRun f;
        f.Quick(1, 2);
        f.quorvex.Held = {"qteIce"};
        f.StartFrozen();
        // Four booster offers come first, each with one second of waiting and two of showing, then
        // one more wait: about 13 seconds, within the limit of 20.
        ASSERT_TRUE(f.RunUntil([&] { return f.Shown() && f.Icon() == "IconIce"; }, 20));
        f.TapOffer();
        ASSERT_EQ(f.quorvex.Count("qteIce"), 1);
        if (c.Merging)
        {
            f.Tap(f.GroupedCell());
            // Makes sure the merge is still playing when the answer arrives; otherwise the case
            // would test nothing.
            ASSERT_TRUE(f.Board().Visualizing());
        }
        if (c.LessonHolds)
            f.objects.Controller->SetBlocked(BlockReason::Tutorial, true);
        Platform::LogCapture log;
        f.quorvex.Answer("qteIce", CampaignResult::Showed);
        EXPECT_EQ(Failures(log), "");
        f.engine.RunFrames(2);
        EXPECT_TRUE(f.State().HasFrozenCells()) << "not while the board cannot act";
        if (c.LessonHolds)
        {
            // A merge ends by itself, a lesson does not, so here three more seconds show that the
            // thaw keeps waiting until the block is lifted.
            f.engine.RunFrames(64 * 3);
            EXPECT_TRUE(f.State().HasFrozenCells());
            f.objects.Controller->SetBlocked(BlockReason::Tutorial, false);
        }
        f.Settle();
        EXPECT_FALSE(f.State().HasFrozenCells()) << "the board thaws once it can";
        ASSERT_TRUE(f.WaitShown(2)) << "and the offers go on";
        EXPECT_EQ(f.OfferEvents().back(), "QTE_Showed Switch");
    }
}

// Covers zero and negative values of each setting while the other stays usable, so either one
// alone has to be enough to stop the offers.
TEST(QteSettings, ATimeoutOrShowTimeOfZeroOrLessMeansNoOfferForTheRun)
{
    struct Case
    {
        int Timeout;
        int Show;
    };
    for (const Case c : {Case{0, 10}, Case{-45, 10}, Case{45, 0}, Case{45, -1}})
    {
        SCOPED_TRACE(std::to_string(c.Timeout) + " s wait, " + std::to_string(c.Show) + " s shown");
        QteRun f;
        f.marketing.QteTimeout = c.Timeout;
        f.marketing.QteShowTimeSeconds = c.Show;
        f.Start(7);
        // A hundred seconds cover more than two waits of 45, so an offer that was merely late
        // would still be caught.
        EXPECT_FALSE(f.WaitShown(100));
        // A later change of the setting does not bring the offers back in this run.
        f.marketing.QteTimeout = 1;
        f.marketing.QteShowTimeSeconds = 1;
        EXPECT_FALSE(f.WaitShown(5));
        EXPECT_EQ(f.OfferEvents(), Events{});
    }
}

// Unloads the scene in each phase an offer can be in and then lets time pass. Work left over from
// the offer must not grant, log, request or fail once its objects are gone.
TEST(QteTeardown, ThePuzzleSceneGoingDuringAWaitACountdownOrARequestLeavesNothingToResume)
{
    enum class Phase
    {
        Waiting,
        Showing,
        Requesting,
        Retrying,
    };
    const std::pair<const char*, Phase> phases[] = {{"waiting", Phase::Waiting},
                                                    {"showing", Phase::Showing},
                                                    {"requesting", Phase::Requesting},
                                                    {"in the retry popup", Phase::Retrying}};
    for (const auto& [name, phase] : phases)
    {
        SCOPED_TRACE(name);
        QteRun f;
        f.Quick(2, 4);
        f.StartHolding("qteSwitch");
        if (phase != Phase::Waiting)
        {
            ASSERT_TRUE(f.WaitShown(3));
        }
        if (phase == Phase::Requesting)
        {
            f.TapOffer();
            ASSERT_EQ(f.quorvex.Count("qteSwitch"), 1);
        }
        if (phase == Phase::Retrying)
        {
            f.reachability.Up = false;
            f.TapOffer();
            ASSERT_TRUE(f.retry->IsShown());
            f.engine.RunFrames(40);
            // Retry is pressed while still offline, and network and ad arrive afterwards. A search
            // that survived the unload would therefore succeed and show up in the checks below.
            f.Click(*f.retry->Object().FindChild("Retry"));
            f.reachability.Up = true;
            f.ads->Rewarded().Loaded = true;
        }
        // Taken just before the unload; the checks at the end compare against these three.
        const int switches = f.Count(BoosterType::Switch);
        const auto events = f.OfferEvents();
        const auto requests = f.quorvex.Requests;
        f.engine.GetScenes().UnloadSceneAsync(*f.scene);
        // The unload is asynchronous and needs frames to finish, which the next check confirms.
        f.engine.RunFrames(2);
        ASSERT_EQ(f.engine.GetScenes().GetSceneByName("Puzzle"), nullptr);

        Platform::LogCapture log;
        // The answer reaches a request whose scene no longer exists.
        if (phase == Phase::Requesting)
            f.quorvex.Answer("qteSwitch", CampaignResult::Showed);
        // Twenty seconds hold more than three rounds of two seconds waiting and four showing, so a
        // surviving loop would log new events.
        f.engine.RunFrames(64 * 20);
        EXPECT_EQ(f.Count(BoosterType::Switch), switches) << "no reward for a gone scene";
        EXPECT_EQ(f.OfferEvents(), events);
        EXPECT_EQ(f.quorvex.Requests, requests);
        EXPECT_EQ(Failures(log), "") << "nothing failed afterwards";
    }
}

// Shows the button with different picture lists and checks which picture is chosen. One button
// serves all cases, so whatever a case depends on is set again before it.
TEST(QteButtonLooks, TheIconIsTheFirstPictureNamedAfterTheOfferOrNoneAndEmptyPlacesAreSkipped)
{
    Platform::Engine engine{Platform::EngineOptions{Frame}};
    engine.GetScenes().Register("Puzzle", [](Platform::Scene&) {});
    Platform::Scene& scene = engine.GetScenes().LoadScene("Puzzle");
    Korvane::Orlath::Configs::GameConfig config;
    // Differs from the three of the other tests, so the label "+12" proves that the count is read
    // from the configuration.
    config.Marketing().QteBoosterCount = 12;
    Platform::DiContainer container;
    container.Bind<Korvane::Orlath::Configs::GameConfig>(config);

    Platform::SceneObject& object = scene.CreateObject("Qte");
    auto& button = object.AddComponent<Platform::Button>();
    auto& icon = object.CreateChild("Icon").AddComponent<Platform::Image>();
    auto& count = object.CreateChild("Count").AddComponent<Platform::Text>();
    Platform::SceneObject& badge = object.CreateChild("Badge");
    auto& qte = object.AddComponent<QteButton>();
    container.Inject(qte);
    auto sprite = [](const char* name) { return Platform::ProceduralSprites::Get(name); };

    struct Case
    {
        const char* Name;
        // A null entry is an empty place in the list. The first case has four of them and nothing
        // else.
        std::vector<std::shared_ptr<Platform::Sprite>> Sprites;
        std::function<void(QteButton&)> Show;
        const char* Icon;
        bool Badge;
    };
    const Case cases[] = {
        {"the default empty places", std::vector<std::shared_ptr<Platform::Sprite>>(4),
         [](QteButton& b) { b.SetupAndShow(BoosterType::Switch); }, "", true},
        {"a booster after empty places",
         {nullptr, sprite("BoosterUndo"), sprite("BoosterSwitch")},
         [](QteButton& b) { b.SetupAndShow(BoosterType::Switch); },
         "BoosterSwitch",
         true},
        {"no picture of the booster",
         {sprite("BoosterUndo"), sprite("IconIce")},
         [](QteButton& b) { b.SetupAndShow(BoosterType::Bomb); },
         "",
         true},
        {"the ice",
         {sprite("BoosterUndo"), sprite("IconIce")},
         [](QteButton& b) { b.SetupAndShow(QteButton::Type::Ice); },
         "IconIce",
         false},
        {"the booster type keeps the icon",
         {sprite("BoosterUndo"), sprite("IconIce")},
         [](QteButton& b) { b.SetupAndShow(QteButton::Type::Booster); },
         "BoosterBomb",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        object.SetActive(false);
        // The icon starts with the bomb picture in each case. That tells clearing from keeping:
        // with no matching picture the icon must end up empty, while the plain booster type must
        // leave the bomb there.
        icon.SetSprite(sprite("BoosterBomb"));
        // The first part is passed as null, so showing the button has to work without it.
        qte.SetParts({nullptr, &icon, &count, c.Sprites, &button, &badge});
        c.Show(qte);
        EXPECT_EQ(icon.sprite() ? icon.sprite()->name() : "", c.Icon);
        // Expected for the ice as well, although its badge is hidden. The text is not reset
        // between cases.
        EXPECT_EQ(count.text(), "+12");
        EXPECT_TRUE(object.ActiveSelf());
        EXPECT_EQ(badge.ActiveSelf(), c.Badge);
    }
}
