#include "AdTestSupport.h"

#include "platform/scene/SceneObject.h"

using namespace AdTest;

namespace
{
    constexpr const char* Rewarded = "0000000000000a03";
    constexpr const char* Inter = "0000000000000a02";
}

TEST(AdServiceStart, ANetworkThatDoesNotStartInTimeLeavesTheGameWithoutAds)
{
    Root game(Platform::AppPlatform::Android, Script({}, std::nullopt));
    game.root.Load(game.quorvex);
    game.root.Load(game.analytics);
    auto load = game.ads.Load();
    // Loading by hand instead of through Root::Load lets the test look midway: pending after 576
    // frames, done after 704, so the wait ends between 9 and 11 seconds.
    game.engine().RunFrames(64 * 9);
    EXPECT_FALSE(load.IsCompleted()) << "the start waits for the network a while";
    game.engine().RunFrames(64 * 2);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(game.ads.IsLoaded());
    EXPECT_EQ(game.ads.BannerAd(), nullptr);
    EXPECT_EQ(game.ads.RewardedAd(), nullptr);
    // With no unit to show, the answer comes within the call, before another frame runs, and the
    // attempt still sends its event.
    auto show = game.ads.TryShowRewardedAdAsync("test");
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Result(), AdResult::Failed);
    EXPECT_EQ(game.Sent("Rewarded_Video"), 1);
}

TEST(AdServiceStart, WithoutANetworkTheLoadFailsAndIsLogged)
{
    Root game;
    // Replaces the SDK set by Root's constructor, so it has to come before the load.
    game.ads.SetSdk(nullptr);
    game.root.Load(game.ads);
    EXPECT_FALSE(game.ads.IsLoaded());
    EXPECT_EQ(game.ads.InterstitialAd(), nullptr);
    bool logged = false;
    for (const auto& entry : game.root.log.Entries())
        logged = logged || entry.Message.find("Max sdk init failed") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(AdServiceShows, TheGateAnswersBeforeTheUnitAndTheEventFollowsEveryAttempt)
{
    struct Case
    {
        bool online;
        bool skipAd;
        AdResult result;
        int presented;
    };
    // Being offline wins over SkipAd; SkipAd while online answers Showed although nothing is
    // presented.
    const Case cases[] = {
        {true, false, AdResult::Showed, 1},
        {false, false, AdResult::NoInternet, 0},
        {false, true, AdResult::NoInternet, 0},
        {true, true, AdResult::Showed, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.online << c.skipAd);
        Root game;
        game.Load();
        game.config.Config().Marketing().SkipAd = c.skipAd;
        game.reachability.Up = c.online;
        game.engine().RunFrames(64 * 2);
        for (bool rewarded : {true, false})
        {
            auto show = rewarded ? game.ads.TryShowRewardedAdAsync("revive") : game.ads.TryShowInterAdAsync("restart");
            game.engine().RunUntil([&] { return show.IsCompleted(); }, 64);
            ASSERT_TRUE(show.IsCompleted());
            EXPECT_EQ(show.Result(), c.result);
            game.engine().RunFrames(10);
        }
        // Both kinds were tried once, so a row with presented 1 expects 2 here, while each event
        // count stays 1 even for refused shows.
        EXPECT_EQ(game.screen->Presented, 2 * c.presented);
        EXPECT_EQ(game.Sent("Rewarded_Video"), 1);
        EXPECT_EQ(game.Sent("Interstitial_Video"), 1);
    }
}

TEST(AdServiceSound, TheAdsAreMutedWhileTheMusicIsOff)
{
    Root game;
    game.Load();
    EXPECT_FALSE(game.sdk->IsMuted()) << "the start follows the music switch";
    game.audio.SetIsMusicEnabled(false);
    EXPECT_TRUE(game.sdk->IsMuted());
    game.audio.SetIsMusicEnabled(true);
    EXPECT_FALSE(game.sdk->IsMuted());
    game.audio.SetIsMusicEnabled(false);
    EXPECT_TRUE(game.sdk->IsMuted());
    EXPECT_EQ(game.sdk->HasUserConsent(), true) << "the stored consent is passed on";
}

TEST(AdServiceUnits, TheUnitsLoadAtTheStartAndAreBound)
{
    // The interstitial's first attempt answers 204 and fails, the second answers 0 and loads,
    // hence the load count of 2 below.
    Root game(Platform::AppPlatform::Android, Script({{Inter, {204, 0}}, {Rewarded, {0}}}));
    game.Load(60);
    ASSERT_NE(game.ads.InterstitialAd(), nullptr);
    EXPECT_TRUE(game.ads.InterstitialAd()->HasAd()) << "loaded on its second attempt";
    EXPECT_EQ(game.sdk->LoadCount(Inter), 2);
    EXPECT_EQ(game.ads.InterstitialAd()->NetworkName(), "SimNet");
    auto& container = game.root.context->Container();
    EXPECT_EQ(container.TryResolve<Korvane::Orlath::Ad::RewardedAd>(), game.ads.RewardedAd());
    EXPECT_EQ(container.TryResolve<Korvane::Orlath::Ad::BannerAd>(), game.ads.BannerAd());
}
