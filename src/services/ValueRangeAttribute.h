#pragma once

namespace Korvane::Orlath::Configs::Utils
{
    // The bounds of a configuration value's slider in the live editor.
    struct ValueRangeAttribute
    {
        float MinValue = 0;
        float MaxValue = 0;

        constexpr ValueRangeAttribute(float minValue, float maxValue) : MinValue(minValue), MaxValue(maxValue) {}

        constexpr bool Contains(double value) const { return value >= MinValue && value <= MaxValue; }
    };
}
