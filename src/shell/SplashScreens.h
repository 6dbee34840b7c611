#pragma once

#include "monetisation/ISplashScreens.h"

namespace Korvane::Orlath::UI
{
    // The campaign service's waiting screens, found in the loaded scenes when asked for.
    class SplashScreens final : public Quorvex::ISplashScreens
    {
    public:
        Platform::SceneObject* SplashScreenPopup() override;
        Platform::SceneObject* SplashScreenLoader() override;
    };
}
