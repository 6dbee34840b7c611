/*
 * Takes the square root of ToScreen's area scale to get a length scale.
 */
#include "platform/render/DrawContext.h"

#include <cmath>

namespace Platform
{
    float DrawContext::PixelsPerLocalUnit() const
    {
        // Scales of 2 and 8 give 4; abs allows for mirroring.
        return PixelsPerScreenUnit * std::sqrt(std::abs(ToScreen.Determinant()));
    }
}
