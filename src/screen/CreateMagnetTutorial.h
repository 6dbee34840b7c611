#pragma once

#include "screen/PuzzleTutorialBase.h"

#include <vector>

namespace Korvane::Orlath::Tutorial
{
    // A merge that makes a magnet: a group of a magnet shape, picked at random.
    class CreateMagnetTutorial : public PuzzleTutorialBase
    {
    protected:
        ShowParams NeedShowInternal() override;

    private:
        Puzzles::Numbers::CoordinateSet _checked;
        std::vector<Puzzles::Numbers::CoordinateSet> _candidates;
    };
}
