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
            NumbersCell& cell = final.Cells()[p];
            if (!cell.IsNormal() || cell.Id != _targetId)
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
            cell = NumbersCell::Empty;
        }
    }
}
