/*
 * Turns steady clock readings, or a fixed step, into scaled and unscaled frame times that change
 * only when BeginFrame runs.
 */
#include "platform/scene/Clock.h"

#include <algorithm>

namespace Platform
{
    namespace
    {
        const Clock* g_current = nullptr;
    }

    Clock::Clock(double fixedDelta) : _fixedDelta(fixedDelta), _start(SteadyClock::now()), _last(_start)
    {
    }

    const Clock* Clock::Current()
    {
        return g_current;
    }

    void Clock::SetCurrent(const Clock* clock)
    {
        g_current = clock;
    }

    void Clock::BeginFrame()
    {
        double delta = _fixedDelta;
        auto now = SteadyClock::now();
        // The first frame has no predecessor and gets 0. Later a 2 second stall moves time by only
        // 1/3 s.
        if (delta <= 0)
            delta = _frame == 0 ? 0.0 : std::min(std::chrono::duration<double>(now - _last).count(), MaximumDelta);
        // Updated with a fixed delta too, so switching to real time later measures just one frame.
        _last = now;
        ++_frame;
        _unscaledDelta = delta;
        _unscaledTime += delta;
        _delta = delta * _timeScale;
        _time += _delta;
    }

    double Clock::RealtimeSinceStartup() const
    {
        return std::chrono::duration<double>(SteadyClock::now() - _start).count();
    }
}
