/*
 * Drives campaign requests through the game's service and checks which banners, interstitials,
 * rewarded ads and splash screens come of them. The main fixture joins a scripted native side,
 * reached through a Java environment, to a simulated ad screen: a test calls Start with its
 * campaigns as JSON, requests an event by name and runs frames until the returned task completes.
 * Results are then read from the task, the log, the recorded Java calls and the screen. Start has
 * to come first in a test, and TearDown clears the static bridge and manager state that would
 * otherwise reach the next one. A second fixture does the same for editor runs, with campaigns
 * built in C++ and no Java side.
 */
#include "AdTestSupport.h"
#include "QuorvexTestSupport.h"

#include "monetisation/QuorvexEditorMoq.h"
#include "monetisation/QuorvexEvents.h"
#include "monetisation/QuorvexManager.h"
#include "platform/scene/SceneObject.h"
#include "utilities/Exceptions.h"

using namespace AdTest;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Quorvex::CampaignResult;
using Platform::AppPlatform;

namespace
{
    constexpr const char* Inter = "0000000000000a02";
    constexpr const char* Rewarded = "0000000000000a03";
    constexpr const char* Banner = "0000000000000a01";

    // The campaign SDK's native side answering from a script, and the game's services on it.
    struct Campaigns : testing::Test
    {
        std::shared_ptr<Platform::JavaEnvironment> java = std::make_shared<Platform::JavaEnvironment>();
        std::unique_ptr<Platform::QuorvexNativeStandIn> native;
        std::unique_ptr<Root> game;

        void Start(const std::string& campaigns,
                   Platform::AdSimScript ads = Script({{Banner, {0}}, {Inter, {0}}, {Rewarded, {0}}}),
                   const std::string& limits = R"("limits": {"interstitialsPerSession": 2}, )", int retries = 10)
        {
            // The order below matters. The native side is installed and made current before the
            // SDK is initialised over it, and the retry count is written after the config has
            // loaded but before the game loads, so that it replaces the loaded value in time for
            // the first ad loads.
            native = std::make_unique<Platform::QuorvexNativeStandIn>(QuorvexTest::ScriptWith(campaigns, limits));
            native->Install(java);
            Platform::JavaEnvironment::SetCurrent(java);
            QuorvexBridgeReset::Reset();
            QuorvexManager::InitializeSdk("numbers", "Quorvex-GP.json", std::nullopt, RunningPlatform::Android);
            game = std::make_unique<Root>(AppPlatform::Android, std::move(ads));
            game->root.Load(game->config);
            game->config.Config().Marketing().MaxInitRetries = retries;
            game->Load();
        }

        // The game goes before the native side it was built on. One test calls this between its
        // cases, so it must leave a state from which Start can run again; it keeps the java
        // object, along with the calls recorded there.
        void TearDown() override
        {
            game.reset();
            native.reset();
            Platform::JavaEnvironment::SetCurrent(nullptr);
            QuorvexBridgeReset::Reset();
            QuorvexManagerReset::Reset();
        }

        Korvane::Orlath::QuorvexService& Service() { return game->quorvex; }

        // Runs frames until the request has answered.
        CampaignResult Answer(Platform::Task<CampaignResult> request, int maxFrames = 64 * 10)
        {
            // The frame limit turns a request that never answers into a failed expectation instead
            // of an endless loop. Result throws for a cancelled request, so a test that expects a
            // cancellation has to read the task itself.
            game->engine().RunUntil([&] { return request.IsCompleted(); }, maxFrames);
            EXPECT_TRUE(request.IsCompleted());
            return request.IsCompleted() ? request.Result() : CampaignResult::None;
        }

        // Counts from the log, because the answer None alone cannot tell a request that was never
        // sent from one that found no campaign.
        std::size_t Requests(const std::string& eventName) const
        {
            std::size_t count = 0;
            for (const auto& entry : game->root.log.Entries())
                count += entry.Message.ends_with("RequestCampaign: " + eventName) ? 1 : 0;
            return count;
        }
    };

