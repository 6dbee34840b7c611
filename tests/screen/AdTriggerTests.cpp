/*
 * Checks how the banner and the no-ads button follow the player's profile. The tests change the
 * profile, tap the button or destroy the component, then read the effect from a recording campaign
 * service, a fake banner and the active flags of scene objects. The shared services sit in one
 * container. Each banner component gets a child container of its own, while the button is injected
 * from the shared one.
 */
#include "CampaignTestSupport.h"

#include "monetisation/BannerAd.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

#include "platform/async/Scheduler.h"
#include "platform/scene/Animator.h"
#include "platform/ui/Button.h"
#include "screen/BannerAdEnabler.h"
#include "screen/NoAdsEnabler.h"

using namespace HudTest;
using Korvane::Orlath::Modules::Puzzle::BannerAdEnabler;
using Korvane::Orlath::Modules::Puzzle::Services::NoAdsEnabler;

namespace
{
    // A banner that is shown or not as the test says, and counts its hides.
    struct BannerProbe : Korvane::Orlath::Ad::BannerAd
    {
        bool Showing = false;
        int Hides = 0;
        bool IsLoaded() const override { return true; }
        bool IsShown() const override { return Showing; }
        // Clearing Showing makes IsShown answer false afterwards, so code that checks it first
        // will not count a second hide.
        void Hide() override
        {
            ++Hides;
            Showing = false;
        }
    };

    // A power of two is exact in binary, so adding up frame times brings no rounding error.
    constexpr double Frame = 1.0 / 64.0;

    // A scene of its own with the profile and the campaign service; no board.
    struct TriggerFixture : ::testing::Test
    {
        Platform::Engine engine{Platform::EngineOptions{Frame}};
        Platform::Scene* scene = nullptr;
        ProfileFolder folder;
        // Needs the folder's path, so the folder has to be declared first.
        UserProfile profile{folder.Path};
        CampaignRecorder quorvex;
        BannerProbe banner;
        Platform::DiContainer container;

        TriggerFixture()
        {
            engine.GetScenes().Register("Puzzle", [](Platform::Scene&) {});
            scene = &engine.GetScenes().LoadScene("Puzzle");
            // The app's services are the root's: their own hooks do not run here.
            container.Bind<UserProfile>(profile);
            container.Bind<Korvane::Orlath::Ad::BannerAd>(banner);
            container.Bind<Korvane::Orlath::QuorvexService>(quorvex);
        }

        // Each puzzle run has a container of its own.
        std::vector<std::unique_ptr<Platform::DiContainer>> runs;

        // Follows the order of a puzzle start: inject, bind, run the initializers, then load. The
        // services are found through the parent container.
        BannerAdEnabler& LoadedBanner()
        {
            auto& run = *runs.emplace_back(std::make_unique<Platform::DiContainer>(&container));
            auto& enabler = scene->CreateObject("Banner").AddComponent<BannerAdEnabler>();
            run.Inject(enabler);
            run.Bind<BannerAdEnabler>(enabler);
            run.RunInitializers();
            auto load = enabler.Load();
            // The tests count requests without running a frame first, so the load has to be over
            // by now.
            EXPECT_TRUE(load.IsCompleted()) << "the banner's load completes at once";
            return enabler;
        }
    };
}

TEST_F(TriggerFixture, TheBannerIsAskedForWhenThePuzzleLoadsUnlessNoAdsWasBought)
{
    for (const bool noAds : {false, true})
    {
        SCOPED_TRACE(noAds ? "no-ads bought" : "with ads");
        // Drops the requests of the pass before, so the count covers this load alone.
        quorvex.Requests.clear();
        profile.UpdateNoAds(noAds);
        auto& enabler = LoadedBanner();
        EXPECT_EQ(quorvex.Count("bannerDefault"), noAds ? 0 : 1);
        Platform::SceneObject::Destroy(enabler.Object());
        engine.RunFrame();
    }
}

