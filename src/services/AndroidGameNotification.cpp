/*
 * Holds the parts of the Android notification that convert between optional values and the plain
 * fields of the device record.
 */
#include "services/AndroidGameNotification.h"

#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Notifications
{
    AndroidGameNotification::AndroidGameNotification(std::string channel) : _group(std::move(channel))
    {
    }

    AndroidGameNotification::AndroidGameNotification(const Platform::DeviceNotificationIntent& intent)
        : _record(intent.Notification), _id(intent.Id), _group(intent.Channel)
    {
    }

    std::optional<std::int32_t> AndroidGameNotification::BadgeNumber() const
    {
        // In the record -1 means no badge, as SetBadgeNumber() writes it: none is stored as -1 and
        // read back as none, while 0 stays 0.
        if (_record.Number == -1)
            return std::nullopt;
        return _record.Number;
    }

    void AndroidGameNotification::SetDeliveryTime(std::optional<Platform::DateTime> time)
    {
        if (!time)
            throw Korvane::Utilities::ArgumentNullException("value");
        _record.FireTime = *time;
    }
}
