/*
 * Finishes a merge on one cell: it either becomes a magnet or rises one level. The score is added
 * first in both cases, from the cell as it stood before the step. A rise can also remove the cell
 * at the level limit, move the bounds of possible levels and restart the move count of the current
 * range. Limits come from the configuration at the time of the step.
 */
#include "rules/ImproveCellStep.h"

#include <algorithm>

#include "rules/NumbersUtils.h"
#include "rules/StepArithmetic.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

namespace Korvane::Puzzles::Numbers
{
    ImproveCellStep::ImproveCellStep(Utilities::Coordinate cell, Numbers::Conduct conduct,
                                     std::optional<Numbers::MagnetSchema> magnetSchema)
        : NumbersStep(StepKind), _cell(cell), _conduct(conduct), _magnetSchema(std::move(magnetSchema))
    {
    }

    std::int32_t ImproveCellStep::PotLimit() const
    {
        const std::int16_t limit = Config().PotLimit();
        return limit == 0 ? 32766 : limit;
    }

    void ImproveCellStep::ProcessStep(std::int32_t)
    {
        const NumbersState& initial = *Initial();
        NumbersState& final = FinalState();
        AddScore(initial.Cells().Get(_cell).Score());

        if (_conduct == Numbers::Conduct::Magnet)
        {
            // Only the group and conduct change, so the magnet keeps the cell's level.
            NumbersCell& cell = final.Cells()[_cell];
            cell.Group = NumbersCell::EmptyGroupId;
            cell.Conduct = Numbers::Conduct::Magnet;
            return;
        }
        if (_conduct != Numbers::Conduct::Normal)
        {
            throw Utilities::ArgumentOutOfRangeException("", "Unexpected Conduct '" +
                                                                 Utilities::EnumExtensions::ToString(_conduct) + "'");
        }

        // Must be read before IncreasePot, which can change the range that the final state falls
        // in.
        const std::int32_t lowestBefore = NumbersUtils::GetCurrentNumbersRange(final, Config()).LowestPot();
        IncreasePot();
        // The count restarts only if a new highest level was made and it lies in a range with
        // another lowest level; a new record within the same range keeps it.
        if (initial.MaxCreatedId() < final.MaxCreatedId() &&
            lowestBefore != NumbersUtils::GetCurrentNumbersRange(final, Config()).LowestPot())
        {
            final.SetCurrentRangeMoves(0);
        }
    }

    void ImproveCellStep::IncreasePot()
    {
        NumbersState& final = FinalState();
        // In 32 bits: a level at the top of the 16-bit range leaves the board instead of
        // wrapping round to a negative level.
        const std::int32_t next = final.Cells().Get(_cell).Id + 1;
        const std::int32_t limit = PotLimit();
        if (next > limit)
        {
            // Leaving here also keeps the highest created level and both bounds as they were.
            final.Cells()[_cell] = NumbersCell::Empty;
            return;
        }
        // The limit fits in 16 bits, so a level that passed the check survives the cast.
        final.Cells()[_cell] = NewCell(static_cast<std::int16_t>(next), Numbers::Conduct::Normal);
        final.SetMaxCreatedId(std::max(final.MaxCreatedId(), next));
        // The order matters: the lower bound uses the new highest level, and the upper bound uses
        // the new lower bound. With highest 12, difference 8 and a lower bound of 3, the lower
        // bound becomes 4; a range of 5 then gives an upper bound of 9, capped at limit + 1. The
        // lower bound never falls here.
        final.SetMinPossibleId(ClampToInt32(
            std::max<std::int64_t>(final.MinPossibleId(), std::int64_t{final.MaxCreatedId()} - PotDifference())));
        final.SetMaxPossibleId(ClampToInt32(
            std::min<std::int64_t>(std::int64_t{final.MinPossibleId()} + PotRange(), std::int64_t{limit} + 1)));
    }
}
