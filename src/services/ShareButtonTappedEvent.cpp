/*
 * Names the event and adds no parameters of its own.
 */
#include "services/ShareButtonTappedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    ShareButtonTappedEvent::ShareButtonTappedEvent()
    {
        NameAs<ShareButtonTappedEvent>();
    }
}
