/*
 * Drives MaxAdProvider against a scripted AdMediationSdk, with frames run by hand, and checks what
 * the provider passes to the SDK and what it reports back through callbacks. The fixture shares
 * one engine, screen, SDK and provider within a test, while tests that need another script or
 * platform build their own provider. Some results are expected as soon as a call returns; others
 * arrive after engine.RunFrames. Several tests raise SDK events directly to control their order.
 * The last test stands apart from the fixture and checks how the script parser names the place of
 * a fault.
 */
#include "AdTestSupport.h"

#include "monetisation/AdProviderExtensions.h"
#include "monetisation/MaxAdProvider.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/SocialAdSdkStandIn.h"
#include "services/MarketingConfig.h"
#include "utilities/Exceptions.h"

using namespace AdTest;
using Korvane::Orlath::Ad::AdInternalResult;
using Korvane::Orlath::Ad::BannerPosition;
using Korvane::Orlath::Ad::ConsentState;
using Korvane::Orlath::Ad::Providers::AdProviderExtensions;
using Korvane::Orlath::Ad::Providers::MaxAdProvider;
using Platform::AdMediationSdk;
using Platform::AppPlatform;

namespace
{
    // GoogleTest builds a new fixture per test. The member order matters: sdk is initialised from
    // screen and provider from sdk, so each must be declared after what it uses. The engine comes
    // first and is therefore destroyed last.
    struct Provider : testing::Test
    {
        Platform::Engine engine{Platform::EngineOptions{Frame}};
        std::shared_ptr<Platform::ScriptedAdPresenter> screen = std::make_shared<Platform::ScriptedAdPresenter>();
        // These two ids are the interstitial and rewarded units that the Android configuration
        // yields, so the provider's configured units have a script to play.
        std::shared_ptr<AdMediationSdk> sdk =
            std::make_shared<AdMediationSdk>(Script({{"0000000000000a02", {0}}, {"0000000000000a03", {0}}}), screen);
        Korvane::Orlath::Configs::MarketingConfig config;
        MaxAdProvider provider{sdk, AppPlatform::Android};

        // Begins the start and returns its task. Nothing completes here; the caller has to run
        // frames before reading the result.
        Platform::Task<bool> Start() { return AdProviderExtensions::InitAsync(provider, config, "player-1"); }
    };
}

TEST_F(Provider, TheUnitIdsComeFromTheConfigurationOfThePlatform)
{
    struct Case
    {
        AppPlatform platform;
        std::string banner, inter, rewarded;
    };
    const Case cases[] = {
        {AppPlatform::Android, "0000000000000a01", "0000000000000a02", "0000000000000a03"},
        {AppPlatform::IPhone, "0000000000000b01", "0000000000000b02", "0000000000000b03"},
        {AppPlatform::Editor, "some_id", "some_id", "some_id"},
    };
    // Initialize is called on a new provider per platform, and the ids are read straight after it
    // without running a frame, so they must be set before the network reports its start.
    for (const auto& c : cases)
    {
        MaxAdProvider onPlatform(sdk, c.platform);
        EXPECT_EQ(onPlatform.BannerAdId(), "some_id") << "until started";
        onPlatform.Initialize(config, "player-1", [](bool) {});
        EXPECT_EQ(onPlatform.BannerAdId(), c.banner);
        EXPECT_EQ(onPlatform.InterAdId(), c.inter);
        EXPECT_EQ(onPlatform.RewardedAdId(), c.rewarded);
    }
}

TEST_F(Provider, TheStartAnswersOnceWhenTheNetworkReportsIt)
{
    // A recognisable value that the loop at the end searches for in the captured log messages.
    config.AdSdkKey = "secret-key-123";
    // Placed before Start so that messages logged during the call itself are captured too.
    Platform::LogCapture log;
    auto started = Start();
    EXPECT_FALSE(started.IsCompleted()) << "the report comes on the main thread";
    engine.RunFrames(2);
    // Fatal, because the result is read next and the task must have completed by then.
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_TRUE(started.Result());
    EXPECT_EQ(sdk->UserId(), "player-1");
    EXPECT_EQ(sdk->OnSdkInitialized.Count(), 0u) << "the start handler removes itself";
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.Message.find("secret-key-123"), std::string::npos) << entry.Message;
}

