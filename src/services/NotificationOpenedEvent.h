/*
 * Describes the analytics event for an app opened from a notification. NotificationService creates
 * it on foregrounding, passing the notification's type text as the source, which Source() can give
 * back after the event is built.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A notification opened the app; the text is its data.
    class NotificationOpenedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Notification_Opened";
        static constexpr const char* SourceParam = "Source";

        explicit NotificationOpenedEvent(const std::string& source);

        const std::string& Source() const { return _source; }

    private:
        std::string _source;
    };
}
