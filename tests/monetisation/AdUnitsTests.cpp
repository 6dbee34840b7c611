/*
 * Drives banner, interstitial and rewarded ad units against a fake ad provider, on an engine whose
 * frames the tests step themselves. A test asks a unit to load or show, then plays the network by
 * answering through the provider, and compares the unit's state, its events and the calls the
 * provider recorded. Waits between load attempts need frames to pass, while the answer to a load
 * or a full-screen show has to take effect inside the call that delivers it.
 */
#include "AdTestSupport.h"

#include "monetisation/BannerAd.h"
#include "monetisation/InterstitialAd.h"
#include "monetisation/RewardedAd.h"
#include "platform/engine/Engine.h"

using namespace AdTest;
using Korvane::Orlath::Ad::BannerAd;
using Korvane::Orlath::Ad::BaseAd;
using Korvane::Orlath::Ad::InterstitialAd;
using Korvane::Orlath::Ad::RewardedAd;

namespace
{
    // The units under test are locals of the test bodies and hold a pointer to provider, so they
    // are gone before the fixture's members are destroyed.
    struct Units : testing::Test, OwnMixer
    {
        Platform::Engine engine{Platform::EngineOptions{Frame}};
        FakeProvider provider;

        // Runs frames until the provider has been asked for count loads in all.
        bool RunUntilLoads(std::size_t count, int maxFrames)
        {
            // Loads is a running total, so count includes loads asked for before this call; the
            // caller passes attempt + 1 to wait for one more.
            return engine.RunUntil([&] { return provider.Loads.size() >= count; }, maxFrames);
        }
    };
}

TEST_F(Units, ALoadRunWaitsTwiceAsLongAfterEachFailureAndStopsAfterItsAttempts)
{
    RewardedAd unit(&provider, "rewarded", 10);
    int runsFailed = 0;
    auto failed = unit.OnLoadRunFailed.Subscribe([&](BaseAd&) { ++runsFailed; });
    unit.LoadNext();
    // The first load is asked for inside LoadNext, before a frame runs, so its time is the clock's
    // time here.
    std::vector<double> askedAt{engine.GetClock().Time()};
    for (std::size_t attempt = 1; attempt < 10; ++attempt)
    {
        provider.AnswerLoad(false, "rewarded", 204);
        // The longest wait inside this loop is 25.6 s, after the ninth failure, so 64 * 60 frames
        // leave ample room.
        ASSERT_TRUE(RunUntilLoads(attempt + 1, 64 * 60)) << attempt;
        askedAt.push_back(engine.GetClock().Time());
    }
    // The waits double from 0.1 s: i = 1 expects 0.1 * 1, i = 4 expects 0.8 and i = 9 expects
    // 25.6. The clock moves in whole frames, hence the tolerance of two.
    for (std::size_t i = 1; i < askedAt.size(); ++i)
        EXPECT_NEAR(askedAt[i] - askedAt[i - 1], 0.1 * (1 << (i - 1)), 2 * Frame) << "wait " << i;
    provider.AnswerLoad(false, "rewarded", 204);
    // The tenth wait is 0.1 * 512 = 51.2 s, so the run is reported as failed only after it; 52 s
    // of frames also leave time for an unwanted eleventh load to appear.
    engine.RunFrames(64 * 52);
    EXPECT_EQ(provider.Loads.size(), 10u) << "the tenth failure ends the run after its 51.2 s wait";
    EXPECT_EQ(runsFailed, 1);
    EXPECT_FALSE(unit.IsLoaded());
    EXPECT_EQ(unit.LatestError(), 204);
}

TEST_F(Units, AResultForAnotherUnitCompletesNothingButItsEventsStillCome)
{
    InterstitialAd unit(&provider, "inter", 3);
    int loadedEvents = 0;
    auto loaded = unit.OnLoaded.Subscribe([&](BaseAd&) { ++loadedEvents; });
    unit.LoadNext();
    // The answer for the other unit raises OnLoaded once, yet this unit's own load stays open
    // until its own id is answered.
    provider.AnswerLoad(true, "other");
    engine.RunFrames(2);
    EXPECT_FALSE(unit.IsLoaded());
    EXPECT_EQ(loadedEvents, 1);
    provider.AnswerLoad(true, "inter");
    EXPECT_TRUE(unit.IsLoaded());
    EXPECT_EQ(unit.NetworkName(), "FakeNet");
    const auto info = unit.GetImpressionInfo();
    EXPECT_EQ(info,
              (::Quorvex::Dictionary{{"tracker_type", "applovin"}, {"networkName", "FakeNet"}, {"adUnitId", "inter"}}));
}

