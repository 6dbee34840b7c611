/*
 * Holds four starting counts, each 5 until something sets another value, and offers the table that
 * maps config keys onto them.
 */
#pragma once

#include "services/ConfigField.h"

#include <cstdint>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // The booster counts of a new profile.
    struct ProfileConfig
    {
        std::int32_t DefaultShufflesCount = 5;
        std::int32_t DefaultSwitchesCount = 5;
        std::int32_t DefaultBombsCount = 5;
        std::int32_t DefaultUndoCount = 5;

        static const std::vector<ConfigField<ProfileConfig>>& Fields();
    };
}
