#pragma once

#include <chrono>
#include <cstdint>

namespace Platform
{
    // The frame clock. Time is constant within a frame. With a fixed delta every frame moves
    // time on by exactly that much (tests use 1/64 s); otherwise by the real time passed,
    // at most MaximumDelta.
    class Clock
    {
    public:
        static constexpr double MaximumDelta = 1.0 / 3.0;

        explicit Clock(double fixedDelta = 0.0);

        // The clock of the running engine, or null.
        static const Clock* Current();

        void BeginFrame();

        double Time() const { return _time; }
        double DeltaTime() const { return _delta; }
        double UnscaledTime() const { return _unscaledTime; }
        double UnscaledDeltaTime() const { return _unscaledDelta; }
        // Real seconds since the clock was made, read now (not constant within a frame).
        double RealtimeSinceStartup() const;
        std::uint64_t FrameCount() const { return _frame; }

        double TimeScale() const { return _timeScale; }
        void SetTimeScale(double scale) { _timeScale = scale < 0 ? 0 : scale; }
        double FixedDelta() const { return _fixedDelta; }
        void SetFixedDelta(double delta) { _fixedDelta = delta; }

    private:
        friend class Engine;
        static void SetCurrent(const Clock* clock);

        using SteadyClock = std::chrono::steady_clock;

        double _fixedDelta;
        double _timeScale = 1.0;
        double _time = 0;
        double _delta = 0;
        double _unscaledTime = 0;
        double _unscaledDelta = 0;
        std::uint64_t _frame = 0;
        SteadyClock::time_point _start;
        SteadyClock::time_point _last;
    };
}
