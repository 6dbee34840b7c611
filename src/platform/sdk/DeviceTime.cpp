/*
 * Converts between tick counts and calendar dates by way of std::chrono's day count, and supplies
 * the clock and time zone of the running system. Reading a date field or shifting months unpacks
 * the ticks into a date, and FromCalendar packs a date and a time of day back into ticks.
 * SystemWallClock produces universal time, which SystemTimeZone shifts to local time.
 */
#include "platform/sdk/DeviceTime.h"

#include "utilities/Exceptions.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Platform
{
    namespace
    {
        using namespace std::chrono;

        constexpr sys_days FirstDay = sys_days{year{1} / January / 1};

        year_month_day Calendar(std::int64_t ticks)
        {
            return year_month_day{FirstDay + days{ticks / DateTime::TicksPerDay}};
        }

        // Inverse of Calendar: 2 January of year 1 lies one day after FirstDay, so at midnight it
        // gives TicksPerDay.
        DateTime FromCalendar(const year_month_day& date, std::int64_t timeOfDay)
        {
            return {(sys_days{date} - FirstDay).count() * DateTime::TicksPerDay + timeOfDay};
        }
    }

    DateTime DateTime::FromParts(int y, int m, int d, int hour, int minute, int second)
    {
        const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
        using Korvane::Utilities::ArgumentOutOfRangeException;
        // chrono's year reaches beyond 1 to 9999, so the range is tested beside ok(), which
        // rejects days such as 30 February.
        if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || !date.ok())
            throw ArgumentOutOfRangeException("", "Year, Month, and Day describe no date.");
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            throw ArgumentOutOfRangeException("", "Hour, Minute, and Second describe no time of day.");
        // 60LL makes the arithmetic 64-bit before the large factor: 09:03:00 is 32,580 seconds, or
        // 325,800,000,000 ticks.
        return FromCalendar(date, ((hour * 60LL + minute) * 60 + second) * TicksPerSecond);
    }

    int DateTime::Year() const
    {
        return static_cast<int>(Calendar(Ticks).year());
    }
    int DateTime::Month() const
    {
        return static_cast<int>(static_cast<unsigned>(Calendar(Ticks).month()));
    }
    int DateTime::Day() const
    {
        return static_cast<int>(static_cast<unsigned>(Calendar(Ticks).day()));
    }

    DateTime DateTime::AddMonths(int months) const
    {
        year_month_day date = Calendar(Ticks);
        year_month shifted = year_month{date.year(), date.month()} + std::chrono::months{months};
        // 31 January plus one month lands in February, whose last day caps 31 to 28 or 29.
        const auto last = year_month_day_last{shifted.year(), month_day_last{shifted.month()}}.day();
        return FromCalendar(year_month_day{shifted.year(), shifted.month(), std::min(date.day(), last)}, TimeOfDay());
    }

    std::string DateTime::ToString() const
    {
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%07lld", Year(), Month(), Day(), Hour(),
                      Minute(), Second(), static_cast<long long>(Ticks % TicksPerSecond));
        return text;
    }

    DateTime SystemWallClock::UtcNow() const
    {
        using Ticks = duration<std::int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
        const auto now = time_point_cast<Ticks>(system_clock::now());
        return {now.time_since_epoch().count() + DateTime::UnixEpochTicks};
    }

    DateTime SystemTimeZone::ToLocal(DateTime utc) const
    {
        const auto seconds =
            static_cast<std::time_t>((utc.Ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond);
        std::tm local{};
        // The offset is the one in force at this instant, so daylight saving counts; a failed
        // lookup returns the time unshifted.
        if (localtime_r(&seconds, &local) == nullptr)
            return utc;
        // Adding the offset to the ticks keeps the fraction of a second that time_t dropped.
        return utc.AddSeconds(local.tm_gmtoff);
    }

    const IWallClock& SystemClock()
    {
        static const SystemWallClock clock;
        return clock;
    }

    const ITimeZone& SystemZone()
    {
        static const SystemTimeZone zone;
        return zone;
    }
}
