#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Korvane::Puzzles::Numbers
{
    // Counter and level arithmetic of the steps, done wide and brought back into range, so
    // that odd configurations or stored states never overflow.
    inline std::int32_t ClampToInt32(std::int64_t value)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    }

    inline std::int16_t ClampToInt16(std::int64_t value)
    {
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                                  std::numeric_limits<std::int16_t>::max()));
    }

    // One more, wrapping like the counters of the saved states.
    inline std::int32_t Increment(std::int32_t value)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
    }
}
