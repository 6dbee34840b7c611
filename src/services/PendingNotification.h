#pragma once

#include "services/IGameNotification.h"

#include <memory>

namespace Korvane::Orlath::Notifications
{
    // A notification the manager keeps; in rescheduling mode one with Reschedule set is
    // scheduled again after the app returns.
    class PendingNotification
    {
    public:
        // Null is an argument error naming "notification".
        explicit PendingNotification(std::shared_ptr<IGameNotification> notification);

        const std::shared_ptr<IGameNotification>& Notification() const { return _notification; }
        bool Reschedule = false;

    private:
        std::shared_ptr<IGameNotification> _notification;
    };
}
