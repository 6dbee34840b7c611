#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/reactive/Event.h"
#include "platform/sdk/DeviceTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{
    // A channel of the device's notification service.
    struct DeviceNotificationChannel
    {
        std::string Id;
        std::string Name;
        std::string Description;
        // 0 none, 2 low, 3 default, 4 high.
        int Importance = 3;
        bool CanBypassDnd = false;
        bool CanShowBadge = true;
        bool EnableLights = false;
        bool EnableVibration = true;
        std::optional<std::vector<std::int64_t>> VibrationPattern;
        // -1 secret, 0 private, 1 public.
        int LockScreenVisibility = 1;
    };

    // What the device shows; the fire time is local wall-clock time.
    struct DeviceNotification
    {
        std::string Title;
        std::string Text;
        std::string SmallIcon;
        std::string LargeIcon;
        std::string IntentData;
        // -1: no number.
        std::int32_t Number = -1;
        bool ShouldAutoCancel = false;
        DateTime FireTime;

        bool operator==(const DeviceNotification&) const = default;
    };

    // A notification the device holds, with its id and channel.
    struct DeviceNotificationIntent
    {
        std::int32_t Id = 0;
        std::string Channel;
        DeviceNotification Notification;

        bool operator==(const DeviceNotificationIntent&) const = default;
    };

    // The mobile notifications package on the desktop. It holds the scheduled notifications in
    // "notification-center.bin" of the data folder (rewritten atomically once per frame in
    // which they changed, and when it goes), so they outlive the run. While the game runs, each
    // frame delivers and logs the ones that have come due, on the main thread. Which
    // notification opened the app is the setting "OpenedNotification": the id of a held one.
    class NotificationCenterStandIn
    {
    public:
        static constexpr const char* FileName = "notification-center.bin";
        static constexpr const char* OpenedSetting = "OpenedNotification";
        static constexpr std::uintmax_t MaxFileSize = 1 << 20;

        // Reads the held notifications from folder (a damaged file is kept aside and read as
        // none); the opening notification is looked up among them. Deliveries start when a
        // scheduler runs on this thread.
        NotificationCenterStandIn(std::filesystem::path folder, const IWallClock& clock, const ITimeZone& zone,
                                  std::optional<std::int32_t> openedId);
        // openedId from the local settings.
        NotificationCenterStandIn(std::filesystem::path folder, const IWallClock& clock, const ITimeZone& zone);
        ~NotificationCenterStandIn();
        NotificationCenterStandIn(const NotificationCenterStandIn&) = delete;
        NotificationCenterStandIn& operator=(const NotificationCenterStandIn&) = delete;

        void RegisterNotificationChannel(const DeviceNotificationChannel& channel);
        // Holds the notification under a new id, which it returns.
        std::int32_t SendNotification(const DeviceNotification& notification, const std::string& channel);
        // Holds it under id, replacing one held under the same id.
        void SendNotificationWithExplicitID(const DeviceNotification& notification, const std::string& channel,
                                            std::int32_t id);
        void CancelScheduledNotification(std::int32_t id);
        void CancelAllScheduledNotifications();
        // Delivered notifications stay displayed until cancelled.
        void CancelDisplayedNotification(std::int32_t id);
        void CancelAllDisplayedNotifications() { _displayed.clear(); }
        // The notification whose tap opened the app; reported once.
        std::optional<DeviceNotificationIntent> GetLastNotificationIntent();

        // Raised on the main thread with each notification delivered while the game runs.
        Event<const DeviceNotificationIntent&> OnNotificationReceived;

        // Delivers every held notification whose time has come, in the order they are held.
        void DeliverDue();
        // Writes the held notifications now when they changed.
        void Flush();

        const std::vector<DeviceNotificationIntent>& Scheduled() const { return _scheduled; }
        const std::vector<DeviceNotificationIntent>& Displayed() const { return _displayed; }
        const std::vector<DeviceNotificationChannel>& Channels() const { return _channels; }
        const std::filesystem::path& StorePath() const { return _path; }

        // The store's bytes, and back; Parse throws ByteRecordDamaged.
        static std::string Format(const std::vector<DeviceNotificationIntent>& held);
        static std::vector<DeviceNotificationIntent> Parse(std::string_view bytes);

    private:
        void Hold(DeviceNotificationIntent intent);
        Task<> Watch(CancellationToken token);

        std::filesystem::path _path;
        const IWallClock& _clock;
        const ITimeZone& _zone;
        std::vector<DeviceNotificationChannel> _channels;
        std::vector<DeviceNotificationIntent> _scheduled;
        std::vector<DeviceNotificationIntent> _displayed;
        std::optional<DeviceNotificationIntent> _opened;
        bool _dirty = false;
        CancellationOwner _lifetime;
    };
}
