#pragma once

#include <cstdint>

namespace Korvane::Orlath::Modules::Puzzle
{
    // The answer of the triple offer; PopupTripleOffer::Result.
    enum class PopupTripleOfferResult : std::int32_t
    {
        Cancel = 0,
        Bought = 1,
    };
}
