/*
 * Names the event after its own type, then attaches the magnet type as its parameter.
 */
#include "services/MagnetObtainedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    MagnetObtainedEvent::MagnetObtainedEvent(const std::string& type) : _type(type)
    {
        NameAs<MagnetObtainedEvent>();
        AddParam(TypeParam, _type);
    }
}
