/*
 * Freezes a random number of cells once enough moves have passed since the last freeze. The
 * current range supplies the threshold, the count limits and the highest ice level; the board then
 * supplies the candidates, and the picks are drawn from them. Conditions are read from the initial
 * state where the step's own changes would disturb them, and all results are written to the final
 * state. The same seed, state and configuration give the same picks only while the order of draws
 * stays the same.
 */
#include "rules/FreezeCellsStep.h"

#include <algorithm>
#include <vector>

#include "rules/StepArithmetic.h"
#include "utilities/GridExtensions.h"
#include "utilities/IndexExtensions.h"
#include "utilities/Random.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;
    namespace GridExtensions = Utilities::GridExtensions;

    void FreezeCellsStep::ProcessStep(std::int32_t seed)
    {
        const NumbersState& initial = *Initial();
        NumbersState& final = FinalState();
        const INumbersRangeParams& range = NumbersUtils::GetCurrentNumbersRange(final, Config());

        std::int32_t threshold = range.FreezeIncStep();
        if (final.CurrentRangeMoves() > range.MovesLimit())
        {
            // Past the move limit the corrector shifts the threshold: a step of 5 with a corrector
            // of -2 freezes after 3 moves. A sum of exactly zero falls back to the plain step.
            threshold = range.FreezeIncCorrector() + range.FreezeIncStep();
            if (threshold == 0)
            {
                threshold = range.FreezeIncStep();
            }
        }
        if (final.MovesForNextFreeze() < threshold)
        {
            return;
        }
        // Kept only when something freezes: otherwise the step is dropped with it.
        final.SetMovesForNextFreeze(0);

        Utilities::Random random(seed);
        // The + 1 lets the maximum itself be drawn, since the upper bound is excluded.
        const std::int32_t count = random.Next(range.RequiredFreezeCountMin(), range.RequiredFreezeCountMax() + 1);
        // The level grows with the ice made so far: counter 7 and threshold 3 give 2, so level 3
        // unless the range's maximum is lower. It is fixed before the picks, so all cells of one
        // step get the same level. A zero threshold skips the division.
        const std::int64_t quotient = threshold == 0 ? 0 : std::int64_t{final.FreezeCounter()} / threshold;
        const std::int16_t freezeLevel = ClampToInt16(std::min<std::int64_t>(quotient + 1, range.MaxFreezeLevel()));
        if (count < 1)
        {
            return;
        }

        // Taken from the initial state, because each freeze raises the final counter. On the first
        // freeze grouped cells are left out of the candidates.
        const bool firstFreeze = initial.FreezeCounter() == 0;
        std::vector<Coordinate> candidates;
        for (Coordinate p : GridExtensions::GetCoords(final))
        {
            const NumbersCell& cell = final.Cells().Get(p);
            if (cell.IsNormal() && !cell.IsFrozen() && !(firstFreeze && cell.Group != NumbersCell::EmptyGroupId))
            {
                candidates.push_back(p);
            }
        }
        if (candidates.empty())
        {
            return;
        }

        auto freeze = [&](std::size_t index) {
            const Coordinate p = candidates[index];
            // Erasing the pick keeps it from being drawn twice; p was copied beforehand because
            // the index then names another cell.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
            AddToResult(_frozen, p);
            final.Cells()[p].FreezeLevel = freezeLevel;
            final.SetFreezeCounter(Increment(final.FreezeCounter()));
        };

        if (firstFreeze)
        {
            // The first ice of a game goes next to a group, where the next merge can thaw it.
            const auto nextToGroup = std::find_if(candidates.begin(), candidates.end(), [&](Coordinate p) {
                for (Coordinate n : Utilities::IndexExtensions::SideNeighbors(p))
                {
                    if (GridExtensions::IsValid(initial, n) && initial.Cells().Get(n).InGroup())
                    {
                        return true;
                    }
                }
                return false;
            });
            // With no candidate beside a group nothing freezes, and the freeze counter stays zero,
            // so a later step still counts as the first freeze.
            if (nextToGroup == candidates.end())
            {
                return;
            }
            freeze(static_cast<std::size_t>(nextToGroup - candidates.begin()));
        }
        // The cell placed beside a group counts towards the total, and running out of candidates
        // ends the step early.
        while (!candidates.empty() && FrozenCount() < count)
        {
            freeze(static_cast<std::size_t>(random.Next(0, static_cast<std::int32_t>(candidates.size()))));
        }
    }
}
