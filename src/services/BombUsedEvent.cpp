/*
 * Names the event and adds the kind of the exploded cell as text.
 */
#include "services/BombUsedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    BombUsedEvent::BombUsedEvent(Target exploded) : _exploded(exploded)
    {
        NameAs<BombUsedEvent>();
        AddParam(TargetParam, Korvane::Utilities::EnumExtensions::ToString(_exploded));
    }
}