    // Builds one member of the campaigns object without the outer braces, which the caller adds.
    // The tests pass type 1 for the popup splash and 2 for the loader splash; the times are in
    // seconds.
    std::string Interstitial(const char* event, int type, double minTime, double maxTime, double exactTime,
                             double timeout)
    {
        return std::string("\"") + event + R"(": {"type": 2, "name": "inter", "splashscreen": {"type": )" +
               std::to_string(type) + R"(, "minTime": )" + std::to_string(minTime) + R"(, "maxTime": )" +
               std::to_string(maxTime) + R"(, "exactTime": )" + std::to_string(exactTime) + R"(, "timeout": )" +
               std::to_string(timeout) + "}}";
    }
}

TEST_F(Campaigns, TheFirstRunOnADeviceNeverAsksForTheSessionStartTheNextDoesOnce)
{
    // The script does hold a session start campaign, so None below can only mean that the service
    // did not ask for it.
    Start(R"({"sessionStart": {"type": 7, "name": "session"}})");
    auto& prefs = game->engine().GetPrefs();
    EXPECT_EQ(Answer(Service().RequestSessionStartCampaign()), CampaignResult::None);
    EXPECT_TRUE(Service().FirstSession());
    // The stored number has the opposite sense of FirstSession(): 1 means that a first session has
    // already been, as the next test uses it.
    EXPECT_EQ(prefs.GetInt("FirstSession", 0), 1);
    EXPECT_EQ(Requests("sessionStart"), 0u);
    EXPECT_EQ(Answer(Service().RequestSessionStartCampaign()), CampaignResult::None) << "once a run";
    EXPECT_EQ(Requests("sessionStart"), 0u);
}

TEST_F(Campaigns, ALaterRunAsksForTheSessionStartAndPlaysIt)
{
    Start(R"({"sessionStart": {"type": 7, "name": "session"}})");
    // Prefs belong to the engine that Start creates, so the flag can only be set after it. That is
    // still early enough, since it takes effect at the request.
    game->engine().GetPrefs().SetInt("FirstSession", 1);
    EXPECT_EQ(Answer(Service().RequestSessionStartCampaign()), CampaignResult::Showed);
    EXPECT_FALSE(Service().FirstSession());
    EXPECT_EQ(Requests("sessionStart"), 1u);
    EXPECT_EQ(Answer(Service().RequestSessionStartCampaign()), CampaignResult::None);
    EXPECT_EQ(Requests("sessionStart"), 1u);
}

namespace
{
    // Catches the event name at the virtual call in which the booster methods end, so no SDK or
    // game is needed. The using declaration keeps the base class's other overloads visible, which
    // the override would hide.
    struct EventRecorder : Korvane::Orlath::QuorvexService
    {
        using QuorvexService::RequestCampaign;
        std::vector<std::string> Events;
        Platform::Task<CampaignResult> RequestCampaign(const std::string& eventName) override
        {
            Events.push_back(eventName);
            return Platform::FromResult(CampaignResult::None);
        }
    };
}

TEST(CampaignEvents, EachBoosterAsksForTheEventOfItsMoment)
{
    using Korvane::Orlath::QuorvexService;
    struct Case
    {
        std::function<Platform::Task<CampaignResult>(QuorvexService&, BoosterType)> request;
        // Listed in the order of the loop below: shuffle, switch, bomb, undo. The whole vector is
        // compared, so a missing, doubled or swapped event fails.
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {[](QuorvexService& q, BoosterType b) { return q.RequestLastBoosterCampaign(b); },
         {"lastShuffle", "lastSwitch", "lastBomb", "lastUndo"}},
        {[](QuorvexService& q, BoosterType b) { return q.RequestNoBoosterCampaign(b); },
         {"shuffleButtonTapped", "switchButtonTapped", "bombButtonTapped", "undoButtonTapped"}},
        {[](QuorvexService& q, BoosterType b) { return q.RequestBoosterForFreeCampaign(b); },
         {"shuffleRewarded", "switchRewarded", "bombRewarded", "undoRewarded"}},
        {[](QuorvexService& q, BoosterType b) { return q.RequestQteCampaign(b); },
         {"qteShuffle", "qteSwitch", "qteBomb", "qteUndo"}},
    };
    for (const auto& c : cases)
    {
        EventRecorder recorder;
        for (auto booster : {BoosterType::Shuffle, BoosterType::Switch, BoosterType::Bomb, BoosterType::Undo})
            c.request(recorder, booster);
        EXPECT_EQ(recorder.Events, c.events);
        try
        {
            // The returned task is dropped, so the exception must leave the call itself and not be
            // stored in the task. 7 lies outside the four boosters and has to appear in the
            // message.
            c.request(recorder, static_cast<BoosterType>(7));
            ADD_FAILURE() << "a value outside the boosters was taken";
        }
        catch (const Korvane::Utilities::ArgumentException& error)
        {
            EXPECT_STREQ(error.what(), "Unexpected booster type 7");
        }
    }
    EventRecorder recorder;
    // Without a booster the request has an event of its own, tied to none of the four.
    recorder.RequestQteCampaign();
    EXPECT_EQ(recorder.Events, std::vector<std::string>{"qteIce"});
}

TEST_F(Campaigns, WithoutACampaignTheDefaultBannerIsHiddenAndOtherEventsChangeNothing)
{
    Start("{}");
    auto* banner = game->ads.BannerAd();
    ASSERT_NE(banner, nullptr);
    // The banner is put up by hand first, so that hiding it can be seen. An unanswered
    // "gameStarted" must leave it alone, while an unanswered "bannerDefault" takes it down.
    auto show = banner->Show();
    game->engine().RunFrames(2);
    ASSERT_TRUE(banner->IsShown());
    EXPECT_EQ(Answer(Service().RequestCampaign("gameStarted")), CampaignResult::None);
    EXPECT_TRUE(banner->IsShown());
    EXPECT_EQ(Answer(Service().RequestCampaign("bannerDefault")), CampaignResult::None);
    EXPECT_FALSE(banner->IsShown());
    EXPECT_FALSE(game->sdk->IsBannerShown(Banner));
}

TEST_F(Campaigns, ABannerCampaignShowsTheBannerAndReportsItsImpression)
{
    Start(R"({"bannerDefault": {"type": 8, "name": "b", "position": 1}})");
    EXPECT_EQ(Answer(Service().RequestCampaign("bannerDefault")), CampaignResult::Showed);
    EXPECT_TRUE(game->sdk->IsBannerShown(Banner));
    EXPECT_EQ(game->screen->BannerHeights.at(Banner), 100) << "50 at density 2";
    EXPECT_EQ(java->CallsOf("trackImpressionWithInfo").size(), 1u);
}

TEST_F(Campaigns, TheInterstitialsOfARunStopAtTheSessionsLimit)
{
    Start("{" + Interstitial("gameRestart", 0, 0, 0, 0, 0) + "}");
    std::vector<CampaignResult> answers;
    int shown = 0;
    auto counted = Service().OnInterstitialShowed.Subscribe([&] { ++shown; });
    for (int i = 0; i < 3; ++i)
    {
        // Gives the unit time to load its next ad, so that the third answer comes from the limit
        // of 2 and not from an ad that is not ready.
        game->engine().RunFrames(20);
        answers.push_back(Answer(Service().RequestCampaign("gameRestart")));
    }
    EXPECT_EQ(answers,
              (std::vector<CampaignResult>{CampaignResult::Showed, CampaignResult::Showed, CampaignResult::Failed}));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(game->screen->Presented, 2) << "the third never reaches the unit";
    // A request refused by the limit sends no analytics event, unlike a rewarded request that
    // fails offline.
    EXPECT_EQ(game->Sent("Interstitial_Video"), 2);
}

TEST_F(Campaigns, APopupSplashWithoutTimeNeverShowsTheAdButStartsALoad)
{
    Start("{" + Interstitial("gameRestart", 1, 0, 0, 1, 0) + "}");
    // Taken after the game's own loads, so the difference at the end is the one load that this
    // request starts.
    const int loads = game->sdk->LoadCount(Inter);
    bool popupSeen = false;
    auto request = Service().RequestCampaign("gameRestart");
    game->engine().RunUntil(
        [&] {
            // Looked at on every frame, since a popup that opened and closed again before the
            // answer would be missed by a single check at the end.
            popupSeen = popupSeen || game->splashes.Popup->ActiveSelf();
            return request.IsCompleted();
        },
        64 * 3);
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_EQ(request.Result(), CampaignResult::Failed);
    EXPECT_FALSE(popupSeen);
    EXPECT_EQ(game->screen->Presented, 0);
    EXPECT_EQ(game->sdk->LoadCount(Inter), loads + 1);
}

TEST_F(Campaigns, ALoaderSplashChecksEverySecondAfterItsLeastTimeAndGoesAfterTheShowOrAtItsEnd)
{
    // Checks fall at 0.6, 1.6, 2.6 seconds and so on. An ad loaded at about 0.9 misses the first
    // check and shows at 1.6; without an ad the loader stays until 5.6, the first check past the
    // maximum of 5. A negative shownAt means that no ad is shown.
    struct Case
    {
        std::vector<int> attempts;
        CampaignResult result;
        // Seconds from the request.
        double shownAt;
        double hiddenAt;
    };
    // Three attempts a run: the start's run fails, the splash's run loads at about 0.9 s or never.
    const Case cases[] = {
        {{204, 204, 204, 204, 204, 0}, CampaignResult::Showed, 1.6, 1.6},
        {{204}, CampaignResult::Failed, -1, 5.6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hiddenAt);
        // Each case needs a whole new game inside one test. On the first pass there is nothing to
        // take down yet, which the resets allow.
        TearDown();
        java = std::make_shared<Platform::JavaEnvironment>();
        Start("{" + Interstitial("gameLostRestart", 2, 0.6, 5, 0, 0) + "}",
              Script({{Banner, {0}}, {Inter, c.attempts}, {Rewarded, {0}}}),
              R"("limits": {"interstitialsPerSession": 2}, )", 3);
        // Lets the first three attempts fail, so the splash begins with no ad and its request has
        // to start the next three.
        game->engine().RunFrames(64);
        ASSERT_FALSE(game->ads.InterstitialAd()->IsLoaded());
        const double start = game->Now();
        double shownAt = -1;
        double hiddenAt = -1;
        bool up = false;
        auto request = Service().RequestCampaign("gameLostRestart");
        game->engine().RunUntil(
            [&] {
                up = up || game->splashes.Loader->ActiveSelf();
                if (shownAt < 0 && game->screen->Presented > 0)
                    shownAt = game->Now() - start;
                // The loader is also inactive before it first opens, so its end counts only once
                // it has been seen up.
                if (up && hiddenAt < 0 && !game->splashes.Loader->ActiveSelf())
                    hiddenAt = game->Now() - start;
                return request.IsCompleted();
            },
            64 * 8);
        ASSERT_TRUE(request.IsCompleted());
        EXPECT_EQ(request.Result(), c.result);
        EXPECT_TRUE(up) << "the loader shows at once";
        if (c.shownAt < 0)
            EXPECT_LT(shownAt, 0);
        else
            EXPECT_NEAR(shownAt, c.shownAt, 0.05);
        EXPECT_NEAR(hiddenAt, c.hiddenAt, 0.05);
    }
}

TEST_F(Campaigns, ARewardedCampaignOfflineFailsWithoutItsEventButWithItsAnalytics)
{
    Start(R"({"ReviveButtonTapped": {"type": 7, "name": "revive"}})");
    int rewarded = 0;
    auto counted = Service().OnRewardedShowed.Subscribe([&] { ++rewarded; });
    EXPECT_EQ(Answer(Service().RequestCampaign("ReviveButtonTapped")), CampaignResult::Showed);
    EXPECT_EQ(rewarded, 1);
    game->reachability.Up = false;
    // Time for the game to notice the lost network after a first request that worked.
    game->engine().RunFrames(64 * 2);
    EXPECT_EQ(Answer(Service().RequestCampaign("ReviveButtonTapped")), CampaignResult::Failed);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(game->screen->Presented, 1);
    // The offline request counts in the analytics although it raised no OnRewardedShowed and
    // presented nothing.
    EXPECT_EQ(game->Sent("Rewarded_Video"), 2);
}

TEST_F(Campaigns, ARewardedAdClosedEarlyFailsAndBothFlagsAreDownAfterEveryEnd)
{
    Start(R"({"ReviveButtonTapped": {"type": 7, "name": "revive"}})");
    game->screen->Answers = {Platform::AdPresentationEnd::ClosedEarly};
    auto request = Service().RequestCampaign("ReviveButtonTapped");
    // No frame has run yet: both flags go up within the call itself.
    EXPECT_TRUE(Service().IsPlayingCampaign());
    EXPECT_TRUE(game->app.DisableFocusEvents());
    EXPECT_EQ(Answer(request), CampaignResult::Failed);
    EXPECT_FALSE(Service().IsPlayingCampaign());
    EXPECT_FALSE(game->app.DisableFocusEvents());

    // The ads go away while one plays: the request fails, and the flags are down all the same.
    game->engine().RunFrames(20);
    // Keeps the ad on the screen, so that the ads object is destroyed while the request is still
    // waiting for it.
    game->screen->Hold = true;
    auto broken = Service().RequestCampaign("ReviveButtonTapped");
    game->engine().RunFrames(3);
    ASSERT_FALSE(broken.IsCompleted());
    Platform::SceneObject::Destroy(game->ads.Object());
    game->engine().RunFrames(2);
    ASSERT_TRUE(broken.IsCompleted());
    // The cancelled request completes and throws when read. The flags must come down on this path
    // too, or the game would go on believing that a campaign plays.
    EXPECT_THROW(broken.Result(), Platform::OperationCanceledException);
    EXPECT_FALSE(Service().IsPlayingCampaign());
    EXPECT_FALSE(game->app.DisableFocusEvents());
}

TEST_F(Campaigns, TheSdkIsSyncedOnceForEachReturnOfTheNetwork)
{
    Start("{}");
    // Starting up may already have synced, so only the difference counts. Each state below is held
    // long enough to be noticed, and down, up, down, up holds two returns, hence 2.
    const std::size_t atStart = java->CallsOf("update").size();
    for (bool up : {false, true, false, true})
    {
        game->reachability.Up = up;
        game->engine().RunFrames(64 * 6);
    }
    EXPECT_EQ(java->CallsOf("update").size(), atStart + 2);
}

namespace
{
    // Editor runs: campaigns from a canned source, every unit id "some_id".
    struct EditorCampaigns : testing::Test
    {
        struct Canned : ::Quorvex::QuorvexEditorMoq
        {
            std::shared_ptr<::Quorvex::ICampaign> CampaignFor(const std::string& eventName) override
            {
                if (eventName == "bannerDefault")
                    return std::make_shared<::Quorvex::BannerCampaign>();
                if (eventName == "gameRestart")
                    return std::make_shared<::Quorvex::InterstitialCampaign>();
                return nullptr;
            }
        };

