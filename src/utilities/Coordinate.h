#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Korvane::Utilities
{
    // A board position: x is the column from the left, y the row from the bottom.
    struct Coordinate
    {
        std::int32_t x = 0;
        std::int32_t y = 0;

        constexpr Coordinate() = default;
        constexpr Coordinate(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

        friend constexpr bool operator==(const Coordinate&, const Coordinate&) = default;
    };
}

template <>
struct std::hash<Korvane::Utilities::Coordinate>
{
    std::size_t operator()(const Korvane::Utilities::Coordinate& p) const noexcept
    {
        const auto bits =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
        return std::hash<std::uint64_t>{}(bits * 0x9E3779B97F4A7C15ull);
    }
};
