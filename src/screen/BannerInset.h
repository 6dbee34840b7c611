#pragma once

#include "monetisation/BannerAd.h"
#include "platform/scene/Component.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    // Keeps the element it sits on (stretched over its parent) above the banner while the
    // banner shows, so that the banner covers none of it.
    class BannerInset : public Platform::Component
    {
    public:
        // Without a banner unit nothing moves.
        void Construct(Ad::BannerAd* banner) { _banner = banner; }

    protected:
        void LateUpdate() override;

    private:
        Ad::BannerAd* _banner = nullptr;
        float _inset = -1;
    };
}
