#pragma once

#include "screen/PuzzleTutorialBase.h"

namespace Korvane::Orlath::Tutorial
{
    // Raising a cell: the first group, in grid order, at the lowest level plus the level step.
    class ImproveCellTutorial : public PuzzleTutorialBase
    {
    protected:
        ShowParams NeedShowInternal() override;
    };
}
