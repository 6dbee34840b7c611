#include "rules/SimplifyGridStep.h"

namespace Korvane::Puzzles::Numbers
{
    namespace
    {
        void AddTo(std::optional<CoordinateSet>& set, Utilities::Coordinate p)
        {
            if (!set)
            {
                set.emplace();
            }
            set->Add(p);
        }
    }

    void SimplifyGridStep::ProcessStep(std::int32_t)
    {
        const NumbersState& initial = *Initial();
        NumbersState& final = FinalState();
        for (Utilities::Coordinate p : initial.GetPlayableCoords())
        {
            const NumbersCell& before = initial.Cells().Get(p);
            NumbersCell& after = final.Cells()[p];
            if (before.InGroup())
            {
                after.Group = NumbersCell::EmptyGroupId;
                AddTo(_ungroupedCells, p);
                AddTo(_changed, p);
            }
            if (before.IsFrozen())
            {
                after.FreezeLevel = 0;
                AddTo(_changed, p);
            }
            if (before.Conduct == Conduct::Magnet || before.Conduct == Conduct::Bomb)
            {
                after.Conduct = Conduct::Normal;
                AddTo(_changed, p);
            }
        }
    }
}
