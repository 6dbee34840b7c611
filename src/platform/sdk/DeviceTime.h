#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace Platform
{
    // A date and time of day as 100-nanosecond ticks since midnight, 1 January of year 1
    // (proleptic Gregorian calendar). Whether it is universal or local time is the holder's to
    // know; the notifications package works in local wall-clock time.
    struct DateTime
    {
        static constexpr std::int64_t TicksPerSecond = 10'000'000;
        static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
        // 1 January 1970.
        static constexpr std::int64_t UnixEpochTicks = 719'162 * TicksPerDay;
        // The last tick of 31 December 9999.
        static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

        std::int64_t Ticks = 0;

        // Throws ArgumentOutOfRangeException for a date or time that does not exist.
        static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

        int Year() const;
        int Month() const;
        int Day() const;
        int Hour() const { return static_cast<int>(TimeOfDay() / (3600 * TicksPerSecond)); }
        int Minute() const { return static_cast<int>(TimeOfDay() / (60 * TicksPerSecond) % 60); }
        int Second() const { return static_cast<int>(TimeOfDay() / TicksPerSecond % 60); }
        // 0 Sunday to 6 Saturday.
        int DayOfWeek() const { return static_cast<int>((Ticks / TicksPerDay + 1) % 7); }
        std::int64_t TimeOfDay() const { return Ticks % TicksPerDay; }
        DateTime Date() const { return {Ticks - TimeOfDay()}; }

        DateTime AddTicks(std::int64_t ticks) const { return {Ticks + ticks}; }
        DateTime AddSeconds(std::int64_t seconds) const { return AddTicks(seconds * TicksPerSecond); }
        DateTime AddDays(int days) const { return AddTicks(days * TicksPerDay); }
        // The same day of the month, clamped to the last day of a shorter month; the time stays.
        DateTime AddMonths(int months) const;

        // "2026-12-18 09:03:00.0000000"
        std::string ToString() const;

        auto operator<=>(const DateTime&) const = default;
    };

    // The device's clock, in universal time.
    class IWallClock
    {
    public:
        virtual ~IWallClock() = default;
        virtual DateTime UtcNow() const = 0;
    };

    // The device's time zone: universal time to local wall-clock time.
    class ITimeZone
    {
    public:
        virtual ~ITimeZone() = default;
        virtual DateTime ToLocal(DateTime utc) const = 0;
    };

    class SystemWallClock : public IWallClock
    {
    public:
        DateTime UtcNow() const override;
    };

    // The zone the process runs in (the TZ environment variable, else the system's).
    class SystemTimeZone : public ITimeZone
    {
    public:
        DateTime ToLocal(DateTime utc) const override;
    };

    // A clock that stands still until moved, and a zone of one fixed offset, for tools and tests.
    class FixedWallClock : public IWallClock
    {
    public:
        explicit FixedWallClock(DateTime utc) : _now(utc) {}
        DateTime UtcNow() const override { return _now; }
        void Set(DateTime utc) { _now = utc; }
        void AddSeconds(std::int64_t seconds) { _now = _now.AddSeconds(seconds); }

    private:
        DateTime _now;
    };

    class FixedTimeZone : public ITimeZone
    {
    public:
        explicit FixedTimeZone(std::int64_t offsetSeconds = 0) : _offset(offsetSeconds) {}
        DateTime ToLocal(DateTime utc) const override { return utc.AddSeconds(_offset); }

    private:
        std::int64_t _offset;
    };

    // The process-wide system clock and zone, for whoever is given none.
    const IWallClock& SystemClock();
    const ITimeZone& SystemZone();
}