        std::unique_ptr<Root> game;

        void SetUp() override
        {
            // Campaigns come from the object passed in, so no Java environment is installed here
            // or cleared in TearDown.
            QuorvexManager::InitializeSdk("numbers", "editor.json", std::nullopt, std::make_shared<Canned>(),
                                          RunningPlatform::Editor);
            game = std::make_unique<Root>(AppPlatform::Editor, Script({{"some_id", {0}}}));
            game->root.Load(game->config);
            // A short load run, so that a wait for the banner, which cannot load here, ends within
            // the frames the test allows.
            game->config.Config().Marketing().MaxInitRetries = 2;
            game->Load(64);
        }

        void TearDown() override
        {
            game.reset();
            QuorvexManagerReset::Reset();
        }
    };
}

TEST_F(EditorCampaigns, InTheEditorTheInterstitialLimitDoesNotHold)
{
    // A limit of 0 would refuse the very first interstitial if it were applied, so three shown
    // ones prove that it is not.
    EXPECT_EQ(QuorvexManager::limits().interstitialsPerSession, 0);
    for (int i = 0; i < 3; ++i)
    {
        auto request = game->quorvex.RequestCampaign("gameRestart");
        game->engine().RunUntil([&] { return request.IsCompleted(); }, 64);
        ASSERT_TRUE(request.IsCompleted());
        EXPECT_EQ(request.Result(), CampaignResult::Showed) << i;
        game->engine().RunFrames(10);
    }
}

TEST_F(EditorCampaigns, EveryBannerWaitEndsWhenReplacedOrWhenItsLoadsGiveUp)
{
    ASSERT_FALSE(game->ads.BannerAd()->IsLoaded()) << "an editor banner never loads";
    auto first = game->quorvex.RequestCampaign("bannerDefault");
    EXPECT_FALSE(first.IsCompleted());
    // Completes the first wait inside this call, with no frame run in between. The second has
    // nobody to replace it and ends only when the banner's load attempts are used up.
    auto second = game->quorvex.RequestCampaign("bannerDefault");
    ASSERT_TRUE(first.IsCompleted()) << "the newer wait takes its place";
    EXPECT_EQ(first.Result(), CampaignResult::Failed);
    game->engine().RunUntil([&] { return second.IsCompleted(); }, 64);
    ASSERT_TRUE(second.IsCompleted()) << "the load run gave up";
    EXPECT_EQ(second.Result(), CampaignResult::Failed);
    EXPECT_FALSE(game->quorvex.IsPlayingCampaign());
    EXPECT_FALSE(game->app.DisableFocusEvents());
}
