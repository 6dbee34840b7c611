/*
 * Blasts a square around the chosen cell, sorting what it hits into destroyed and defrosted cells.
 * Nothing happens when the centre is off the board or void, or when the radius is below 1. The two
 * result sets decide whether the step made sense.
 */
#include "rules/ExplodeCellStep.h"

#include <algorithm>

#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    void ExplodeCellStep::ProcessStep(std::int32_t)
    {
        NumbersState& final = FinalState();
        if (!Utilities::GridExtensions::IsValid(final, _cell) || final.Cells().Get(_cell).IsVoid())
        {
            return;
        }
        // Radius 1 gives reach 0, the centre alone; radius 2 gives a 3 by 3 square. The 64-bit
        // type keeps the additions below from overflowing.
        const std::int64_t reach = std::int64_t{Radius()} - 1;
        if (reach < 0)
        {
            return;
        }
        // The square clipped to the board: places outside it are skipped anyway.
        const std::int64_t x0 = std::max<std::int64_t>(_cell.x - reach, 0);
        const std::int64_t x1 = std::min<std::int64_t>(_cell.x + reach, final.Columns() - 1);
        const std::int64_t y0 = std::max<std::int64_t>(_cell.y - reach, 0);
        const std::int64_t y1 = std::min<std::int64_t>(_cell.y + reach, final.Rows() - 1);
        for (std::int64_t x = x0; x <= x1; ++x)
        {
            for (std::int64_t y = y0; y <= y1; ++y)
            {
                const Utilities::Coordinate p{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
                NumbersCell& cell = final.Cells()[p];
                // Tested before ice, so a special cell is neither destroyed nor thawed.
                if (cell.IsSpecial())
                {
                    continue;
                }
                if (cell.IsFrozen())
                {
                    // One blast removes the ice whatever its level.
                    cell.FreezeLevel = 0;
                    AddToResult(_defrosted, p);
                    continue;
                }
                DestroyCell(p, _destroyed);
            }
        }
    }
}