TEST_F(TriggerFixture, AShownBannerIsHiddenWhenNoAdsIsBoughtAndWhenThePuzzleEnds)
{
    struct Case
    {
        const char* Name;
        bool Shown;
        bool BuyNoAds;
        bool EndPuzzle;
        int Hides;
    };
    // The count is taken before the clean-up below, so a hide caused by that clean-up does not
    // show in these numbers.
    const Case cases[] = {
        {"other profile change", true, false, false, 0},
        {"no-ads bought", true, true, false, 1},
        {"puzzle ends", true, false, true, 1},
        {"puzzle ends without a banner shown", false, false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The end of each pass leaves no-ads bought, so it has to be reset before the next banner
        // loads.
        profile.UpdateNoAds(false);
        auto& enabler = LoadedBanner();
        // Set by hand, because the fake has no way to show itself.
        banner.Showing = c.Shown;
        banner.Hides = 0;
        // A profile change unrelated to ads; the first case expects it to hide nothing.
        profile.AddBooster(BoosterType::Bomb, 1);
        if (c.BuyNoAds)
            profile.UpdateNoAds(true);
        if (c.EndPuzzle)
        {
            Platform::SceneObject::Destroy(enabler.Object());
            engine.RunFrame();
        }
        EXPECT_EQ(banner.Hides, c.Hides);
        // Ends the puzzle in the remaining cases too, so the check below applies to each of them.
        if (!c.EndPuzzle)
        {
            Platform::SceneObject::Destroy(enabler.Object());
            engine.RunFrame();
        }
        // With the banner marked as shown again, a subscription left behind would answer the
        // purchase with a hide.
        banner.Showing = true;
        banner.Hides = 0;
        profile.UpdateNoAds(true);
        EXPECT_EQ(banner.Hides, 0) << "an ended puzzle's banner service no longer follows the profile";
    }
}

namespace
{
    struct NoAdsFixture : TriggerFixture
    {
        // These pointers stay null until Start has run. A test can change the profile before that
        // to set the starting conditions.
        NoAdsEnabler* enabler = nullptr;
        Platform::Button* button = nullptr;
        Platform::Animator* animator = nullptr;
        Platform::SceneObject* badge = nullptr;
        const int pressed = Platform::Animator::StringToHash("Pressed");

        void Start()
        {
            auto& place = scene->CreateObject("No Ads");
            auto& buttonObject = place.CreateChild("Button");
            button = &buttonObject.AddComponent<Platform::Button>();
            animator = &buttonObject.AddComponent<Platform::Animator>();
            badge = &buttonObject.CreateChild("Badge");
            enabler = &place.AddComponent<NoAdsEnabler>();
            // The parts are set before injection, and the frame then lets the component start.
            enabler->SetParts({button, animator, pressed, badge});
            container.Inject(*enabler);
            engine.RunFrame();
        }

        // Fires the click event directly, without a pointer or a hit test.
        void Tap() { button->onClick().Invoke(); }
    };
}

TEST_F(NoAdsFixture, TheButtonShowsWhileAdsAreOnAndItsBadgeUntilItIsTapped)
{
    Start();
    struct Case
    {
        bool NoAds;
        bool Tapped;
    };
    // One component goes through the four cases in a row, so the badge also has to come back in
    // the third. ActiveSelf reads an object's own flag, so the badge can count as active under a
    // hidden button.
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}})
    {
        SCOPED_TRACE(std::string("no-ads ") + (c.NoAds ? "bought" : "not bought") + ", " +
                     (c.Tapped ? "tapped" : "not tapped"));
        profile.UpdateNoAds(c.NoAds);
        profile.UpdateNoAdsTapped(c.Tapped);
        EXPECT_EQ(button->Object().ActiveSelf(), !c.NoAds);
        EXPECT_EQ(badge->ActiveSelf(), !c.Tapped);
    }
}

TEST_F(NoAdsFixture, ABoughtNoAdsHidesTheButtonFromTheStart)
{
    profile.UpdateNoAds(true);
    Start();
    EXPECT_FALSE(button->Object().ActiveSelf());
}

TEST_F(NoAdsFixture, ATapHidesTheBadgeAsksForTheOfferAndLooksPressedForAtLeastATenthOfASecond)
{
    Start();
    Tap();
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_TRUE(profile.NoAdsTapped());
    EXPECT_EQ(quorvex.Count("noAdsBadge"), 1);
    EXPECT_TRUE(animator->GetBool(pressed)) << "the offer answered at once, the look stays pressed";

    const double start = engine.GetClock().Time();
    // The limit of 64 frames is one second, so a look that stays pressed fails here instead of
    // hanging.
    ASSERT_TRUE(engine.RunUntil([&] { return !animator->GetBool(pressed); }, 64));
    EXPECT_GE(engine.GetClock().Time() - start, 0.1 - 1e-9);
    // 0.1 s is 6.4 frames, so the release should be seen at about the seventh, near 0.109 s. Two
    // frames of slack allow up to 0.131 s.
    EXPECT_LE(engine.GetClock().Time() - start, 0.1 + 2 * Frame);
}

TEST_F(NoAdsFixture, ThePressedLookLastsUntilTheOfferIsOver)
{
    // A held request stays open until Answer is called, like an offer the player has not closed
    // yet.
    quorvex.Held = {"noAdsBadge"};
    Start();
    Tap();
    engine.RunFrames(64);
    EXPECT_TRUE(animator->GetBool(pressed)) << "the offer is still on screen";
    quorvex.Answer("noAdsBadge");
    // No frame runs between the answer and this check. The minimum time passed long ago, so the
    // look has to end at once.
    EXPECT_FALSE(animator->GetBool(pressed));
}
