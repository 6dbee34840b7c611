/*
 * Holds the fetch timings, whose defaults lie inside the ranges that Fields() gives.
 */
#pragma once

#include "services/ConfigField.h"

#include <cstdint>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // Timings of the remote configuration.
    struct RemoteConfig
    {
        std::int16_t FetchIntervalMinutesDev = 3;
        std::int16_t FetchIntervalMinutesProd = 15;
        // The range's upper end, 20000, still fits 16 bits.
        std::int16_t FetchTimeoutMilliseconds = 3000;

        static const std::vector<ConfigField<RemoteConfig>>& Fields();
    };
}
