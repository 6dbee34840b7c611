/*
 * Describes an event with one text value, given at construction.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // The tracking permission changed.
    class AttPermissionChangedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "ATT_Permission_Changed";
        static constexpr const char* ActionParam = "Action";

        explicit AttPermissionChangedEvent(const std::string& action);

        const std::string& Action() const { return _action; }

    private:
        // Separate from the parameter: a later AddParam() with ActionParam changes what is sent,
        // not what Action() returns.
        std::string _action;
    };
}
