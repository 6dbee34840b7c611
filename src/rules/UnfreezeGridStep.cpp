/*
 * Drops the freeze level of every regular playable cell straight to zero, however high it was, and
 * records the cells that changed.
 */
#include "rules/UnfreezeGridStep.h"

namespace Korvane::Puzzles::Numbers
{
    void UnfreezeGridStep::ProcessStep(std::int32_t)
    {
        NumbersState& final = FinalState();
        for (Utilities::Coordinate p : final.GetPlayableCoords())
        {
            NumbersCell& cell = final.Cells()[p];
            if (cell.IsRegular() && cell.FreezeLevel > 0)
            {
                cell.FreezeLevel = 0;
                AddToResult(_defrosted, p);
            }
        }
    }
}
