/*
 * Numbers the boosters and gives each a name and a place in the ordered list.
 */
#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Orlath::Profile
{
    // The boosters; the ordered list (EnumGetOrderedValues) reads Switch, Undo, Shuffle, Bomb.
    enum class BoosterType : std::int32_t
    {
        Shuffle = 0,
        Switch = 1,
        Bomb = 2,
        Undo = 3,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Profile::BoosterType>
{
    using E = Korvane::Orlath::Profile::BoosterType;
    // The last value is the place in the ordered list, apart from the enumeration's number:
    // Shuffle is number 0 but comes third.
    static constexpr EnumMember<E> Members[] = {
        {E::Shuffle, "Shuffle", 3}, {E::Switch, "Switch", 1}, {E::Bomb, "Bomb", 4}, {E::Undo, "Undo", 2}};
};
