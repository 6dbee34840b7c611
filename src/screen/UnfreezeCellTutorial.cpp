/*
 * Finds a frozen cell that borders a group and offers the two together. Frozen cells are tried in
 * shuffled order until one has a grouped side neighbour, and the group comes from a shuffled
 * neighbour as well.
 */
#include "screen/UnfreezeCellTutorial.h"

#include "screen/NumbersBoard.h"
#include "screen/TutorialRandom.h"
#include "utilities/IndexExtensions.h"

#include <memory>

namespace Korvane::Orlath::Tutorial
{
    using Puzzles::Numbers::CoordinateSet;
    using Utilities::Coordinate;

    PuzzleTutorialBase::ShowParams UnfreezeCellTutorial::NeedShowInternal()
    {
        const auto& state = *Board->State();
        _frozen.clear();
        for (const Coordinate p : state.GetPlayableCoords())
            if (state[p].IsFrozen())
                _frozen.push_back(p);
        // Both Order calls can share _keyed, as Order clears it before use.
        Random->Order(_frozen, _keyed);
        for (const Coordinate frozen : _frozen)
        {
            _neighbors.clear();
            for (const Coordinate n : Utilities::IndexExtensions::SideNeighbors(frozen))
                if (state.IsPlayableCell(n) && state[n].InGroup())
                    _neighbors.push_back(n);
            if (_neighbors.empty())
                continue;
            Random->Order(_neighbors, _keyed);
            auto group = Puzzles::Numbers::NumbersUtils::GetCellsGroup(state, _neighbors.front());
            if (!group)
                continue;
            // The returned predicates outlive this call, so they share ownership of the set. The
            // first also accepts the frozen cell; the second accepts the group alone.
            auto clickable = std::make_shared<const CoordinateSet>(std::move(*group));
            return {true, [clickable, frozen](Coordinate p) { return p == frozen || clickable->Contains(p); },
                    [clickable](Coordinate p) { return clickable->Contains(p); }};
        }
        // Reached when no frozen cell has a grouped neighbour.
        return {};
    }
}
