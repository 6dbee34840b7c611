#pragma once

#include "platform/async/Task.h"
#include "platform/reactive/Event.h"
#include "services/IGameNotification.h"

#include <cstdint>
#include <memory>

namespace Korvane::Orlath::Notifications
{
    // The device's notification service.
    class IGameNotificationsPlatform
    {
    public:
        virtual ~IGameNotificationsPlatform() = default;

        // A notification delivered while the app runs.
        Platform::Event<const std::shared_ptr<IGameNotification>&> OnNotificationReceived;

        virtual std::shared_ptr<IGameNotification> CreateNotification() = 0;
        virtual void ScheduleNotification(const std::shared_ptr<IGameNotification>& notification) = 0;
        virtual void CancelNotification(std::int32_t id) = 0;
        virtual void DismissNotification(std::int32_t id) = 0;
        virtual void CancelAllScheduledNotifications() = 0;
        virtual void DismissAllDisplayedNotifications() = 0;
        // The notification whose tap opened the app, or null.
        virtual std::shared_ptr<IGameNotification> GetLastNotification() = 0;
        virtual void OnForeground() = 0;
        virtual void OnBackground() = 0;

        // Whether the player granted access.
        Platform::Event<bool> OnAccessRequestFinished;
        virtual Platform::Task<> RequestAccess() = 0;
    };
}
