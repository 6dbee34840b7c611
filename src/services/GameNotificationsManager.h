#pragma once

#include "platform/scene/Component.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/Subscription.h"
#include "platform/sdk/DeviceTime.h"
#include "services/GameNotificationChannel.h"
#include "services/IGameNotificationsPlatform.h"
#include "services/IPendingNotificationsSerializer.h"
#include "services/OperatingMode.h"
#include "services/PendingNotification.h"

#include <memory>
#include <vector>

namespace Platform
{
    class NotificationCenterStandIn;
}

namespace Korvane::Orlath::Notifications
{
    // Keeps the pending notifications, applies the operating mode when the app loses and
    // regains focus, and stores the ones worth keeping in "notifications.bin" between runs.
    class GameNotificationsManager : public Platform::Component
    {
    public:
        // A queued notification due sooner than this is dropped when the app leaves.
        static constexpr std::int64_t MinimumNotificationSeconds = 2;
        static constexpr const char* DefaultFilename = "notifications.bin";

        GameNotificationsManager();
        ~GameNotificationsManager() override;

        // Scene settings.
        OperatingMode Mode() const { return _mode; }
        void SetMode(OperatingMode mode) { _mode = mode; }
        bool AutoBadging() const { return _autoBadging; }
        void SetAutoBadging(bool on) { _autoBadging = on; }
        // The device's clock and zone; the system's unless set.
        void SetTime(const Platform::IWallClock& clock, const Platform::ITimeZone& zone);
        // The notifications package Initialize hands to the platform; unless set, a stand-in on
        // the data folder.
        void SetNotificationCenter(Platform::NotificationCenterStandIn* center) { _center = center; }
        // Set before Initialize to replace the file.
        void SetSerializer(std::unique_ptr<IPendingNotificationsSerializer> serializer);

        Platform::Event<const std::shared_ptr<PendingNotification>&> OnLocalNotificationDelivered;
        Platform::Event<const std::shared_ptr<PendingNotification>&> OnLocalNotificationExpired;
        Platform::Event<> OnBackgrounding;
        Platform::Event<> OnForegrounding;

        IGameNotificationsPlatform* Platform() const { return _platform.get(); }
        const std::vector<std::shared_ptr<PendingNotification>>& PendingNotifications() const { return _pending; }
        IPendingNotificationsSerializer* Serializer() const { return _serializer.get(); }
        bool Initialized() const { return _initialized; }
        // Local wall-clock time now.
        Platform::DateTime LocalNow() const;

        // "NotificationsManager already initialized." the second time.
        void Initialize(const std::vector<GameNotificationChannel>& channels);
        Platform::Task<> RequestAccess();
        // These throw "Must call Initialize() first." before Initialize.
        std::shared_ptr<IGameNotification> CreateNotification();
        std::shared_ptr<PendingNotification> ScheduleNotification(
            const std::shared_ptr<IGameNotification>& notification);
        void CancelAllNotifications();
        std::shared_ptr<IGameNotification> GetLastNotification();

    protected:
        void Update() override;
        void OnApplicationFocus(bool hasFocus) override;
        void OnDestroy() override;

    private:
        void RequireInitialized() const;
        void Backgrounding();
        void Foregrounding();
        std::int32_t QueuedId() const;
        void Received(const std::shared_ptr<IGameNotification>& delivered);

        OperatingMode _mode = OperatingMode::QueueClearAndReschedule;
        bool _autoBadging = true;
        const Platform::IWallClock* _clock;
        const Platform::ITimeZone* _zone;
        Platform::NotificationCenterStandIn* _center = nullptr;
        std::unique_ptr<Platform::NotificationCenterStandIn> _ownCenter;
        std::unique_ptr<IGameNotificationsPlatform> _platform;
        std::vector<std::shared_ptr<PendingNotification>> _pending;
        std::unique_ptr<IPendingNotificationsSerializer> _serializer;
        Platform::Subscription _received;
        bool _initialized = false;
        bool _inForeground = true;
    };
}
