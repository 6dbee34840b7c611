/*
 * Gathers the candidate groups into the member buffers, then lets PickGroup choose which one to
 * show.
 */
#include "screen/CreateMagnetTutorial.h"

namespace Korvane::Orlath::Tutorial
{
    PuzzleTutorialBase::ShowParams CreateMagnetTutorial::NeedShowInternal()
    {
        CollectGroups(true, _checked, _candidates);
        return PickGroup(_candidates);
    }
}
