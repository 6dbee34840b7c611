/*
 * Describes the analytics event for the answer to the permission request. NotificationService maps
 * granted to Allowed and refused to NotAllowed, and the enum table below supplies the texts.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // The player answered the notification permission.
    class NotificationPermissionEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Notification_Permission";
        static constexpr const char* ActionParam = "Action";

        enum class ActionType : std::int32_t
        {
            NotAllowed = 0,
            Allowed = 1,
        };

        explicit NotificationPermissionEvent(ActionType action);

        ActionType Action() const { return _action; }

    private:
        ActionType _action;
    };
}

// Specialised after the class because ActionType must be declared first. The last text in a row is
// the description: changing it changes the Action value reported, while the name beside it stays
// separate.
template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Analytics::Events::NotificationPermissionEvent::ActionType>
{
    using E = Korvane::Orlath::Analytics::Events::NotificationPermissionEvent::ActionType;
    static constexpr EnumMember<E> Members[] = {
        {E::NotAllowed, "NotAllowed", std::nullopt, "Not Allowed"},
        {E::Allowed, "Allowed", std::nullopt, "Allowed"},
    };
};
