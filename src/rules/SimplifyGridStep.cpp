/*
 * Clears group numbers, freeze levels and the Magnet and Bomb conducts from the playable cells.
 * Each cell is judged by its content in Initial and changed in Final, and the cells touched are
 * recorded for MakeSense.
 */
#include "rules/SimplifyGridStep.h"

namespace Korvane::Puzzles::Numbers
{
    void SimplifyGridStep::ProcessStep(std::int32_t)
    {
        const NumbersState& initial = *Initial();
        NumbersState& final = FinalState();
        for (Utilities::Coordinate p : initial.GetPlayableCoords())
        {
            const NumbersCell& before = initial.Cells().Get(p);
            NumbersCell& after = final.Cells()[p];
            // The three checks are independent: a frozen magnet in a group loses all three traits.
            if (before.InGroup())
            {
                after.Group = NumbersCell::EmptyGroupId;
                AddToResult(_ungroupedCells, p);
                AddToResult(_changed, p);
            }
            if (before.IsFrozen())
            {
                after.FreezeLevel = 0;
                AddToResult(_changed, p);
            }
            if (before.Conduct == Conduct::Magnet || before.Conduct == Conduct::Bomb)
            {
                after.Conduct = Conduct::Normal;
                AddToResult(_changed, p);
            }
        }
    }
}
