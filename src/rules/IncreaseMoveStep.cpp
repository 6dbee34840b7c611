/*
 * Passes three move counters of the final state through Increment in one go, leaving the cells
 * alone and the seed unused.
 */
#include "rules/IncreaseMoveStep.h"

#include "rules/StepArithmetic.h"

namespace Korvane::Puzzles::Numbers
{
    void IncreaseMoveStep::ProcessStep(std::int32_t)
    {
        NumbersState& final = FinalState();
        final.SetMoves(Increment(final.Moves()));
        final.SetCurrentRangeMoves(Increment(final.CurrentRangeMoves()));
        final.SetMovesForNextFreeze(Increment(final.MovesForNextFreeze()));
    }
}
