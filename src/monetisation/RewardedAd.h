#pragma once

namespace Korvane::Orlath::Ad
{
    // The rewarded video unit. Until ads are played, no ad is ever loaded.
    class RewardedAd
    {
    public:
        virtual ~RewardedAd() = default;

        // A loaded ad is ready to show.
        virtual bool HasAd() const { return false; }
    };
}
