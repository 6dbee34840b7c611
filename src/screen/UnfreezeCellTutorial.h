#pragma once

#include "screen/PuzzleTutorialBase.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Korvane::Orlath::Tutorial
{
    // Thawing: a frozen cell beside a group, both visited in random order; the frozen cell is
    // shown with the group, and only the group takes the tap.
    class UnfreezeCellTutorial : public PuzzleTutorialBase
    {
    protected:
        ShowParams NeedShowInternal() override;

    private:
        std::vector<Utilities::Coordinate> _frozen;
        std::vector<Utilities::Coordinate> _neighbors;
        std::vector<std::pair<std::int32_t, Utilities::Coordinate>> _keyed;
    };
}
