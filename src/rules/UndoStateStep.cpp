/*
 * Makes a copy of a recorded state the final state, with the group of each playable cell cleared.
 */
#include "rules/UndoStateStep.h"

namespace Korvane::Puzzles::Numbers
{
    void UndoStateStep::ProcessStep(std::int32_t)
    {
        if (!_state)
        {
            return;
        }
        // The recorded state is shared and const, so the groups are cleared on a clone of it.
        auto restored = PuzzleUtilities::DeepClone(*_state);
        for (Utilities::Coordinate p : restored->GetPlayableCoords())
        {
            restored->Cells()[p].Group = NumbersCell::EmptyGroupId;
        }
        ReplaceFinal(std::move(restored));
    }
}
