#pragma once

#include "screen/PuzzleTutorialBase.h"

#include <vector>

namespace Korvane::Orlath::Tutorial
{
    // Using a magnet: one magnet cell, picked at random.
    class UseMagnetTutorial : public PuzzleTutorialBase
    {
    protected:
        ShowParams NeedShowInternal() override;

    private:
        std::vector<Utilities::Coordinate> _candidates;
    };
}
