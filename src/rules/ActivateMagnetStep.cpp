/*
 * Destroys each Normal cell whose Id equals the target, provided the given coordinate is on the
 * board and holds a magnet. Otherwise it leaves the board alone and the step reports no sense.
 */
#include "rules/ActivateMagnetStep.h"

#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    void ActivateMagnetStep::ProcessStep(std::int32_t)
    {
        NumbersState& final = FinalState();
        if (!Utilities::GridExtensions::IsValid(final, _magnet) || !final.Cells().Get(_magnet).IsMagnet())
        {
            return;
        }
        _makeSense = true;
        for (Utilities::Coordinate p : Utilities::GridExtensions::GetCoords(final))
        {
            const NumbersCell& cell = final.Cells().Get(p);
            if (cell.IsNormal() && cell.Id == _targetId)
            {
                DestroyCell(p, _destroyed);
            }
        }
    }
}
