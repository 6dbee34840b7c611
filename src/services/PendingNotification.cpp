/*
 * Guards construction against a null notification; the check reads the member because the
 * parameter has already been moved from.
 */
#include "services/PendingNotification.h"

#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Notifications
{
    PendingNotification::PendingNotification(std::shared_ptr<IGameNotification> notification)
        : _notification(std::move(notification))
    {
        if (!_notification)
            throw Korvane::Utilities::ArgumentNullException("notification");
    }
}
