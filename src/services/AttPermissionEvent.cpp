/*
 * Sets the event name and stores the action under the ActionParam key.
 */
#include "services/AttPermissionEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    AttPermissionEvent::AttPermissionEvent(const std::string& action) : _action(action)
    {
        NameAs<AttPermissionEvent>();
        AddParam(ActionParam, _action);
    }
}
