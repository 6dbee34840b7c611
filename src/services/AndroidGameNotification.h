#pragma once

#include "platform/sdk/NotificationCenterStandIn.h"
#include "services/IGameNotification.h"

namespace Korvane::Orlath::Notifications
{
    // A notification of the Android package: most members live in the device record; the
    // channel (Group), the id and whether it was handed over are its own. There is no subtitle.
    class AndroidGameNotification final : public IGameNotification
    {
    public:
        explicit AndroidGameNotification(std::string channel);
        // A notification the device holds (delivered, or the one that opened the app).
        explicit AndroidGameNotification(const Platform::DeviceNotificationIntent& intent);

        std::optional<std::int32_t> Id() const override { return _id; }
        void SetId(std::optional<std::int32_t> id) override { _id = id; }
        Text Title() const override { return _record.Title; }
        void SetTitle(Text title) override { _record.Title = title.value_or(""); }
        Text Body() const override { return _record.Text; }
        void SetBody(Text body) override { _record.Text = body.value_or(""); }
        Text Subtitle() const override { return std::nullopt; }
        void SetSubtitle(Text) override {}
        Text Data() const override { return _record.IntentData; }
        void SetData(Text data) override { _record.IntentData = data.value_or(""); }
        Text Group() const override { return _group; }
        void SetGroup(Text group) override { _group = std::move(group); }
        std::optional<std::int32_t> BadgeNumber() const override;
        void SetBadgeNumber(std::optional<std::int32_t> badge) override { _record.Number = badge.value_or(-1); }
        bool ShouldAutoCancel() const override { return _record.ShouldAutoCancel; }
        void SetShouldAutoCancel(bool autoCancel) override { _record.ShouldAutoCancel = autoCancel; }
        std::optional<Platform::DateTime> DeliveryTime() const override { return _record.FireTime; }
        // None is an argument error naming "value".
        void SetDeliveryTime(std::optional<Platform::DateTime> time) override;
        bool Scheduled() const override { return _scheduled; }
        Text SmallIcon() const override { return _record.SmallIcon; }
        void SetSmallIcon(Text icon) override { _record.SmallIcon = icon.value_or(""); }
        Text LargeIcon() const override { return _record.LargeIcon; }
        void SetLargeIcon(Text icon) override { _record.LargeIcon = icon.value_or(""); }
        Text Type() const override { return _record.IntentData; }

        const Platform::DeviceNotification& Record() const { return _record; }
        void MarkScheduled() { _scheduled = true; }

    private:
        Platform::DeviceNotification _record;
        std::optional<std::int32_t> _id;
        Text _group;
        bool _scheduled = false;
    };
}
