#pragma once

#include <string>

#include "utilities/Coordinate.h"
#include "utilities/Direction.h"

namespace Korvane::Puzzles::Numbers
{
    // One cell of a merge layer and the side toward which it slides.
    struct Shrink
    {
        Utilities::Coordinate Cell;
        Utilities::Direction Direction = Utilities::Direction::None;

        constexpr Shrink() = default;
        constexpr Shrink(Utilities::Coordinate cell, Utilities::Direction direction) : Cell(cell), Direction(direction)
        {
        }

        friend constexpr bool operator==(const Shrink&, const Shrink&) = default;

        // "{x}:{y} to {direction name}"
        std::string ToString() const;
    };
}
