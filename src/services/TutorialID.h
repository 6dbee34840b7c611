#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Orlath::Tutorial
{
    // The tutorials of the puzzle screen; the key of the passed ones in the profile and of the
    // ones switched off in the configuration.
    enum class TutorialID : std::int32_t
    {
        ShrinkGroup = 1,
        CreateMagnet = 2,
        UseMagnet = 3,
        UnfreezeCell = 4,
        ImproveCell = 5,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Tutorial::TutorialID>
{
    using E = Korvane::Orlath::Tutorial::TutorialID;
    static constexpr EnumMember<E> Members[] = {{E::ShrinkGroup, "ShrinkGroup"},
                                                {E::CreateMagnet, "CreateMagnet"},
                                                {E::UseMagnet, "UseMagnet"},
                                                {E::UnfreezeCell, "UnfreezeCell"},
                                                {E::ImproveCell, "ImproveCell"}};
};
