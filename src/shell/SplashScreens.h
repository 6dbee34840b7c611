/*
 * Declares the popup lookups and the adapters they return, one per popup kind, held by value in
 * the class. The returned interface pointers therefore point into this object: they are valid only
 * as long as it lives, and callers must not delete them. The two lookups that return a scene
 * object use no adapter.
 */
#pragma once

#include "monetisation/ISplashScreens.h"
#include "platform/scene/Scene.h"

namespace Korvane::Orlath::UI
{
    // Forward declarations are enough here because the adapters hold only pointers; the source
    // file includes the full types.
    class CommonLoader;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class PopupGetBooster;
    class PopupGetBoosterFree;
    class PopupMistake;
    class PopupTripleOffer;
}

namespace Korvane::Orlath::UI
{
    // The campaign service's waiting screens and offer popups, found in the loaded scenes when
    // asked for.
    class SplashScreens final : public Quorvex::ISplashScreens
    {
    public:
        // Keeps a reference, so the scene manager must outlive this object. Nothing is looked up
        // until a method is called.
        explicit SplashScreens(const Platform::SceneManager& scenes) : _scenes(scenes) {}
        Platform::SceneObject* SplashScreenPopup() override;
        Platform::SceneObject* SplashScreenLoader() override;
        // Null unless both the splash loader and a CommonLoader on its object are found.
        Quorvex::IOfferLoader* SplashScreenLoaderIndicator() override;
        Quorvex::IBoosterOfferPopup* PopupGetBooster() override;
        Quorvex::IFreeBoostersPopup* PopupGetBoosterFree() override;
        Quorvex::ITripleOfferPopup* PopupTripleOffer() override;
        Quorvex::IRetryPopup* PopupMistake() override;

    private:
        // Each speaks for what the latest call found.
        struct Loader final : Quorvex::IOfferLoader
        {
            // Not owned. It may be null, in which case Show and Hide do nothing and MinTimeMs
            // gives 0.
            CommonLoader* Found = nullptr;
            void Show() override;
            void Hide() override;
            int MinTimeMs() const override;
        } _loader;
        struct BoosterOffer final : Quorvex::IBoosterOfferPopup
        {
            // Not owned, and must be set before PurchaseBoosters is called.
            Modules::Puzzle::PopupGetBooster* Found = nullptr;
            Platform::Task<Quorvex::OfferResult> PurchaseBoosters(Quorvex::ProductInfo product) override;
        } _booster;
        struct FreeBoosters final : Quorvex::IFreeBoostersPopup
        {
            Modules::Puzzle::PopupGetBoosterFree* Found = nullptr;
            Platform::Task<Quorvex::FreeBoostersResult> GetBoostersForFree(Profile::BoosterType type) override;
        } _free;
        struct TripleOffer final : Quorvex::ITripleOfferPopup
        {
            Modules::Puzzle::PopupTripleOffer* Found = nullptr;
            Platform::Task<Quorvex::OfferResult> Build(std::vector<Quorvex::ProductInfo> products) override;
        } _triple;
        struct Retry final : Quorvex::IRetryPopup
        {
            // Not owned, and must be set before Build is called, which converts the action going
            // in as well as the answer coming out.
            Modules::Puzzle::PopupMistake* Found = nullptr;
            Platform::Task<Quorvex::RetryResult> Build(Quorvex::RetryAction action,
                                                       SuccessAction successAction) override;
        } _retry;

        const Platform::SceneManager& _scenes;
    };
}
