#pragma once

#include "platform/engine/Component.h"

#include <memory>

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Orlath::UI
{
    class Loading;
    class Splash;

    // The root scene's system canvas: the loading curtain and the start-up splash.
    class SystemUI : public Platform::Component
    {
    public:
        // Set by the scene builder.
        void SetOverlays(Loading* loading, Splash* splash);

        Loading& GetLoading() const { return *_loading; }
        // Null once the splash has been destroyed.
        Splash* GetSplash() const;
        // Destroys the splash overlay's object; afterwards GetSplash() is null.
        void DestroySplash();

    private:
        Loading* _loading = nullptr;
        Splash* _splash = nullptr;
        std::weak_ptr<Platform::SceneObject*> _splashObject;
    };
}
