#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "utilities/Coordinate.h"

namespace Korvane::Puzzles::Numbers
{
    // A cell moved from one place to another (a fall, a shuffle placement, a switch).
    struct Move
    {
        Utilities::Coordinate From;
        Utilities::Coordinate To;

        constexpr Move() = default;
        constexpr Move(Utilities::Coordinate from, Utilities::Coordinate to) : From(from), To(to) {}

        friend constexpr bool operator==(const Move&, const Move&) = default;

        // "{From x}:{From y} to {To x}:{To y}"
        std::string ToString() const;
    };
}

template <>
struct std::hash<Korvane::Puzzles::Numbers::Move>
{
    std::size_t operator()(const Korvane::Puzzles::Numbers::Move& move) const noexcept
    {
        const std::hash<Korvane::Utilities::Coordinate> h;
        return h(move.From) * 31 + h(move.To);
    }
};
