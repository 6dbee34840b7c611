/*
 * Declares an analytics event that carries only its name, so creating one needs no arguments.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A magnet was fired.
    class MagnetUsedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Magnet_Used";

        MagnetUsedEvent();
    };
}
