/*
 * Describes a notification channel as plain data. The constructor demands the three texts, while
 * the other settings start from defaults and are changed by assignment.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Orlath::Notifications
{
    // The values are not contiguous: 1 is unused, so don't count through them or index an array by
    // them.
    enum class NotificationStyle : std::int32_t
    {
        None = 0,
        NoSound = 2,
        Default = 3,
        Popup = 4,
    };

    enum class PrivacyMode : std::int32_t
    {
        Secret = -1,
        Private = 0,
        Public = 1,
    };

    // A channel to register on the device.
    struct GameNotificationChannel
    {
        GameNotificationChannel(std::string id, std::string name, std::string description)
            : Id(std::move(id)), Name(std::move(name)), Description(std::move(description))
        {
        }

        std::string Id;
        std::string Name;
        std::string Description;
        bool ShowsBadge = true;
        bool ShowLights = false;
        bool Vibrates = true;
        bool HighPriority = false;
        NotificationStyle Style = NotificationStyle::Popup;
        PrivacyMode Privacy = PrivacyMode::Public;
        // Starts without a value, which stays distinct from a pattern that is present but empty.
        std::optional<std::vector<std::int32_t>> VibrationPattern;
    };
}
