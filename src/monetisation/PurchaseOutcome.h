/*
 * Carries the end of a purchase attempt back to the caller: the result, the store's reason and the
 * product, if there is one.
 */
#pragma once

#include "platform/sdk/Purchasing.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::Orlath::Purchase
{
    // NoInternet is answered by PurchaseService::PurchaseProduct before the store is asked.
    enum class PurchaseResult : std::int32_t
    {
        Bought = 0,
        StoreNotReady = 1,
        UnknownProduct = 2,
        NoInternet = 3,
        StoreError = 4,
    };

    // How a purchase ended. Every outcome that is not a store failure carries FailReason Unknown.
    struct PurchaseOutcome
    {
        PurchaseResult Result = PurchaseResult::StoreError;
        // The constructor for a bought product doesn't set this, so the default is what gives it
        // Unknown.
        Platform::Purchasing::StoreFailureReason FailReason = Platform::Purchasing::StoreFailureReason::Unknown;
        // May be empty, so check it before use. PurchaseProduct grants only when Result is Bought
        // and a product is present.
        std::optional<Platform::Purchasing::StoreProduct> Product;

        PurchaseOutcome(PurchaseResult result, Platform::Purchasing::StoreFailureReason failReason,
                        std::optional<Platform::Purchasing::StoreProduct> product)
            : Result(result), FailReason(failReason), Product(std::move(product))
        {
        }
        // Bought.
        explicit PurchaseOutcome(Platform::Purchasing::StoreProduct product)
            : Result(PurchaseResult::Bought), Product(std::move(product))
        {
        }

        // "Result=Bought; FailReason=Unknown;"
        std::string ToString() const;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Purchase::PurchaseResult>
{
    using E = Korvane::Orlath::Purchase::PurchaseResult;
    // Pairs the values with the names used in text. A result added to the enum needs an entry here
    // too.
    static constexpr EnumMember<E> Members[] = {{E::Bought, "Bought"},
                                                {E::StoreNotReady, "StoreNotReady"},
                                                {E::UnknownProduct, "UnknownProduct"},
                                                {E::NoInternet, "NoInternet"},
                                                {E::StoreError, "StoreError"}};
};
