/*
 * Names the kinds of reminder and gives each its texts. NotificationService uses the values as
 * keys for its reminder lists and writes the description into the notification it schedules.
 */
#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Orlath::Notifications
{
    // What a reminder is about; its description is the notification's data text.
    enum class NotificationType : std::int32_t
    {
        None = 0,
        Weekend = 1,
        WeekdayMorning = 2,
        WeekdayEvening = 3,
        ContinueGame = 4,
        StartGame = 5,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Notifications::NotificationType>
{
    using E = Korvane::Orlath::Notifications::NotificationType;
    // Descriptions can differ from names: WeekdayMorning is described as \"Morning\". None has no
    // description, and no reminder list uses it.
    static constexpr EnumMember<E> Members[] = {
        {E::None, "None"},
        {E::Weekend, "Weekend", std::nullopt, "Weekend"},
        {E::WeekdayMorning, "WeekdayMorning", std::nullopt, "Morning"},
        {E::WeekdayEvening, "WeekdayEvening", std::nullopt, "Evening"},
        {E::ContinueGame, "ContinueGame", std::nullopt, "Not Finished Level"},
        {E::StartGame, "StartGame", std::nullopt, "Not Started Level"},
    };
};
