#include "screen/ShrinkGroupTutorial.h"

#include "screen/NumbersBoard.h"
#include "screen/TutorialRandom.h"

namespace Korvane::Orlath::Tutorial
{
    using Utilities::Coordinate;

    PuzzleTutorialBase::ShowParams ShrinkGroupTutorial::NeedShowInternal()
    {
        CollectGroups(false, _checked, _candidates);
        return PickGroup(_candidates);
    }
}
