/*
 * Compares floats, and rectangles field by field, with a tolerance that grows with the size of the
 * values.
 */
#include "shell/RectExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvane::Utilities::RectExtensions
{
    bool Approximately(float a, float b)
    {
        const float scale = 0.000001f * std::max(std::fabs(a), std::fabs(b));
        // At zero the relative tolerance vanishes and the strict < would reject 0 against 0, so a
        // tiny positive minimum remains.
        const float floor = 8.0f * std::numeric_limits<float>::denorm_min();
        return std::fabs(b - a) < std::max(scale, floor);
    }

    bool Approximately(const Platform::Rect& r1, const Platform::Rect& r2)
    {
        return Approximately(r1.x, r2.x) && Approximately(r1.y, r2.y) && Approximately(r1.height, r2.height) &&
               Approximately(r1.width, r2.width);
    }
}
