#pragma once

#include "monetisation/RewardedAd.h"
#include "services/Service.h"

#include <memory>

namespace Korvane::Orlath::Ad
{
    // The game's advertising. Until ads are played it creates no unit, as when the ad network
    // does not start: every unit is none.
    class AdService : public Korvane::Utilities::Services::Service
    {
    public:
        Ad::RewardedAd* RewardedAd() const { return _rewardedAd.get(); }

    protected:
        Platform::Task<> InitializeAsync() override { return Platform::CompletedTask(); }

        std::unique_ptr<Ad::RewardedAd> _rewardedAd;
    };
}
