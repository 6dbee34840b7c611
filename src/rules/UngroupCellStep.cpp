/*
 * Clears the group of the cells picked by one of three modes. The constructor fixes the mode, and
 * ProcessStep then visits either the single coordinate or all playable ones, passing both through
 * the same helper.
 */
#include "rules/UngroupCellStep.h"

#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;
    namespace GridExtensions = Utilities::GridExtensions;

    UngroupCellStep::UngroupCellStep() : NumbersStep(StepKind), _candidates(Candidates::AllGrouped)
    {
    }

    UngroupCellStep::UngroupCellStep(Coordinate coord)
        : NumbersStep(StepKind), _candidates(Candidates::OneCell), _coord(coord)
    {
    }

    UngroupCellStep::UngroupCellStep(std::int16_t id)
        : NumbersStep(StepKind), _candidates(Candidates::OneLevel), _id(id)
    {
    }

    void UngroupCellStep::ProcessStep(std::int32_t)
    {
        const NumbersState& initial = *Initial();
        NumbersState& final = FinalState();
        // Membership is read from the initial state and cleared in the final one. Cells without a
        // group are not recorded, so _ungroupedCells stays unset, and MakeSense false, when
        // nothing was grouped.
        auto ungroup = [&](Coordinate p) {
            if (!initial.Cells().Get(p).InGroup())
            {
                return;
            }
            AddToResult(_ungroupedCells, p);
            final.Cells()[p].Group = NumbersCell::EmptyGroupId;
        };

        if (_candidates == Candidates::OneCell)
        {
            if (GridExtensions::IsValid(initial, _coord))
            {
                ungroup(_coord);
            }
            return;
        }
        for (Coordinate p : initial.GetPlayableCoords())
        {
            if (_candidates == Candidates::AllGrouped || initial.Cells().Get(p).Id == _id)
            {
                ungroup(p);
            }
        }
    }
}
