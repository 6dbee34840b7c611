#pragma once

#include "platform/math/Color.h"
#include "services/PuzzleConfig.h"

#include <cstdint>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // The colour of each level of the numbers, wherever a numbered tile is drawn (the board,
    // the menu), so that a number has one colour on every screen.
    class CellPalette
    {
    public:
        // The configured list in turn from the level's first spawn level on (a built-in list when
        // none is configured); magenta for a negative id or a colour text that does not parse.
        static Platform::Color LevelColor(const PuzzleConfig& puzzle, std::int16_t potInitial, std::int16_t id);

        // The colours used when the configuration lists none.
        static const std::vector<Platform::Color>& Fallback();
    };
}
