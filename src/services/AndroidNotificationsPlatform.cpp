/*
 * Connects the game's notification interface to the notification center. Outgoing notifications
 * are created here, filled in by the caller and sent by ScheduleNotification(); deliveries and the
 * last intent come back wrapped as new AndroidGameNotification objects. Cancel calls act on
 * scheduled notifications, dismiss calls on displayed ones.
 */
#include "services/AndroidNotificationsPlatform.h"

#include "platform/sdk/NotificationCenterStandIn.h"
#include "services/AndroidGameNotification.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Notifications
{
    AndroidNotificationsPlatform::AndroidNotificationsPlatform(Platform::NotificationCenterStandIn& center)
        : _center(center)
    {
        // The handler captures this, so the subscription is kept in a member and must not outlive
        // the object.
        _received = _center.OnNotificationReceived.Subscribe([this](const Platform::DeviceNotificationIntent& intent) {
            // Without listeners the delivery is not wrapped at all, and nothing is kept for those
            // who subscribe later.
            if (OnNotificationReceived.Count() > 0)
                OnNotificationReceived.Raise(std::make_shared<AndroidGameNotification>(intent));
        });
        OnAccessRequestFinished.Raise(true);
    }

    std::shared_ptr<IGameNotification> AndroidNotificationsPlatform::CreateNotification()
    {
        // The channel is copied at this moment; changing DefaultChannelId later does not affect
        // notifications already created.
        return std::make_shared<AndroidGameNotification>(DefaultChannelId);
    }

    void AndroidNotificationsPlatform::ScheduleNotification(const std::shared_ptr<IGameNotification>& notification)
    {
        if (!notification)
            throw Korvane::Utilities::ArgumentNullException("gameNotification");
        auto* android = dynamic_cast<AndroidGameNotification*>(notification.get());
        if (android == nullptr)
            throw Korvane::Utilities::InvalidOperationException(
                "Notification provided to ScheduleNotification isn't an AndroidGameNotification.");
        // The default applies only when the group was set to none, as new notifications already
        // carry a channel.
        const std::string channel = android->Group().value_or(DefaultChannelId);
        // A notification without an id takes the one the center returns, so scheduling the same
        // object again sends it under that id.
        if (const auto id = android->Id())
            _center.SendNotificationWithExplicitID(android->Record(), channel, *id);
        else
            android->SetId(_center.SendNotification(android->Record(), channel));
        // Marked last, so a send that throws leaves the notification unscheduled.
        android->MarkScheduled();
    }

    void AndroidNotificationsPlatform::CancelNotification(std::int32_t id)
    {
        _center.CancelScheduledNotification(id);
    }

    void AndroidNotificationsPlatform::DismissNotification(std::int32_t id)
    {
        _center.CancelDisplayedNotification(id);
    }

    void AndroidNotificationsPlatform::CancelAllScheduledNotifications()
    {
        _center.CancelAllScheduledNotifications();
    }

    void AndroidNotificationsPlatform::DismissAllDisplayedNotifications()
    {
        _center.CancelAllDisplayedNotifications();
    }

    std::shared_ptr<IGameNotification> AndroidNotificationsPlatform::GetLastNotification()
    {
        if (auto intent = _center.GetLastNotificationIntent())
            return std::make_shared<AndroidGameNotification>(*intent);
        return nullptr;
    }
}
