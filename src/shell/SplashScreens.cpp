#include "shell/SplashScreens.h"

#include "shell/PopupHelper.h"
#include "shell/SplashScreenLoader.h"
#include "shell/SplashScreenPopup.h"

namespace Korvane::Orlath::UI
{
    namespace
    {
        template <class T>
        Platform::SceneObject* ObjectOf(const Platform::SceneManager& scenes)
        {
            T* popup = Modules::Puzzle::PopupHelper::GetExistingPopup<T>(scenes);
            return popup != nullptr ? &popup->Object() : nullptr;
        }
    }

    Platform::SceneObject* SplashScreens::SplashScreenPopup() { return ObjectOf<Modules::Puzzle::SplashScreenPopup>(_scenes); }
    Platform::SceneObject* SplashScreens::SplashScreenLoader() { return ObjectOf<Modules::Puzzle::SplashScreenLoader>(_scenes); }
}
