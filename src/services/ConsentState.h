#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Orlath::Ad
{
    // The player's privacy consent answer, stored as an integer under "ConsentState".
    enum class ConsentState : std::int32_t
    {
        NotAsked = 0,
        Applied = 1,
        Declined = 2,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Ad::ConsentState>
{
    using E = Korvane::Orlath::Ad::ConsentState;
    static constexpr EnumMember<E> Members[] = {
        {E::NotAsked, "NotAsked"}, {E::Applied, "Applied"}, {E::Declined, "Declined"}};
};
