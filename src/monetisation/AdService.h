#pragma once

#include "monetisation/AdInternalResult.h"
#include "monetisation/BannerAd.h"
#include "monetisation/InterstitialAd.h"
#include "monetisation/RewardedAd.h"
#include "platform/reactive/Subscription.h"
#include "services/ConsentState.h"
#include "services/Service.h"

#include <memory>
#include <string>

namespace Platform
{
    class AdMediationSdk;
}

namespace Korvane::Orlath
{
    class AnalyticsService;
    class AppService;
    class AudioService;
    class ConfigService;
    class NetworkService;
    class ProfileService;
}

namespace Korvane::Orlath::Ad
{
    namespace Providers
    {
        class IAdProvider;
    }

    // The game's advertising: starts the ad network with the player's id, keeps one banner,
    // one interstitial and one rewarded unit loaded, passes consent and the music switch on,
    // and offers the two full-screen shows behind the network check, each followed by its
    // analytics event. When the network does not start (or not in time) there are no units:
    // every unit reads as none and every show fails.
    class AdService : public Korvane::Utilities::Services::Service
    {
    public:
        // How long the start waits for the ad network before going on without ads.
        static constexpr int ProviderStartTimeoutMs = 10000;

        AdService();
        ~AdService() override;

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(AppService* app, NetworkService* network, AnalyticsService* analytics, ConfigService* config,
                       AudioService* audio, ProfileService* profile);

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        // The SDK the provider adapts; the process's current one unless set.
        void SetSdk(std::shared_ptr<Platform::AdMediationSdk> sdk) { _sdk = std::move(sdk); }

        // The source is kept by value: the show outlives the caller's text.
        Platform::Task<AdResult> TryShowRewardedAdAsync(std::string source, Platform::CancellationToken ct = {});
        Platform::Task<AdResult> TryShowInterAdAsync(std::string source, Platform::CancellationToken ct = {});
        void SetUserConsent(ConsentState state);
        void ShowMediationDebugger();

        Ad::BannerAd* BannerAd() const { return _bannerAd.get(); }
        Ad::InterstitialAd* InterstitialAd() const { return _interstitialAd.get(); }
        Ad::RewardedAd* RewardedAd() const { return _rewardedAd.get(); }

    protected:
        Platform::Task<> InitializeAsync() override;
        // The provider's start answers started; the time-out answers it false if the start is late.
        Platform::Task<> ForwardStart(Platform::Task<bool> start, Platform::TaskCompletionSource<bool> started);
        Platform::Task<> StartTimeout(Platform::TaskCompletionSource<bool> started);
        void Bind(Platform::DiContainer& container) override;
        void Terminate() override;
        void OnDestroy() override;

        // Before the units: they hold it.
        std::unique_ptr<Providers::IAdProvider> _provider;
        std::unique_ptr<Ad::BannerAd> _bannerAd;
        std::unique_ptr<Ad::InterstitialAd> _interstitialAd;
        std::unique_ptr<Ad::RewardedAd> _rewardedAd;

    private:
        Platform::Task<AdResult> Gate(FullScreenAd* unit);

        AppService* _app = nullptr;
        NetworkService* _networkService = nullptr;
        AnalyticsService* _analytics = nullptr;
        ConfigService* _config = nullptr;
        AudioService* _audio = nullptr;
        ProfileService* _profile = nullptr;
        std::shared_ptr<Platform::AdMediationSdk> _sdk;
        Platform::Subscription _musicChanged;
    };
}
