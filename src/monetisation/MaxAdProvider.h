#pragma once

#include "monetisation/IAdProvider.h"
#include "platform/engine/Application.h"
#include "platform/reactive/Subscription.h"

#include <memory>
#include <vector>

namespace Platform
{
    class AdMediationSdk;
}

namespace Korvane::Orlath::Ad::Providers
{
    // The ad-mediation SDK as an IAdProvider. Without an SDK its start fails and every other
    // operation does nothing.
    class MaxAdProvider final : public IAdProvider
    {
    public:
        static constexpr const char* UnsetId = "some_id";
        static constexpr const char* AdaptiveBannerKey = "adaptive_banner";

        MaxAdProvider(std::shared_ptr<Platform::AdMediationSdk> sdk, Platform::AppPlatform platform);
        ~MaxAdProvider() override;

        std::string BannerAdId() const override { return _bannerAdUnitId; }
        std::string InterAdId() const override { return _interAdUnitId; }
        std::string RewardedAdId() const override { return _rewardedAdUnitId; }

        void ShowInterstitial(const std::string& id, ShowCallback callback) override;
        void ShowRewarded(const std::string& id, ShowCallback callback) override;
        // Throws "Max sdk init failed" after calling back false when a step throws.
        void Initialize(const Configs::MarketingConfig& config, const std::string& userId,
                        std::function<void(bool)> callback) override;
        void ShowBanner(const std::string& id) override;
        void HideBanner(const std::string& id) override;
        void LoadBanner(const std::string& id, BannerPosition position, bool adaptive,
                        std::function<void(bool)> callback) override;
        void LoadInterstitial(const std::string& id, LoadCallback callback) override;
        void LoadRewarded(const std::string& id, LoadCallback callback) override;
        int GetBannerHeight() override;
        void SetMuted(bool state) override;
        std::optional<std::string> GetNetworkName(const std::string& id) override;
        // ArgumentOutOfRangeException ("state") for a value outside the three answers.
        void SetUserConsent(ConsentState state) override;
        bool IsInterstitialReady(const std::string& id) override;
        bool IsRewardedReady(const std::string& id) override;
        void ShowMediationDebugger() override;

        // Removes the banner handlers and every handler a show or load still holds.
        void Dispose() override;

    private:
        // Handlers of one show or load: all removed together.
        struct CallHandlers
        {
            std::vector<Platform::Subscription> Subscriptions;
            void Remove() { Subscriptions.clear(); }
        };
        std::shared_ptr<CallHandlers> NewHandlers();
        Platform::AdMediationSdk& Sdk() const;
        void Show(bool rewarded, const std::string& id, ShowCallback callback);
        void Load(bool rewarded, const std::string& id, LoadCallback callback, const char* failure);

        std::string _bannerAdUnitId = UnsetId;
        std::string _interAdUnitId = UnsetId;
        std::string _rewardedAdUnitId = UnsetId;
        std::shared_ptr<Platform::AdMediationSdk> _sdk;
        Platform::AppPlatform _platform;
        std::vector<Platform::Subscription> _bannerHandlers;
        // Held until their call ends.
        std::vector<std::shared_ptr<CallHandlers>> _callHandlers;
    };

    // Passes the consent on to the mediated social network's own SDK, through the Java bridge.
    // Off Android, or without the bridge, the call is skipped and logged.
    void SetDataProcessingOptions(Platform::AppPlatform platform,
                                  const std::vector<std::string>& dataProcessingOptions);
    void SetDataProcessingOptions(Platform::AppPlatform platform, const std::vector<std::string>& dataProcessingOptions,
                                  int country, int state);
}
