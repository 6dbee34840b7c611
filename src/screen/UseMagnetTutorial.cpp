/*
 * Gathers the playable magnet cells of the current board state and offers one of them.
 */
#include "screen/UseMagnetTutorial.h"

#include "screen/NumbersBoard.h"

namespace Korvane::Orlath::Tutorial
{
    using Utilities::Coordinate;

    PuzzleTutorialBase::ShowParams UseMagnetTutorial::NeedShowInternal()
    {
        _candidates.clear();
        const auto& state = *Board->State();
        for (const Coordinate p : state.GetPlayableCoords())
            if (state[p].IsMagnet())
                _candidates.push_back(p);
        // Tested before PickIndex, so it is never asked to choose among zero candidates.
        if (_candidates.empty())
            return {};
        return Offer({_candidates[PickIndex(_candidates.size())]});
    }
}