TEST_F(Provider, AStartThatNeverComesOrCannotBeMadeAnswersAsItShould)
{
    // With nullopt as the second script argument the SDK doesn't report a start, so the task stays
    // pending through the 64 frames below instead of failing after a timeout.
    auto never = std::make_shared<AdMediationSdk>(Script({}, std::nullopt), screen);
    MaxAdProvider silent(never, AppPlatform::Android);
    auto waiting = AdProviderExtensions::InitAsync(silent, config, "player-1");
    engine.RunFrames(64);
    EXPECT_FALSE(waiting.IsCompleted()) << "a network that never starts never answers";

    // A provider may be built on a null SDK; the failure shows up when it is started.
    MaxAdProvider none(nullptr, AppPlatform::Android);
    // A list rather than a flag, so that the comparison also proves the callback ran exactly once.
    std::vector<bool> answers;
    EXPECT_THROW(none.Initialize(config, "player-1", [&](bool started) { answers.push_back(started); }),
                 Korvane::Utilities::InvalidOperationException);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the failure is reported first, then thrown";
    // The exception leaves the InitAsync call itself and isn't stored in the returned task, so
    // callers must guard the call as well as the wait.
    EXPECT_THROW(AdProviderExtensions::InitAsync(none, config, "player-1"),
                 Korvane::Utilities::InvalidOperationException);
}

TEST_F(Provider, TheBannerHeightIsTheNetworksSizeTimesTheDensityTruncated)
{
    struct Case
    {
        bool tablet;
        double density;
        int height;
    };
    // The base height is 50 on phones and 90 on tablets. 50 * 2.625 = 131.25 gives 131, and 90 *
    // 2.99 = 269.1 gives 269.
    const Case cases[] = {{false, 1, 50}, {false, 2.625, 131}, {true, 1.5, 135}, {true, 2.99, 269}};
    for (const auto& c : cases)
    {
        auto script = Script({});
        script.Tablet = c.tablet;
        script.Density = c.density;
        MaxAdProvider sized(std::make_shared<AdMediationSdk>(script, screen), AppPlatform::Android);
        EXPECT_EQ(sized.GetBannerHeight(), c.height) << c.tablet << " " << c.density;
    }
    // Without an SDK the height is 0 and nothing is thrown, unlike Initialize on the same kind of
    // provider.
    EXPECT_EQ(MaxAdProvider(nullptr, AppPlatform::Android).GetBannerHeight(), 0);
}

TEST_F(Provider, ABannerIsMadeTransparentAtItsEdgeAndAdaptiveOnlyWhenAsked)
{
    // Both banners live on the same SDK, so they need different ids to keep their anchors and
    // extras apart.
    for (bool adaptive : {false, true})
    {
        const std::string id = adaptive ? "adaptive" : "fixed";
        bool created = false;
        // The callback runs before LoadBanner returns, which is why created can be read with no
        // frame in between.
        provider.LoadBanner(id, adaptive ? BannerPosition::Top : BannerPosition::Bottom, adaptive,
                            [&](bool made) { created = made; });
        EXPECT_TRUE(created) << "made at once; the fill is reported later";
        EXPECT_EQ(sdk->BannerAnchorOf(id),
                  adaptive ? Platform::BannerAnchor::TopCenter : Platform::BannerAnchor::BottomCenter);
        EXPECT_EQ(sdk->BannerBackgroundOf(id)->a, 0.0f);
        // A fixed banner must lack the extra altogether; setting it to a false value would still
        // count as 1.
        EXPECT_EQ(sdk->BannerExtrasOf(id).count("adaptive_banner"), adaptive ? 1u : 0u);
    }
}

