/*
 * Declares an event that carries only its analytics name, so the constructor takes no arguments
 * and there are no fields to read.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // The share sheet was opened.
    class ShareButtonTappedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Share_Button_Tapped";

        ShareButtonTappedEvent();
    };
}
