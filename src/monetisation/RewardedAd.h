#pragma once

#include "monetisation/FullScreenAd.h"

namespace Korvane::Orlath::Ad
{
    // The rewarded video unit: a show answers Showed as soon as the reward is earned, while
    // the ad may still be on screen.
    class RewardedAd : public FullScreenAd
    {
    public:
        explicit RewardedAd(Providers::IAdProvider* provider = nullptr, std::string id = {}, int maxRetries = 0)
            : FullScreenAd(provider, std::move(id), maxRetries)
        {
        }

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