TEST_F(Units, AFullScreenShowAnswersByWhatTheNetworkReportedAndLoadsTheNext)
{
    using R = AdInternalResult;
    // One show of one kind of unit: the reports the provider makes in order, and the result the
    // show must then have.
    struct Case
    {
        bool rewarded;
        std::vector<R> reports;
        AdResult result;
        // Reports made before the show answered.
        std::size_t answeredAfter;
    };
    // The same pair Showed, Closed answers an interstitial at the second report but a rewarded ad
    // at the first. Closed without an earlier Showed gives Closed, and Clicked alone does not
    // answer.
    const Case cases[] = {
        {false, {R::Showed, R::Closed}, AdResult::Showed, 2},
        {false, {R::Closed}, AdResult::Closed, 1},
        {false, {R::Clicked, R::Failed}, AdResult::Failed, 2},
        {true, {R::Showed, R::Closed}, AdResult::Showed, 1},
        {true, {R::Closed}, AdResult::Closed, 1},
        {true, {R::Failed}, AdResult::Failed, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.rewarded ? "rewarded " : "interstitial ") << c.reports.size());
        // The provider is shared by the cases, so loads left from the case before would spoil the
        // count of two below.
        provider.Loads.clear();
        std::unique_ptr<Korvane::Orlath::Ad::FullScreenAd> unit;
        if (c.rewarded)
            unit = std::make_unique<RewardedAd>(&provider, "unit", 3);
        else
            unit = std::make_unique<InterstitialAd>(&provider, "unit", 3);
        unit->LoadNext();
        provider.AnswerLoad(true, "unit");
        auto show = unit->ShowAsync();
        EXPECT_TRUE(Platform::Audio::Paused()) << "the game's sound stops under the ad";
        std::size_t answeredAfter = 0;
        for (std::size_t i = 0; i < c.reports.size(); ++i)
        {
            provider.AnswerShow(c.reports[i], "unit");
            // Zero means not answered yet, so the first report that completes the show is kept and
            // later ones do not overwrite it.
            if (answeredAfter == 0 && show.IsCompleted())
                answeredAfter = i + 1;
        }
        EXPECT_EQ(answeredAfter, c.answeredAfter);
        ASSERT_TRUE(show.IsCompleted());
        EXPECT_EQ(show.Result(), c.result);
        // Sound and the next load are checked after the last report, so a rewarded show that
        // answered at Showed has also had its Closed by now.
        EXPECT_FALSE(Platform::Audio::Paused());
        EXPECT_EQ(provider.Loads.size(), 2u) << "the next load starts when the ad goes";
    }
}

TEST_F(Units, AShowWithoutALoadedAdFailsAtOnceWithoutPausingTheSound)
{
    RewardedAd unit(&provider, "rewarded", 3);
    // The network claims to be ready, which leaves the missing load as the one reason for the
    // failure.
    provider.Ready = true;
    auto show = unit.ShowAsync();
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Result(), AdResult::Failed);
    EXPECT_TRUE(provider.Shows.empty());
    EXPECT_FALSE(Platform::Audio::Paused());

    unit.LoadNext();
    provider.AnswerLoad(true, "rewarded");
    // The reverse case: the unit has loaded, but the provider withdraws its readiness.
    provider.Ready = false;
    EXPECT_FALSE(unit.HasAd()) << "loaded, but the network cannot show it";
    EXPECT_EQ(unit.ShowAsync().Result(), AdResult::Failed);
}

TEST_F(Units, ABannerShowWaitsForTheHeightAndASecondShowMeanwhileDoesNothing)
{
    BannerAd banner(&provider, "banner", 3);
    banner.LoadNext();
    engine.RunFrames(1);
    ASSERT_TRUE(banner.IsLoaded()) << "a banner loads once the network has made it";
    // A height of zero keeps the first show waiting, which opens the gap for the second one.
    provider.BannerHeight = 0;
    int showed = 0;
    auto shown = banner.OnBannerShowed.Subscribe([&](BannerAd&) { ++showed; });
    auto first = banner.Show();
    // Completes at once without reaching the network; Calls below holds a single "show banner".
    auto second = banner.Show();
    EXPECT_TRUE(second.IsCompleted());
    engine.RunFrames(3);
    EXPECT_FALSE(first.IsCompleted());
    provider.BannerHeight = 131;
    engine.RunFrames(2);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(banner.IsShown());
    EXPECT_EQ(banner.Height(), 131);
    EXPECT_EQ(showed, 1);
    EXPECT_EQ(provider.Calls, (std::vector<std::string>{"show banner"}));
    banner.Hide();
    // The second Hide finds the banner hidden already and adds no call.
    banner.Hide();
    EXPECT_EQ(provider.Calls, (std::vector<std::string>{"show banner", "hide banner"}));
}

TEST_F(Units, ABannerIgnoresTheNetworksReportsForOtherUnitsAndBeforeItsFirstLoad)
{
    BannerAd banner(&provider, "banner", 3);
    int loaded = 0;
    int failed = 0;
    auto a = banner.OnBannerLoaded.Subscribe([&](BannerAd&) { ++loaded; });
    auto b = banner.OnBannerLoadFailed.Subscribe([&](BannerAd&) { ++failed; });
    // No load has been asked for yet, so even a report with the right id must not count.
    provider.OnBannerLoaded.Raise("banner");
    EXPECT_EQ(loaded, 0);
    banner.LoadNext();
    provider.OnBannerLoadFailed.Raise("other", 5);
    // Two failures are raised but one is counted, as the first names another unit. The load that
    // follows sets the error 7 back to 0.
    provider.OnBannerLoadFailed.Raise("banner", 7);
    provider.OnBannerLoaded.Raise("banner");
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(banner.LatestError(), 0);
}
