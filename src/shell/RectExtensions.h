#pragma once

#include "platform/math/Rect.h"

namespace Korvane::Utilities::RectExtensions
{
    // Whether two floats are equal up to a millionth of the larger one (and at least eight
    // times the smallest denormal apart otherwise).
    bool Approximately(float a, float b);

    // x, y, height and width, each Approximately equal.
    bool Approximately(const Platform::Rect& r1, const Platform::Rect& r2);
}
