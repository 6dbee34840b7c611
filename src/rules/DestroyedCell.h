#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Korvane::Puzzles::Numbers
{
    // A cell that a step destroyed: its place and its own score (without the multiplier).
    struct DestroyedCell
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint64_t score = 0;

        friend constexpr bool operator==(const DestroyedCell&, const DestroyedCell&) = default;
    };
}

template <>
struct std::hash<Korvane::Puzzles::Numbers::DestroyedCell>
{
    std::size_t operator()(const Korvane::Puzzles::Numbers::DestroyedCell& c) const noexcept
    {
        return (static_cast<std::size_t>(static_cast<std::uint32_t>(c.x)) * 73856093u) ^
               (static_cast<std::size_t>(static_cast<std::uint32_t>(c.y)) * 19349663u) ^
               std::hash<std::uint64_t>{}(c.score);
    }
};
