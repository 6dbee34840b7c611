#pragma once

#include <cstdint>
#include <string_view>

namespace Korvane::Orlath::Modules
{
    // The lifecycle of a module; it only moves forward, one step at a time.
    enum class ModuleState : std::int32_t
    {
        NotInitialized = 0,
        Loading = 1,
        Initializing = 2,
        Initialized = 3,
        Running = 4,
        Finished = 5,
    };

    // The member's name; the number for a value outside the enumeration.
    std::string ToString(ModuleState state);
}
