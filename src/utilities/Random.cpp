/*
 * Produces a repeatable number sequence from a seed. Each public draw checks its bounds, takes 32
 * bits from NextBits, which advances the state once, and scales them to the range.
 */
#include "utilities/Random.h"

#include "utilities/Exceptions.h"

namespace Korvane::Utilities
{
    namespace
    {
        // Maps 32 random bits onto [0, range) by multiplication.
        std::uint64_t Scale(std::uint32_t bits, std::uint64_t range)
        {
            // Ranges here stay below 2^32, so the product fits 64 bits. Bits 0x80000000 with range
            // 10 give 5.
            return (static_cast<std::uint64_t>(bits) * range) >> 32;
        }
    }

    Random::Random(std::int32_t seed) : _state(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)))
    {
    }

    std::uint32_t Random::NextBits()
    {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<std::uint32_t>(z >> 32);
    }

    std::int32_t Random::Next()
    {
        return static_cast<std::int32_t>(Scale(NextBits(), 0x7FFFFFFFull));
    }

    std::int32_t Random::Next(std::int32_t maxValue)
    {
        if (maxValue < 0)
        {
            throw ArgumentOutOfRangeException("maxValue", maxValue, "'maxValue' must be greater than zero.");
        }
        // A maxValue of 0 still uses up a draw, so later numbers shift.
        return static_cast<std::int32_t>(Scale(NextBits(), static_cast<std::uint64_t>(maxValue)));
    }

    std::int32_t Random::Next(std::int32_t minValue, std::int32_t maxValue)
    {
        if (minValue > maxValue)
        {
            throw ArgumentOutOfRangeException("minValue", minValue, "'minValue' cannot be greater than maxValue.");
        }
        // Widened before subtracting: the full int32 span is 4294967295, too large for 32 bits.
        const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxValue) - minValue);
        return static_cast<std::int32_t>(minValue + static_cast<std::int64_t>(Scale(NextBits(), range)));
    }
}
