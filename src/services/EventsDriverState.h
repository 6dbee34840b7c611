/*
 * Names the states of an events driver and gives each a text form through EnumTraits. A new state
 * needs an entry in Members as well.
 */
#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Utilities::Events
{
    enum class EventsDriverState : std::int32_t
    {
        Disabled = 0,
        Loading = 1,
        Working = 2,
        Failed = 3,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Utilities::Events::EventsDriverState>
{
    using E = Korvane::Utilities::Events::EventsDriverState;
    static constexpr EnumMember<E> Members[] = {
        {E::Disabled, "Disabled"}, {E::Loading, "Loading"}, {E::Working, "Working"}, {E::Failed, "Failed"}};
};
