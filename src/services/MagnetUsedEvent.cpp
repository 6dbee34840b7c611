/*
 * Gives the event its name and adds no parameters.
 */
#include "services/MagnetUsedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    MagnetUsedEvent::MagnetUsedEvent()
    {
        NameAs<MagnetUsedEvent>();
    }
}
