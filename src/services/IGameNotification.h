#pragma once

#include "platform/sdk/DeviceTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::Orlath::Notifications
{
    // One local notification. Delivery times are local wall-clock times.
    class IGameNotification
    {
    public:
        using Text = std::optional<std::string>;

        virtual ~IGameNotification() = default;

        virtual std::optional<std::int32_t> Id() const = 0;
        virtual void SetId(std::optional<std::int32_t> id) = 0;
        virtual Text Title() const = 0;
        virtual void SetTitle(Text title) = 0;
        virtual Text Body() const = 0;
        virtual void SetBody(Text body) = 0;
        virtual Text Subtitle() const = 0;
        virtual void SetSubtitle(Text subtitle) = 0;
        virtual Text Data() const = 0;
        virtual void SetData(Text data) = 0;
        virtual Text Group() const = 0;
        virtual void SetGroup(Text group) = 0;
        virtual std::optional<std::int32_t> BadgeNumber() const = 0;
        virtual void SetBadgeNumber(std::optional<std::int32_t> badge) = 0;
        virtual bool ShouldAutoCancel() const = 0;
        virtual void SetShouldAutoCancel(bool autoCancel) = 0;
        virtual std::optional<Platform::DateTime> DeliveryTime() const = 0;
        virtual void SetDeliveryTime(std::optional<Platform::DateTime> time) = 0;
        virtual bool Scheduled() const = 0;
        virtual Text SmallIcon() const = 0;
        virtual void SetSmallIcon(Text icon) = 0;
        virtual Text LargeIcon() const = 0;
        virtual void SetLargeIcon(Text icon) = 0;
        virtual Text Type() const = 0;
    };
}
