/*
 * Builds the event, keeping a copy of the source that also becomes its Source parameter.
 */
#include "services/NotificationOpenedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    NotificationOpenedEvent::NotificationOpenedEvent(const std::string& source) : _source(source)
    {
        NameAs<NotificationOpenedEvent>();
        AddParam(SourceParam, _source);
    }
}
