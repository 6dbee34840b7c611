/*
 * Sets the contract between the ad units and an ad network: units ask for loads and shows by unit
 * id, and full-screen ads get their answers through callbacks. Banners have a plain success
 * callback for loading, plus events.
 */
#pragma once

#include "monetisation/AdInternalResult.h"
#include "platform/di/Interfaces.h"
#include "platform/reactive/Event.h"
#include "services/ConsentState.h"

#include <functional>
#include <optional>
#include <string>

namespace Korvane::Orlath::Configs
{
    // Only a reference to it is passed here, so the declaration is enough without the config
    // header.
    struct MarketingConfig;
}

namespace Korvane::Orlath::Ad::Providers
{
    // One ad network as the ad units use it: three unit ids, start, banner, interstitial and
    // rewarded loads and shows with result callbacks, banner height, mute, consent, readiness.
    class IAdProvider : public Platform::IDisposable
    {
    public:
        using ShowCallback =
            std::function<void(AdInternalResult, const std::string& unitId, std::optional<int> errorCode)>;
        using LoadCallback = std::function<void(bool loaded, const std::string& unitId, std::optional<int> errorCode)>;

        ~IAdProvider() override = default;

        // The events live in the base, so a listener can subscribe through an IAdProvider
        // reference, whichever network implements it.
        Platform::Event<std::string> OnBannerLoaded;
        Platform::Event<std::string, int> OnBannerLoadFailed;
        Platform::Event<std::string> OnBannerClicked;

        virtual std::string BannerAdId() const = 0;
        virtual std::string InterAdId() const = 0;
        virtual std::string RewardedAdId() const = 0;
        // FullScreenAd completes a show only when the unit id in the callback equals its own, so
        // an implementation must pass back the id it was given.
        virtual void ShowInterstitial(const std::string& id, ShowCallback callback) = 0;
        virtual void ShowRewarded(const std::string& id, ShowCallback callback) = 0;
        virtual void Initialize(const Configs::MarketingConfig& config, const std::string& userId,
                                std::function<void(bool)> callback) = 0;
        virtual void ShowBanner(const std::string& id) = 0;
        virtual void HideBanner(const std::string& id) = 0;
        virtual void LoadBanner(const std::string& id, BannerPosition position, bool adaptive,
                                std::function<void(bool)> callback) = 0;
        // The same id rule holds for loads; a failed load without an error code is kept as error
        // 0.
        virtual void LoadInterstitial(const std::string& id, LoadCallback callback) = 0;
        virtual void LoadRewarded(const std::string& id, LoadCallback callback) = 0;
        virtual int GetBannerHeight() = 0;
        virtual void SetMuted(bool state) = 0;
        // An empty answer is allowed; FullScreenAd then stores an empty network name.
        virtual std::optional<std::string> GetNetworkName(const std::string& id) = 0;
        virtual void SetUserConsent(ConsentState state) = 0;
        virtual bool IsInterstitialReady(const std::string& id) = 0;
        virtual bool IsRewardedReady(const std::string& id) = 0;
        virtual void ShowMediationDebugger() = 0;
    };
}
