#include "screen/CreateMagnetTutorial.h"

#include "screen/NumbersBoard.h"
#include "screen/TutorialRandom.h"

namespace Korvane::Orlath::Tutorial
{
    using Utilities::Coordinate;

    PuzzleTutorialBase::ShowParams CreateMagnetTutorial::NeedShowInternal()
    {
        CollectGroups(true, _checked, _candidates);
        return PickGroup(_candidates);
    }
}
