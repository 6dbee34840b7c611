#pragma once

#include <vector>

#include "utilities/Coordinate.h"
#include "utilities/IndexExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    // Depth-first fill from start: a coordinate that accept() allows is taken, then its side
    // neighbours are visited Left, Top, Right, Bottom, each completely before the next. The
    // explicit stack gives the same order as recursion; accept() is asked when a coordinate
    // is reached, so it must refuse coordinates already taken.
    template <typename TAccept, typename TTake>
    void FloodFill(Utilities::Coordinate start, TAccept accept, TTake take)
    {
        std::vector<Utilities::Coordinate> pending{start};
        while (!pending.empty())
        {
            const Utilities::Coordinate p = pending.back();
            pending.pop_back();
            if (!accept(p))
            {
                continue;
            }
            take(p);
            const auto sides = Utilities::IndexExtensions::SideNeighbors(p);
            for (auto it = sides.rbegin(); it != sides.rend(); ++it)
            {
                pending.push_back(*it);
            }
        }
    }
}
