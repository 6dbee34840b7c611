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
            if (cell.IsSpecial() || cell.Id >= final.MinPossibleId())
            {
                continue;
            }
            const std::uint64_t score = cell.Score();
            AddScore(score);
            if (!_destroyed)
            {
                _destroyed.emplace();
            }
            _destroyed->Add({p.x, p.y, score});
            final.Cells()[p] = NumbersCell::Empty;
        }
    }
}
