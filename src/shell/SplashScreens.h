#pragma once

#include "monetisation/ISplashScreens.h"
#include "platform/scene/Scene.h"

namespace Korvane::Orlath::UI
{
    // The campaign service's waiting screens, found in the loaded scenes when asked for.
    // The campaign's waiting screens, found among the loaded scenes' popups.
    class SplashScreens final : public Quorvex::ISplashScreens
    {
    public:
        explicit SplashScreens(const Platform::SceneManager& scenes) : _scenes(scenes) {}
        Platform::SceneObject* SplashScreenPopup() override;
        Platform::SceneObject* SplashScreenLoader() override;

    private:
        const Platform::SceneManager& _scenes;
    };
}
