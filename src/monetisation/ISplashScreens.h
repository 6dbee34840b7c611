#pragma once

#include "monetisation/ProductInfo.h"
#include "platform/async/Task.h"
#include "services/BoosterType.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Orlath::Quorvex
{
    // The answers of the offer popups, with the values the popups give them.
    enum class OfferResult : std::int32_t
    {
        Cancel = 0,
        Bought = 1,
    };

    enum class FreeBoostersResult : std::int32_t
    {
        Cancel = 0,
        Success = 1,
    };

    enum class RetryResult : std::int32_t
    {
        Cancel = 0,
        Failed = 1,
        Success = 2,
    };

    // What the retry popup waits for.
    enum class RetryAction : std::int32_t
    {
        None = 0,
        CheckConnection = 1,
        CheckRewardAd = 2,
    };

    // The wait indicator on the loader splash.
    class IOfferLoader
    {
    public:
        virtual ~IOfferLoader() = default;
        virtual void Show() = 0;
        virtual void Hide() = 0;
        // The least time it stays shown, in milliseconds.
        virtual int MinTimeMs() const = 0;
    };

    // Sells one booster pack.
    class IBoosterOfferPopup
    {
    public:
        virtual ~IBoosterOfferPopup() = default;
        virtual Platform::Task<OfferResult> PurchaseBoosters(ProductInfo product) = 0;
    };

    // Gives a pack of one booster for a rewarded video.
    class IFreeBoostersPopup
    {
    public:
        virtual ~IFreeBoostersPopup() = default;
        virtual Platform::Task<FreeBoostersResult> GetBoostersForFree(Profile::BoosterType type) = 0;
    };

    // Sells one of three packs of one booster.
    class ITripleOfferPopup
    {
    public:
        virtual ~ITripleOfferPopup() = default;
        virtual Platform::Task<OfferResult> Build(std::vector<ProductInfo> products) = 0;
    };

    // The retry gate: polls for its condition on the player's retry; a success starts
    // successAction, when there is one, after the popup has gone.
    class IRetryPopup
    {
    public:
        using SuccessAction = std::function<Platform::Task<OfferResult>()>;
        virtual ~IRetryPopup() = default;
        virtual Platform::Task<RetryResult> Build(RetryAction action, SuccessAction successAction) = 0;
    };

    // The waiting screens and offer popups the campaigns show, as the loaded scenes hold them;
    // the shell implements it and the root scene binds it. Each answers null when no loaded
    // scene holds that screen; what it answers is used at once, not kept.
    class ISplashScreens
    {
    public:
        virtual ~ISplashScreens() = default;

        // The object of the scene's splash popup, or null when no scene holds one.
        virtual Platform::SceneObject* SplashScreenPopup() = 0;
        // The object of the scene's loader splash, or null.
        virtual Platform::SceneObject* SplashScreenLoader() = 0;
        // The wait indicator on the loader splash's object.
        virtual IOfferLoader* SplashScreenLoaderIndicator() = 0;
        virtual IBoosterOfferPopup* PopupGetBooster() = 0;
        virtual IFreeBoostersPopup* PopupGetBoosterFree() = 0;
        virtual ITripleOfferPopup* PopupTripleOffer() = 0;
        virtual IRetryPopup* PopupMistake() = 0;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Quorvex::OfferResult>
{
    using E = Korvane::Orlath::Quorvex::OfferResult;
    static constexpr EnumMember<E> Members[] = {{E::Cancel, "Cancel"}, {E::Bought, "Bought"}};
};

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Quorvex::FreeBoostersResult>
{
    using E = Korvane::Orlath::Quorvex::FreeBoostersResult;
    static constexpr EnumMember<E> Members[] = {{E::Cancel, "Cancel"}, {E::Success, "Success"}};
};

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Quorvex::RetryResult>
{
    using E = Korvane::Orlath::Quorvex::RetryResult;
    static constexpr EnumMember<E> Members[] = {{E::Cancel, "Cancel"}, {E::Failed, "Failed"}, {E::Success, "Success"}};
};
