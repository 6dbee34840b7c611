/*
 * Connects the campaign interfaces to the game's own popups. A lookup stores the popup in a member
 * adapter and returns that adapter, or null when no popup exists, so callers must test the result
 * first. The adapter then forwards calls to the popup, and As converts the answer's enumeration on
 * its way back. Since there is one adapter per kind, a new lookup also redirects pointers handed
 * out earlier.
 */
#include "shell/SplashScreens.h"

#include "shell/CommonLoader.h"
#include "shell/PopupGetBooster.h"
#include "shell/PopupGetBoosterFree.h"
#include "shell/PopupHelper.h"
#include "shell/PopupMistake.h"
#include "shell/PopupTripleOffer.h"
#include "shell/SplashScreenLoader.h"
#include "shell/SplashScreenPopup.h"

namespace Korvane::Orlath::UI
{
    namespace
    {
        using Modules::Puzzle::PopupHelper::GetExistingPopup;

        // Returns the scene object that carries the popup, with no adapter in between.
        template <class T>
        Platform::SceneObject* ObjectOf(const Platform::SceneManager& scenes)
        {
            T* popup = GetExistingPopup<T>(scenes);
            return popup != nullptr ? &popup->Object() : nullptr;
        }

        // The popup found, or null, as the interface that speaks for it.
        template <class T, class Adapter>
        auto* Found(const Platform::SceneManager& scenes, Adapter& adapter)
        {
            // Stored even when null, so a failed lookup also clears the popup left by an earlier
            // one.
            adapter.Found = GetExistingPopup<T>(scenes);
            return adapter.Found != nullptr ? &adapter : nullptr;
        }

        // The popup's answer as the campaigns name it: the values are the same.
        template <class To, class From>
        Platform::Task<To> As(Platform::Task<From> answer)
        {
            // The cast keeps the number, so members of both enumerations must stay equal in value.
            // The task is taken by value and so lives in this coroutine's frame while it is
            // awaited.
            co_return static_cast<To>(co_await answer);
        }
    }

    Platform::SceneObject* SplashScreens::SplashScreenPopup()
    {
        return ObjectOf<Modules::Puzzle::SplashScreenPopup>(_scenes);
    }
    Platform::SceneObject* SplashScreens::SplashScreenLoader()
    {
        return ObjectOf<Modules::Puzzle::SplashScreenLoader>(_scenes);
    }

    // The indicator is a component on the splash loader's object, so that object is found first. A
    // missing object and a missing CommonLoader both give null.
    Quorvex::IOfferLoader* SplashScreens::SplashScreenLoaderIndicator()
    {
        Platform::SceneObject* splash = SplashScreenLoader();
        _loader.Found = splash != nullptr ? splash->GetComponent<CommonLoader>() : nullptr;
        return _loader.Found != nullptr ? &_loader : nullptr;
    }

    Quorvex::IBoosterOfferPopup* SplashScreens::PopupGetBooster()
    {
        return Found<Modules::Puzzle::PopupGetBooster>(_scenes, _booster);
    }

    Quorvex::IFreeBoostersPopup* SplashScreens::PopupGetBoosterFree()
    {
        return Found<Modules::Puzzle::PopupGetBoosterFree>(_scenes, _free);
    }

    Quorvex::ITripleOfferPopup* SplashScreens::PopupTripleOffer()
    {
        return Found<Modules::Puzzle::PopupTripleOffer>(_scenes, _triple);
    }

    Quorvex::IRetryPopup* SplashScreens::PopupMistake()
    {
        return Found<Modules::Puzzle::PopupMistake>(_scenes, _retry);
    }

    void SplashScreens::Loader::Show()
    {
        // A failed lookup clears Found while an older pointer to this adapter may still be held,
        // so the call then does nothing.
        if (Found != nullptr)
            Found->Show();
    }

    void SplashScreens::Loader::Hide()
    {
        if (Found != nullptr)
            Found->Hide();
    }

    int SplashScreens::Loader::MinTimeMs() const
    {
        // With no loader found there is no minimum time to wait for.
        return Found != nullptr ? Found->MinTimeMs : 0;
    }

    // Found must be set, which holds while the latest PopupGetBooster() returned this adapter.
    Platform::Task<Quorvex::OfferResult> SplashScreens::BoosterOffer::PurchaseBoosters(Quorvex::ProductInfo product)
    {
        return As<Quorvex::OfferResult>(Found->PurchaseBoosters(std::move(product)));
    }

    Platform::Task<Quorvex::FreeBoostersResult> SplashScreens::FreeBoosters::GetBoostersForFree(
        Profile::BoosterType type)
    {
        return As<Quorvex::FreeBoostersResult>(Found->GetBoostersForFree(type));
    }

    Platform::Task<Quorvex::OfferResult> SplashScreens::TripleOffer::Build(std::vector<Quorvex::ProductInfo> products)
    {
        return As<Quorvex::OfferResult>(Found->Build(std::move(products)));
    }

    Platform::Task<Quorvex::RetryResult> SplashScreens::Retry::Build(Quorvex::RetryAction action,
                                                                     SuccessAction successAction)
    {
        using Popup = Modules::Puzzle::PopupMistake;
        // Stays empty when no action was given; wrapping it regardless would hand the popup a
        // callable that looks set but has nothing to call.
        Popup::SuccessAction success;
        if (successAction)
            success = [offer = std::move(successAction)] {
                // Converts in the opposite direction, from the campaign's answer to the popup's
                // result. The lambda owns the moved action, so it can be called after Build has
                // returned.
                return As<Modules::Puzzle::PopupTripleOfferResult>(offer());
            };
        return As<Quorvex::RetryResult>(Found->Build(static_cast<Popup::RetryAction>(action), std::move(success)));
    }
}
