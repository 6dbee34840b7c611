#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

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
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Modules::ModuleState>
{
    using E = Korvane::Orlath::Modules::ModuleState;
    static constexpr EnumMember<E> Members[] = {
        {E::NotInitialized, "NotInitialized"}, {E::Loading, "Loading"}, {E::Initializing, "Initializing"},
        {E::Initialized, "Initialized"},       {E::Running, "Running"}, {E::Finished, "Finished"}};
};

namespace Korvane::Orlath::Modules
{
    // The member's name; the number for a value outside the enumeration.
    inline std::string ToString(ModuleState state)
    {
        return Korvane::Utilities::EnumExtensions::ToString(state);
    }
}
