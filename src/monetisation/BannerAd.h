#pragma once

#include "platform/async/Task.h"

namespace Korvane::Orlath::Ad
{
    // The banner unit at the bottom of the screen. Until ads are played no banner is ever
    // loaded: it is never shown, and showing or hiding it does nothing.
    class BannerAd
    {
    public:
        virtual ~BannerAd() = default;

        virtual bool IsLoaded() const { return false; }
        virtual bool IsShown() const { return false; }
        // Pixels, while shown.
        virtual int Height() const { return 0; }

        virtual Platform::Task<> Show() { return Platform::CompletedTask(); }
        virtual void Hide() {}
        // The banner's height as the ad network reports it, in pixels.
        virtual float GetFixedHeight() const { return 0; }
    };
}
