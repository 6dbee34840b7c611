#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Orlath
{
    // The haptic patterns any view may ask VibrationService for.
    enum class HapticTypes : std::int32_t
    {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        RigidImpact = 7,
        SoftImpact = 8,
        None = 9,
    };

    namespace HapticTypeExtensions
    {
        // The haptics package's preset number: 0 to 8 for the patterns, -1 for None. A value
        // outside the enumeration throws ArgumentOutOfRangeException for "type".
        int ToNativeType(HapticTypes type);
    }
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::HapticTypes>
{
    using E = Korvane::Orlath::HapticTypes;
    static constexpr EnumMember<E> Members[] = {
        {E::Selection, "Selection"},     {E::Success, "Success"},
        {E::Warning, "Warning"},         {E::Failure, "Failure"},
        {E::LightImpact, "LightImpact"}, {E::MediumImpact, "MediumImpact"},
        {E::HeavyImpact, "HeavyImpact"}, {E::RigidImpact, "RigidImpact"},
        {E::SoftImpact, "SoftImpact"},   {E::None, "None"},
    };
};