TEST_F(Provider, ConsentAndMuteReachTheNetworkAndTheSocialNetworksSdk)
{
    auto java = std::make_shared<Platform::JavaEnvironment>();
    Platform::SocialAdSdkStandIn::Install(*java);
    // The current environment is shared state outside the fixture, so the test puts it back to
    // null once it is done with it.
    Platform::JavaEnvironment::SetCurrent(java);
    struct Case
    {
        ConsentState state;
        std::optional<bool> consent;
        std::size_t args;
        std::vector<std::string> options;
    };
    // NotAsked leaves the SDK's consent unset and makes no Java call. Applied passes one argument,
    // an empty string array, while Declined passes three.
    const Case cases[] = {
        {ConsentState::NotAsked, std::nullopt, 0, {}},
        {ConsentState::Applied, true, 1, {}},
        {ConsentState::Declined, false, 3, {"LDU"}},
    };
    for (const auto& c : cases)
    {
        // The environment serves all rows, so earlier calls are dropped to keep the count per row.
        // The SDK is made anew instead, because its consent must start out unset.
        java->ClearCalls();
        auto fresh = std::make_shared<AdMediationSdk>(Script({}), screen);
        MaxAdProvider consenting(fresh, AppPlatform::Android);
        consenting.SetUserConsent(c.state);
        EXPECT_EQ(fresh->HasUserConsent(), c.consent);
        const auto calls = java->CallsOf(Platform::SocialAdSdkStandIn::Method);
        ASSERT_EQ(calls.size(), c.args == 0 ? 0u : 1u);
        // There is no recorded call to inspect in this row, so calls[0] below must not be reached.
        if (c.args == 0)
            continue;
        ASSERT_EQ(calls[0].Args.size(), c.args);
        EXPECT_EQ(calls[0].Args[0].AsStringArray(), c.options);
        if (c.args == 3)
        {
            EXPECT_EQ(calls[0].Args[1].AsInt(), 1);
            EXPECT_EQ(calls[0].Args[2].AsInt(), 1000);
        }
    }
    // A value outside the handled states is refused with an exception and not treated as one of
    // them.
    EXPECT_THROW(provider.SetUserConsent(static_cast<ConsentState>(3)),
                 Korvane::Utilities::ArgumentOutOfRangeException);

    // Without the social network's class the consent still reaches the mediation SDK.
    Platform::JavaEnvironment::SetCurrent(std::make_shared<Platform::JavaEnvironment>());
    EXPECT_NO_THROW(provider.SetUserConsent(ConsentState::Declined));
    EXPECT_EQ(sdk->HasUserConsent(), false);
    Platform::JavaEnvironment::SetCurrent(nullptr);

    // Muting and then unmuting shows that the flag is passed on in both directions.
    for (bool muted : {true, false})
    {
        provider.SetMuted(muted);
        EXPECT_EQ(sdk->IsMuted(), muted);
    }
}

TEST_F(Provider, OffAndroidTheSocialNetworksCallIsSkipped)
{
    MaxAdProvider inEditor{sdk, AppPlatform::Editor};
    auto java = std::make_shared<Platform::JavaEnvironment>();
    // The Java class is installed here, so the empty call list below is due to the platform and
    // not to a missing class.
    Platform::SocialAdSdkStandIn::Install(*java);
    Platform::JavaEnvironment::SetCurrent(java);
    Platform::LogCapture log;
    inEditor.SetUserConsent(ConsentState::Applied);
    EXPECT_TRUE(java->CallsOf(Platform::SocialAdSdkStandIn::Method).empty());
    // Skipping the Java call must not skip the consent given to the mediation SDK.
    EXPECT_EQ(sdk->HasUserConsent(), true);
    bool logged = false;
    for (const auto& entry : log.Entries())
        logged = logged || entry.Message.find("setDataProcessingOptions skipped") != std::string::npos;
    EXPECT_TRUE(logged);
    Platform::JavaEnvironment::SetCurrent(nullptr);
}

TEST_F(Provider, EachShowHearsTheNetworkUntilItsAdGoes)
{
    std::vector<std::string> first, second;
    // The returned handler keeps a reference to the vector, so the vector must outlive the show.
    // Entries read as the result's number and the unit, such as "2 u"; the optional code is
    // dropped.
    auto record = [](std::vector<std::string>& into) {
        return [&into](AdInternalResult result, const std::string& unit, std::optional<int>) {
            into.push_back(std::to_string(static_cast<int>(result)) + " " + unit);
        };
    };
    provider.ShowRewarded("u", record(first));
    provider.ShowRewarded("u", record(second));
    // Raised by hand and handled within the call, so no frames are needed. Both shows are for unit
    // u, and both are still subscribed.
    sdk->Rewarded.Clicked.Raise("u");
    EXPECT_EQ(first, std::vector<std::string>{"2 u"}) << "one report reaches both";
    EXPECT_EQ(second, std::vector<std::string>{"2 u"});
    sdk->Rewarded.Hidden.Raise("u");
    // Comes after Hidden on purpose: the handlers are gone by then, so the reward adds no third
    // entry. A reward has to arrive before the close to be heard.
    sdk->Rewarded.RewardReceived.Raise("u", "reward", 1);
    EXPECT_EQ(first, (std::vector<std::string>{"2 u", "4 u"})) << "the close ends the show's handlers";
    EXPECT_EQ(sdk->Rewarded.RewardReceived.Count(), 0u);

    std::vector<std::string> loads;
    // Entries read as loaded flag, unit and code, with -1 standing for a missing code. The failure
    // below gives "0 i 204".
    provider.LoadInterstitial("i", [&](bool loaded, const std::string& unit, std::optional<int> code) {
        loads.push_back(std::to_string(loaded) + " " + unit + " " + std::to_string(code.value_or(-1)));
    });
    sdk->Interstitial.LoadFailed.Raise("i", 204);
    // The first answer ends the load, so this later success for the same unit adds no entry.
    sdk->Interstitial.Loaded.Raise("i");
    EXPECT_EQ(loads, std::vector<std::string>{"0 i 204"});
}

