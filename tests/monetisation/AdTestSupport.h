/*
 * Gives the ad tests two ways to stand in for a network. FakeProvider replaces the provider itself
 * and leaves each interstitial or rewarded answer to the test, while Root runs the real services
 * over an SDK that follows a script built by Script. Root's constructor does the wiring but loads
 * nothing, so a test can still swap the SDK or flip a switch before it calls Load. After that,
 * frames run on the engine carry the work forward, and the shared sdk and screen objects, together
 * with Sent, show what came of it.
 */
#pragma once

#include "monetisation/AdService.h"
#include "monetisation/IAdProvider.h"
#include "monetisation/ISplashScreens.h"
#include "monetisation/QuorvexService.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AnalyticsBackends.h"
#include "platform/sdk/IReachability.h"
#include "services/AnalyticsService.h"
#include "services/AppService.h"
#include "services/AttService.h"
#include "services/AudioService.h"
#include "services/DeviceServicesSupport.h"
#include "screen/CampaignTestSupport.h"
#include "shell/ServicesRoot.h"
#include "services/GdprService.h"
#include "services/IQuorvexService.h"
#include "services/NetworkService.h"
#include "services/ProfileService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AdTest
{
    using Korvane::Orlath::Ad::AdInternalResult;
    using Korvane::Orlath::Ad::AdResult;

    // A power of two is exact in binary, so adding up 64 frames gives exactly 1.0 with no rounding
    // drift in time checks.
    constexpr double Frame = 1.0 / 64.0;

    // An ad network that answers when the test says: it keeps every callback it was given.
    class FakeProvider : public Korvane::Orlath::Ad::Providers::IAdProvider
    {
    public:
        std::string BannerAdId() const override { return "banner"; }
        std::string InterAdId() const override { return "inter"; }
        std::string RewardedAdId() const override { return "rewarded"; }
        // Interstitial and rewarded shows share the one Show slot, so a second show of either kind
        // replaces the callback of the first. Nothing is answered until AnswerShow is called.
        void ShowInterstitial(const std::string& id, ShowCallback callback) override
        {
            Shows.push_back(id);
            Show = std::move(callback);
        }
        void ShowRewarded(const std::string& id, ShowCallback callback) override
        {
            Shows.push_back(id);
            Show = std::move(callback);
        }
        // Answers success inside the call, so a start over this provider never has to wait for a
        // frame.
        void Initialize(const Korvane::Orlath::Configs::MarketingConfig&, const std::string&,
                        std::function<void(bool)> callback) override
        {
            callback(true);
        }
        void ShowBanner(const std::string& id) override { Calls.push_back("show " + id); }
        void HideBanner(const std::string& id) override { Calls.push_back("hide " + id); }
        // Unlike the other two loads, a banner is answered at once. A test that wants a failure
        // sets BannerCreated to false before the load.
        void LoadBanner(const std::string& id, Korvane::Orlath::Ad::BannerPosition, bool,
                        std::function<void(bool)> callback) override
        {
            Loads.push_back(id);
            callback(BannerCreated);
        }
        // Shares the Load slot with LoadRewarded: if both are requested in turn, only the later
        // one can be answered, though Loads records both ids.
        void LoadInterstitial(const std::string& id, LoadCallback callback) override
        {
            Loads.push_back(id);
            Load = std::move(callback);
        }
        void LoadRewarded(const std::string& id, LoadCallback callback) override
        {
            Loads.push_back(id);
            Load = std::move(callback);
        }
        int GetBannerHeight() override { return BannerHeight; }
        void SetMuted(bool) override {}
        std::optional<std::string> GetNetworkName(const std::string&) override { return "FakeNet"; }
        void SetUserConsent(Korvane::Orlath::Ad::ConsentState) override {}
        bool IsInterstitialReady(const std::string&) override { return Ready; }
        bool IsRewardedReady(const std::string&) override { return Ready; }
        void ShowMediationDebugger() override {}
        void Dispose() override {}

        // Answers the latest load.
        void AnswerLoad(bool loaded, const std::string& unit, std::optional<int> code = std::nullopt)
        {
            // Calls a copy because the callback may request another load, which assigns to Load
            // while the old callable is still running. Load starts empty, so a load has to be
            // requested first; it is not cleared here, so the same request can be answered again.
            auto load = Load;
            load(loaded, unit, code);
        }
        void AnswerShow(AdInternalResult result, const std::string& unit)
        {
            // Copied for the same reason as in AnswerLoad: a new show started from the callback
            // overwrites Show.
            auto show = Show;
            show(result, unit, std::nullopt);
        }

        // One flag for both kinds; it is independent of AnswerLoad, so a test changes it by hand
        // when readiness should follow a load.
        bool Ready = true;
        bool BannerCreated = true;
        int BannerHeight = 131;
        // Ids in the order of the calls, with banner, interstitial and rewarded loads mixed in one
        // list.
        std::vector<std::string> Loads;
        std::vector<std::string> Shows;
        // Banner visibility only, as text such as "show banner" or "hide banner".
        std::vector<std::string> Calls;
        LoadCallback Load;
        ShowCallback Show;
    };

    using NetworkSwitch = HudTest::SwitchableReachability;
    using OwnMixer = ShellTest::OwnMixer;

    // The stand-in ad network the shipped way, with unit answers of the test's own.
    inline Platform::AdSimScript Script(std::map<std::string, std::vector<int>> attempts,
                                        std::optional<int> startDelayMs = 0)
    {
        Platform::AdSimScript script;
        // An empty delay stands for a network that does not start in time; the default 0 starts it
        // without delay.
        script.StartDelayMs = startDelayMs;
        script.Density = 2;
        // Each list holds one answer per load attempt, so {204, 0} fails once and then loads. A
        // unit not named in the map gets no entry, and the named ones all report "SimNet" as their
        // network.
        for (auto& [id, list] : attempts)
            script.Units[id] = {"SimNet", list};
        return script;
    }

    // The root scene's services the ads and campaigns stand on, with the ad network's stand-in
    // as the current SDK; loaded by Load().
    struct Root : OwnMixer
    {
        // Has to stay above the service references: members are initialised in declaration order,
        // and those initialisers call into root.
        DeviceTest::Root root;
        Platform::AnalyticsBackends backends;
        NetworkSwitch reachability;
        // Shared with the SDK, so its Presented count can be read by the test after a show.
        std::shared_ptr<Platform::ScriptedAdPresenter> screen = std::make_shared<Platform::ScriptedAdPresenter>();
        // Empty until the constructor body creates it; the ad service is then given the same
        // object, so tests can read its mute state and load counts.
        std::shared_ptr<Platform::AdMediationSdk> sdk;
        Korvane::Orlath::ConfigService& config = root.AddConfig();
        Korvane::Orlath::AppService& app = root.Add<Korvane::Orlath::AppService>();
        Korvane::Orlath::ProfileService& profile = root.Add<Korvane::Orlath::ProfileService>();
        Korvane::Orlath::GdprService& gdpr = root.Add<Korvane::Orlath::GdprService>();
        Korvane::Orlath::AttService& att = root.Add<Korvane::Orlath::AttService>();
        Korvane::Orlath::AudioService& audio = root.Add<Korvane::Orlath::AudioService>();
        Korvane::Orlath::AnalyticsService& analytics = root.Add<Korvane::Orlath::AnalyticsService>();
        Korvane::Orlath::NetworkService& network = root.Add<Korvane::Orlath::NetworkService>();
        Korvane::Orlath::Ad::AdService& ads = root.Add<Korvane::Orlath::Ad::AdService>();
        Korvane::Orlath::QuorvexService& quorvex = AddQuorvex();

        // The campaign service's waiting screens: two objects of the root scene, inactive.
        struct Splashes : Korvane::Orlath::Quorvex::ISplashScreens
        {
            Platform::SceneObject* Popup = nullptr;
            Platform::SceneObject* Loader = nullptr;
            Platform::SceneObject* SplashScreenPopup() override { return Popup; }
            Platform::SceneObject* SplashScreenLoader() override { return Loader; }
            Korvane::Orlath::Quorvex::IOfferLoader* SplashScreenLoaderIndicator() override { return nullptr; }
            Korvane::Orlath::Quorvex::IBoosterOfferPopup* PopupGetBooster() override { return nullptr; }
            Korvane::Orlath::Quorvex::IFreeBoostersPopup* PopupGetBoosterFree() override { return nullptr; }
            Korvane::Orlath::Quorvex::ITripleOfferPopup* PopupTripleOffer() override { return nullptr; }
            Korvane::Orlath::Quorvex::IRetryPopup* PopupMistake() override { return nullptr; }
        } splashes;

        // By default each of the three units loads on its first attempt.
        explicit Root(Platform::AppPlatform platform = Platform::AppPlatform::Android,
                      Platform::AdSimScript script =
                          Script({{"0000000000000a01", {0}}, {"0000000000000a02", {0}}, {"0000000000000a03", {0}}}))
            : root(platform)
        {
            // Stored before any service loads, so that the start finds a consent to pass on to the
            // SDK.
            Korvane::Orlath::GdprService::SetConsentState(root.engine.GetPrefs(),
                                                          Korvane::Orlath::Ad::ConsentState::Applied);
            root.Bind(backends);
            root.Bind<Platform::IReachability>(reachability);
            splashes.Popup = &root.scene->CreateObject("SplashScreenPopup", false);
            splashes.Loader = &root.scene->CreateObject("SplashScreenLoader", false);
            root.Bind<Korvane::Orlath::Quorvex::ISplashScreens>(splashes);
            // Ties the network service to engine time, so its waits pass by running frames and not
            // by the wall clock. The lambda holds this, so a Root must stay where it was built.
            network.SetTimeSource([this] { return root.engine.GetClock().Time(); });
            sdk = std::make_shared<Platform::AdMediationSdk>(std::move(script), screen);
            ads.SetSdk(sdk);
        }

        Korvane::Orlath::QuorvexService& AddQuorvex()
        {
            auto& service = root.scene->CreateObject("QuorvexService").AddComponent<Korvane::Orlath::QuorvexService>();
            // Binds one instance under both its class and its interface, so resolving either gives
            // the same service. The lambda refers to the component in the scene, not to a local,
            // and so stays valid after this function returns.
            root.installer->Bindings.push_back([&service](Platform::DiContainer& c) {
                c.Bind<Korvane::Orlath::QuorvexService, Korvane::Orlath::IQuorvexService>(service);
            });
            return service;
        }

        // Loads the ads and the campaigns, and lets the units load.
        void Load(int frames = 30)
        {
            root.Load(quorvex);
            root.Load(analytics);
            auto load = ads.Load();
            // The limit of 768 frames, twelve seconds, lies above the time the ad start waits for
            // a silent network, so even that start can finish here.
            root.engine.RunUntil([&] { return load.IsCompleted(); }, 64 * 12);
            // A failed ASSERT leaves only this function, which must return void for it; the
            // calling test goes on.
            ASSERT_TRUE(load.IsCompleted());
            root.engine.RunFrames(frames);
        }

        Platform::Engine& engine() { return root.engine; }
        double Now() { return root.engine.GetClock().Time(); }

        // The analytics events sent so far, by name, as the diagnostic driver logs them.
        int Sent(const std::string& name) const
        {
            int count = 0;
            for (const auto& entry : root.log.Entries())
                count += entry.Message.starts_with("[DiagnosticDriver]: " + name + "\n") ? 1 : 0;
            return count;
        }
    };
}
