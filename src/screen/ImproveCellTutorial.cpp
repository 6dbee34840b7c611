/*
 * Scans the playable coordinates and offers the group of the first grouped cell at the wanted
 * level.
 */
#include "screen/ImproveCellTutorial.h"

#include "rules/INumbersConfig.h"
#include "screen/NumbersBoard.h"

namespace Korvane::Orlath::Tutorial
{
    using Utilities::Coordinate;

    PuzzleTutorialBase::ShowParams ImproveCellTutorial::NeedShowInternal()
    {
        const auto& state = *Board->State();
        // For example, a lowest id of 2 and a difference of 3 give level 5.
        const std::int32_t level = state.MinPossibleId() + Config->PotDifference();
        for (const Coordinate p : state.GetPlayableCoords())
            if (state[p].InGroup() && state[p].Id == level)
                if (auto group = Puzzles::Numbers::NumbersUtils::GetCellsGroup(state, p))
                    return Offer(*group);
        // Empty parameters mean that no group fits.
        return {};
    }
}