TEST_F(Provider, AScriptedFullScreenAdReportsAsAPhoneWould)
{
    struct Case
    {
        bool rewarded;
        Platform::AdPresentationEnd end;
        std::vector<std::string> reports;
    };
    using End = Platform::AdPresentationEnd;
    // An interstitial reports 1 then 4 whether it was completed or closed early. A rewarded ad
    // closed early reports just 4, without the 1 that a completed one gives first, and a failed
    // display reports 3 with no 4 after it.
    const Case cases[] = {
        {false, End::Completed, {"1", "4"}}, {false, End::ClosedEarly, {"1", "4"}}, {true, End::Completed, {"1", "4"}},
        {true, End::ClosedEarly, {"4"}},     {true, End::FailedToDisplay, {"3"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rewarded << " " << static_cast<int>(c.end));
        const std::string unit = c.rewarded ? "0000000000000a03" : "0000000000000a02";
        provider.Initialize(config, "p", [](bool) {});
        bool loaded = false;
        auto onLoad = [&](bool ok, const std::string&, std::optional<int>) { loaded = ok; };
        // Loading answers through the callback while frames run, so loaded is still false on
        // return and is checked after RunFrames.
        c.rewarded ? provider.LoadRewarded(unit, onLoad) : provider.LoadInterstitial(unit, onLoad);
        engine.RunFrames(2);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(c.rewarded ? provider.IsRewardedReady(unit) : provider.IsInterstitialReady(unit));
        EXPECT_EQ(provider.GetNetworkName(unit), "SimNet");
        // The ending has to be set before the show, as the screen uses it to decide how the ad
        // finishes.
        screen->Answers = {c.end};
        std::vector<std::string> reports;
        auto onShow = [&](AdInternalResult result, const std::string&, std::optional<int>) {
            reports.push_back(std::to_string(static_cast<int>(result)));
        };
        c.rewarded ? provider.ShowRewarded(unit, onShow) : provider.ShowInterstitial(unit, onShow);
        // The whole list is compared after these frames, so a missing, extra or reordered report
        // fails the row.
        engine.RunFrames(3);
        EXPECT_EQ(reports, c.reports);
    }
}

TEST(AdSimScript, AFaultIsNamedByItsPlace)
{
    struct Case
    {
        const char* text;
        const char* place;
    };
    // Places are dotted paths with zero-based indexes: in ["fill", 0] the second entry is at
    // fault, which gives units.a.attempts[1]. Faults of the text as a whole are placed at (file).
    const Case cases[] = {
        {"[]", "(file): must be an object"},
        {"{", "(file): is not JSON"},
        {R"({"startDelayMs": -1})", "startDelayMs:"},
        {R"({"density": 0})", "density:"},
        {R"({"tablet": 1})", "tablet:"},
        {R"({"units": {"a": {"attempts": []}}})", "units.a.attempts:"},
        {R"({"units": {"a": {"attempts": ["fill", 0]}}})", "units.a.attempts[1]:"},
        {R"({"units": {"a": {"attempts": ["miss"]}}})", "units.a.attempts[0]:"},
        {R"({"units": {"a": {"network": 3}}})", "units.a.network:"},
    };
    for (const auto& c : cases)
    {
        try
        {
            Platform::AdSimScript::Parse(c.text);
            // Reached when Parse accepts a faulty text. It records a failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << c.text << " was taken";
        }
        catch (const Korvane::Utilities::ArgumentException& error)
        {
            // The message must hold the script's file name directly followed by the place; the
            // wording after the place is left open for most rows.
            EXPECT_NE(std::string(error.what()).find(std::string("ads-sim.json: ") + c.place), std::string::npos)
                << error.what();
        }
    }
    // Parses the real script from the assets directory, so adding or removing a unit there means
    // changing the count below.
    const auto shipped = Platform::AdSimScript::Parse(AdMediationSdk::ReadScript(NUMBERS_ASSETS_DIR));
    EXPECT_EQ(shipped.Units.size(), 6u);
    // Null is a valid delay and parses to no value, whereas -1 in the table above is refused.
    const auto never = Platform::AdSimScript::Parse(R"({"startDelayMs": null})");
    EXPECT_FALSE(never.StartDelayMs.has_value());
}
