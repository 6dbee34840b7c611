#include "screen/UseMagnetTutorial.h"

#include "screen/NumbersBoard.h"
#include "screen/TutorialRandom.h"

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
        if (_candidates.empty())
            return {};
        return Offer({_candidates[static_cast<std::size_t>(Random->Next(static_cast<std::int32_t>(_candidates.size())))]});
    }
}
