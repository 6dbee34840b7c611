#pragma once

#include "services/IGameNotification.h"
#include "services/PendingNotification.h"

#include <memory>
#include <optional>
#include <vector>

namespace Korvane::Orlath::Notifications
{
    class IGameNotificationsPlatform;

    // Where the manager keeps its pending notifications between runs.
    class IPendingNotificationsSerializer
    {
    public:
        using Notifications = std::vector<std::shared_ptr<IGameNotification>>;

        virtual ~IPendingNotificationsSerializer() = default;
        virtual void Serialize(const std::vector<std::shared_ptr<PendingNotification>>& notifications) = 0;
        // Notifications made by platform; none when nothing is stored.
        virtual std::optional<Notifications> Deserialize(IGameNotificationsPlatform& platform) = 0;
    };
}
