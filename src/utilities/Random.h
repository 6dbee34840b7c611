#pragma once

#include <cstdint>

namespace Korvane::Utilities
{
    // The game's seeded generator (SplitMix64). The draws are mapped with our own integer
    // arithmetic, so one seed gives one sequence on every compiler and standard library.
    class Random
    {
    public:
        explicit Random(std::int32_t seed);

        // A non-negative integer below 2^31 - 1.
        std::int32_t Next();
        // An integer in [0, maxValue); 0 when maxValue is 0. A negative bound is an error.
        std::int32_t Next(std::int32_t maxValue);
        // An integer in [minValue, maxValue); minValue when both are equal. minValue above
        // maxValue is an error.
        std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);

        friend bool operator==(const Random&, const Random&) = default;

    private:
        std::uint32_t NextBits();

        std::uint64_t _state;
    };
}
