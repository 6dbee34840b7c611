#pragma once

#include <cstdint>

namespace Korvane::Orlath::Notifications
{
    // How the notifications manager treats what it is given (flags).
    enum class OperatingMode : std::int32_t
    {
        // Hands notifications to the device as they are scheduled.
        NoQueue = 0,
        // Keeps them until the app leaves the foreground.
        Queue = 1,
        // Cancels every scheduled notification when the app returns.
        ClearOnForegrounding = 2,
        QueueAndClear = 3,
        // After clearing, schedules again the ones worth keeping.
        RescheduleAfterClearing = 4,
        QueueClearAndReschedule = 7,
    };

    constexpr bool HasFlag(OperatingMode mode, OperatingMode flag)
    {
        return (static_cast<std::int32_t>(mode) & static_cast<std::int32_t>(flag)) == static_cast<std::int32_t>(flag);
    }

    constexpr OperatingMode operator|(OperatingMode a, OperatingMode b)
    {
        return static_cast<OperatingMode>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
    }
}
