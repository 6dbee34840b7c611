#pragma once

#include "platform/reactive/Subscription.h"
#include "services/IGameNotificationsPlatform.h"

#include <string>

namespace Platform
{
    class NotificationCenterStandIn;
}

namespace Korvane::Orlath::Notifications
{
    // The device's notifications through the Android package.
    class AndroidNotificationsPlatform final : public IGameNotificationsPlatform
    {
    public:
        // Listens to the package's deliveries, then reports access as granted (nobody listens
        // yet).
        explicit AndroidNotificationsPlatform(Platform::NotificationCenterStandIn& center);
        // Stops listening to the package.
        ~AndroidNotificationsPlatform() override = default;

        // The channel of new notifications.
        std::string DefaultChannelId;

        std::shared_ptr<IGameNotification> CreateNotification() override;
        // Null: "gameNotification" argument error; another kind of notification: invalid
        // operation. Sent under its id, or under the one the device returns, which it keeps.
        void ScheduleNotification(const std::shared_ptr<IGameNotification>& notification) override;
        void CancelNotification(std::int32_t id) override;
        void DismissNotification(std::int32_t id) override;
        void CancelAllScheduledNotifications() override;
        void DismissAllDisplayedNotifications() override;
        std::shared_ptr<IGameNotification> GetLastNotification() override;
        void OnForeground() override {}
        void OnBackground() override {}
        // Nothing to ask on Android: already granted.
        Platform::Task<> RequestAccess() override { return Platform::CompletedTask(); }

        Platform::NotificationCenterStandIn& Center() const { return _center; }

    private:
        Platform::NotificationCenterStandIn& _center;
        Platform::Subscription _received;
    };
}
