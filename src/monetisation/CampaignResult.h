#pragma once

#include <cstdint>

namespace Korvane::Orlath::Quorvex
{
    // What a campaign request played.
    enum class CampaignResult : std::int32_t
    {
        None = 0,
        Showed = 1,
        Failed = 2,
    };
}
