/*
 * Exchanges two ordinary numbers of the grid, or leaves the state untouched when the pair does not
 * qualify.
 */
#include "rules/SwitchCellsStep.h"

#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    void SwitchCellsStep::ProcessStep(std::int32_t)
    {
        const NumbersState& initial = *Initial();
        auto holdsNumber = [&](Utilities::Coordinate p) {
            return Utilities::GridExtensions::IsValid(initial, p) && !initial.Cells().Get(p).IsSpecial();
        };
        if (_move.From == _move.To || !holdsNumber(_move.From) || !holdsNumber(_move.To))
        {
            return;
        }
        _makeSense = true;
        NumbersState& final = FinalState();
        NumbersCell& from = final.Cells()[_move.From];
        NumbersCell& to = final.Cells()[_move.To];
        // Both values are read from the initial state, so overwriting the first final cell does
        // not lose what the second one needs.
        from = initial.Cells().Get(_move.To);
        to = initial.Cells().Get(_move.From);
        from.Group = NumbersCell::EmptyGroupId;
        to.Group = NumbersCell::EmptyGroupId;
    }
}
