#include "shell/SplashScreens.h"

#include "shell/CommonLoader.h"
#include "shell/PopupHelper.h"
#include "shell/SplashScreenLoader.h"
#include "shell/SplashScreenPopup.h"

namespace Korvane::Orlath::UI
{
    namespace
    {
        template <class T>
        Platform::SceneObject* ObjectOf()
        {
            T* popup = Modules::Puzzle::PopupHelper::GetExistingPopup<T>();
            return popup != nullptr ? &popup->Object() : nullptr;
        }
    }

    Platform::SceneObject* SplashScreens::SplashScreenPopup() { return ObjectOf<Modules::Puzzle::SplashScreenPopup>(); }
    Platform::SceneObject* SplashScreens::SplashScreenLoader() { return ObjectOf<Modules::Puzzle::SplashScreenLoader>(); }

    Quorvex::IOfferLoader* SplashScreens::SplashScreenLoaderIndicator()
    {
        Platform::SceneObject* splash = SplashScreenLoader();
        _loader.Found = splash != nullptr ? splash->GetComponent<CommonLoader>() : nullptr;
        return _loader.Found != nullptr ? &_loader : nullptr;
    }

    void SplashScreens::Loader::Show()
    {
        if (Found != nullptr)
            Found->Show();
    }

    void SplashScreens::Loader::Hide()
    {
        if (Found != nullptr)
            Found->Hide();
    }

    int SplashScreens::Loader::MinTimeMs() const { return Found != nullptr ? Found->MinTimeMs : 0; }

    Quorvex::IBoosterOfferPopup* SplashScreens::PopupGetBooster() { return nullptr; }
    Quorvex::IFreeBoostersPopup* SplashScreens::PopupGetBoosterFree() { return nullptr; }
    Quorvex::ITripleOfferPopup* SplashScreens::PopupTripleOffer() { return nullptr; }
    Quorvex::IRetryPopup* SplashScreens::PopupMistake() { return nullptr; }
}
