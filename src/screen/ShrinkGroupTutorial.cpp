/*
 * Offers one random group without a magnet schema, or no lesson when the board has none, reusing
 * its member buffers for each search.
 */
#include "screen/ShrinkGroupTutorial.h"

namespace Korvane::Orlath::Tutorial
{
    PuzzleTutorialBase::ShowParams ShrinkGroupTutorial::NeedShowInternal()
    {
        CollectGroups(false, _checked, _candidates);
        return PickGroup(_candidates);
    }
}
