#include "shell/SystemUI.h"

#include "platform/engine/SceneObject.h"
#include "shell/Loading.h"
#include "shell/Splash.h"

namespace Korvane::Orlath::UI
{
    void SystemUI::SetOverlays(Loading* loading, Splash* splash)
    {
        _loading = loading;
        _splash = splash;
        _splashObject = splash ? splash->Object().WeakRef() : std::weak_ptr<Platform::SceneObject*>();
    }

    Splash* SystemUI::GetSplash() const
    {
        if (_splash == nullptr || _splashObject.expired() || _splash->IsDestroyed() || _splash->Object().IsDestroyed())
            return nullptr;
        return _splash;
    }

    void SystemUI::DestroySplash()
    {
        if (Splash* splash = GetSplash())
            Platform::SceneObject::Destroy(splash->Object());
        _splash = nullptr;
        _splashObject.reset();
    }
}
