#pragma once

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Orlath::Quorvex
{
    // The waiting screens an interstitial campaign shows, as the scenes hold them now; the
    // shell implements it and the root scene binds it.
    class ISplashScreens
    {
    public:
        virtual ~ISplashScreens() = default;

        // The object of the scene's splash popup, or null when no scene holds one.
        virtual Platform::SceneObject* SplashScreenPopup() = 0;
        // The object of the scene's loader splash, or null.
        virtual Platform::SceneObject* SplashScreenLoader() = 0;
    };
}
