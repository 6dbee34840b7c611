/*
 * Sets the event name, then adds the action as the event's parameter.
 */
#include "services/AttPermissionChangedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    AttPermissionChangedEvent::AttPermissionChangedEvent(const std::string& action) : _action(action)
    {
        NameAs<AttPermissionChangedEvent>();
        AddParam(ActionParam, _action);
    }
}
