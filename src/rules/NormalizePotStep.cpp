/*
 * Walks the final state's board and hands each cell whose level is below MinPossibleId to
 * DestroyCell, which collects them in _destroyed.
 */
#include "rules/NormalizePotStep.h"

#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    void NormalizePotStep::ProcessStep(std::int32_t)
    {
        NumbersState& final = FinalState();
        for (Utilities::Coordinate p : Utilities::GridExtensions::GetCoords(final))
        {
            const NumbersCell cell = final.Cells().Get(p);
            // Empty (-1) and Void (-2) would otherwise pass for low levels.
            if (cell.IsSpecial() || cell.Id >= final.MinPossibleId())
            {
                continue;
            }
            DestroyCell(p, _destroyed);
        }
    }
}
