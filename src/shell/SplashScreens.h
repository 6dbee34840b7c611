#pragma once

#include "monetisation/ISplashScreens.h"

namespace Korvane::Orlath::UI
{
    class CommonLoader;

    // The campaign service's waiting screens and offer popups, found in the loaded scenes when
    // asked for.
    class SplashScreens final : public Quorvex::ISplashScreens
    {
    public:
        Platform::SceneObject* SplashScreenPopup() override;
        Platform::SceneObject* SplashScreenLoader() override;
        Quorvex::IOfferLoader* SplashScreenLoaderIndicator() override;
        Quorvex::IBoosterOfferPopup* PopupGetBooster() override;
        Quorvex::IFreeBoostersPopup* PopupGetBoosterFree() override;
        Quorvex::ITripleOfferPopup* PopupTripleOffer() override;
        Quorvex::IRetryPopup* PopupMistake() override;

    private:
        // The loader found by the latest call.
        struct Loader final : Quorvex::IOfferLoader
        {
            CommonLoader* Found = nullptr;
            void Show() override;
            void Hide() override;
            int MinTimeMs() const override;
        } _loader;
    };
}
