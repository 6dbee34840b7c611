/*
 * Builds the event from the player's answer, sending the enum's description, such as \"Not
 * Allowed\", as the parameter.
 */
#include "services/NotificationPermissionEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    NotificationPermissionEvent::NotificationPermissionEvent(ActionType action) : _action(action)
    {
        NameAs<NotificationPermissionEvent>();
        AddParam(ActionParam, Korvane::Utilities::EnumExtensions::ToDescription(_action));
    }
}
