#pragma once

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class SplashScreenLoader;
    class SplashScreenPopup;
}

namespace Korvane::Orlath::UI
{
    class Loading;
    class Splash;

    // The overlays' object trees, for the scene builders. parent is a screen canvas (or a
    // full-screen element of one); each overlay covers the whole screen.
    namespace OverlayViews
    {
        // The logo card and the splash card, both hidden.
        Splash& BuildSplash(Platform::SceneObject& parent);
        // The curtain with its white and picture looks, hidden.
        Loading& BuildLoading(Platform::SceneObject& parent);
        // The waiting screens the campaign service shows around interstitial ads; the loader
        // also carries a CommonLoader. Both inactive.
        Modules::Puzzle::SplashScreenLoader& BuildSplashScreenLoader(Platform::SceneObject& parent);
        Modules::Puzzle::SplashScreenPopup& BuildSplashScreenPopup(Platform::SceneObject& parent);
    }
}
