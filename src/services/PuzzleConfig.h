#pragma once

#include "services/ConfigField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // Timings and looks of the board.
    struct PuzzleConfig
    {
        float NormalizeDelay = 0.075f;
        float NormalizeAccelerator = 0.9f;
        float IterationTime = 0.1f;
        float UnfreezeTime = 0.5f;
        float ShuffleTime = 0.1f;
        std::int16_t SmallTilesGroupMaxValue = 4;
        std::int16_t MiddleTilesGroupMaxValue = 8;
        // Group colours as hexadecimal "RRGGBB" (or "RRGGBBAA") without "#", used in turn from
        // the level's first level on.
        std::vector<std::string> CellsColors;

        static const std::vector<ConfigField<PuzzleConfig>>& Fields();
    };
}
