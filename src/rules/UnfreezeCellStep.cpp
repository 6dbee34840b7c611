/*
 * Takes one freeze level off the regular frozen cells at and beside the given coordinates.
 * _defrosted is both the reported result and the memory of which cells this step has already
 * thawed.
 */
#include "rules/UnfreezeCellStep.h"

#include "utilities/GridExtensions.h"
#include "utilities/IndexExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;

    UnfreezeCellStep::UnfreezeCellStep(Coordinate unfreezeAround)
        : NumbersStep(StepKind), _unfreezeAround{unfreezeAround}
    {
    }

    UnfreezeCellStep::UnfreezeCellStep(const CoordinateSet& unfreezeAround)
        : NumbersStep(StepKind), _unfreezeAround(unfreezeAround.begin(), unfreezeAround.end())
    {
    }

    void UnfreezeCellStep::ProcessStep(std::int32_t)
    {
        for (Coordinate p : _unfreezeAround)
        {
            Thaw(p);
            for (Coordinate n : Utilities::IndexExtensions::SideNeighbors(p))
            {
                Thaw(n);
            }
        }
    }

    void UnfreezeCellStep::Thaw(Coordinate p)
    {
        NumbersState& final = FinalState();
        // The neighbourhoods of adjacent coordinates overlap, so a cell can come up several times.
        // The check against _defrosted lets it lose one level only: reached twice, a cell at level
        // 3 ends at 2, not at 1.
        if (!Utilities::GridExtensions::IsValid(final, p) || (_defrosted && _defrosted->Contains(p)))
        {
            return;
        }
        NumbersCell& cell = final.Cells()[p];
        if (!cell.IsRegular() || cell.FreezeLevel <= 0)
        {
            return;
        }
        --cell.FreezeLevel;
        AddToResult(_defrosted, p);
    }
}
