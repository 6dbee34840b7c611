#pragma once

#include <cstdint>
#include <vector>

#include "utilities/Coordinate.h"

namespace Korvane::Puzzles::Numbers
{
    // Depth-first fill from start over a Columns x Rows board: a coordinate that accept()
    // allows is taken, then its side neighbours inside the board are visited Left, Top, Right,
    // Bottom, each completely before the next. The explicit stack gives the same order as
    // recursion; accept() is asked when a coordinate is reached (never for one outside the
    // board), so it must refuse coordinates already taken. pending is the caller's scratch
    // stack, reused across fills.
    template <typename TAccept, typename TTake>
    void FloodFill(Utilities::Coordinate start, std::int32_t columns, std::int32_t rows, TAccept accept, TTake take,
                   std::vector<Utilities::Coordinate>& pending)
    {
        if (start.x < 0 || start.y < 0 || start.x >= columns || start.y >= rows)
        {
            return;
        }
        pending.clear();
        pending.push_back(start);
        while (!pending.empty())
        {
            const Utilities::Coordinate p = pending.back();
            pending.pop_back();
            if (!accept(p))
            {
                continue;
            }
            take(p);
            // Pushed in reverse, so that Left comes off the stack first.
            if (p.y > 0)
            {
                pending.push_back({p.x, p.y - 1});
            }
            if (p.x + 1 < columns)
            {
                pending.push_back({p.x + 1, p.y});
            }
            if (p.y + 1 < rows)
            {
                pending.push_back({p.x, p.y + 1});
            }
            if (p.x > 0)
            {
                pending.push_back({p.x - 1, p.y});
            }
        }
    }
}
