/*
 * Defines the kinds of grant a product can carry, with their names.
 */
#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Orlath::Quorvex
{
    // What a product grants.
    enum class ProductKind : std::int32_t
    {
        NoAds = 0,
        Boosters = 1,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Quorvex::ProductKind>
{
    using E = Korvane::Orlath::Quorvex::ProductKind;
    // A new kind needs a name here and a case in PurchaseService::ApplyProduct, which throws
    // without one.
    static constexpr EnumMember<E> Members[] = {{E::NoAds, "NoAds"}, {E::Boosters, "Boosters"}};
};
