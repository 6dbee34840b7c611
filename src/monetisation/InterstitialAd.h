/*
 * Declares the interstitial form of a full-screen ad, which supplies the provider calls and result
 * handling that the base class leaves open.
 */
#pragma once

#include "monetisation/FullScreenAd.h"

namespace Korvane::Orlath::Ad
{
    // The interstitial unit: a show answers Showed when the ad was displayed before it closed.
    class InterstitialAd : public FullScreenAd
    {
    public:
        // The provider may be null here, but Ready, ProviderLoad and ProviderShow dereference it
        // unchecked, so they need one.
        explicit InterstitialAd(Providers::IAdProvider* provider = nullptr, std::string id = {}, int maxRetries = 0)
            : FullScreenAd(provider, std::move(id), maxRetries)
        {
        }

        // Raised when the ad appears, before the show has finished.
        Platform::Event<BaseAd&> OnDisplayed;

    protected:
        bool Ready() const override;
        void ProviderLoad(const std::string& id,
                          std::function<void(bool, const std::string&, std::optional<int>)> callback) override;
        void ProviderShow(
            const std::string& id,
            std::function<void(AdInternalResult, const std::string&, std::optional<int>)> callback) override;
        void OnShowResult(Show& show, AdInternalResult result, const std::string& unitId) override;
    };
}
