#pragma once

#include <algorithm>

namespace Korvane::Orlath::Shell
{
    // The alpha of a timed fade after elapsed of duration seconds.
    inline float FadeAlpha(float from, float to, double elapsed, float duration)
    {
        const double t = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
        return from + static_cast<float>(t) * (to - from);
    }
}
