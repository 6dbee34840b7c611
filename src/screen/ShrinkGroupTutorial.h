#pragma once

#include "screen/PuzzleTutorialBase.h"

#include <vector>

namespace Korvane::Orlath::Tutorial
{
    // A plain merge: a group that makes no magnet, picked at random.
    class ShrinkGroupTutorial : public PuzzleTutorialBase
    {
    protected:
        ShowParams NeedShowInternal() override;

    private:
        Puzzles::Numbers::CoordinateSet _checked;
        std::vector<Puzzles::Numbers::CoordinateSet> _candidates;
    };
}
