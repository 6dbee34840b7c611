/*
 * Gives the advertising code its result codes and banner positions, and pairs each AdResult value
 * with its name and, for the two failures, a readable text.
 */
#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Orlath::Ad
{
    // What a show callback of the ad provider reports.
    enum class AdInternalResult : std::int32_t
    {
        None = 0,
        Showed = 1,
        Clicked = 2,
        Failed = 3,
        Closed = 4,
    };

    enum class BannerPosition : std::int32_t
    {
        Bottom = 0,
        Top = 1,
    };

    // The result of a full-screen show.
    enum class AdResult : std::int32_t
    {
        // The numbers differ from AdInternalResult, so map between the two by name: casting its
        // Showed (1) would give Closed here.
        Showed = 0,
        Closed = 1,
        // "No Video"
        Failed = 2,
        // "No Internet"
        NoInternet = 3,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Ad::AdResult>
{
    using E = Korvane::Orlath::Ad::AdResult;
    // Written by hand, so a value added to AdResult needs its own row here.
    static constexpr EnumMember<E> Members[] = {{E::Showed, "Showed"},
                                                {E::Closed, "Closed"},
                                                {E::Failed, "Failed", {}, "No Video"},
                                                {E::NoInternet, "NoInternet", {}, "No Internet"}};
};
