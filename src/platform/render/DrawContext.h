#pragma once

#include "platform/math/Affine2D.h"

namespace Platform
{
    // What a graphic or renderer needs to make its triangles: the map from its own space to
    // the screen (design units), the opacity of the groups above it, and how many window
    // pixels one screen unit covers (text is rasterised to match).
    struct DrawContext
    {
        Affine2D ToScreen;
        float Alpha = 1;
        float PixelsPerScreenUnit = 1;

        // Window pixels per unit of the graphic's own space.
        float PixelsPerLocalUnit() const;
    };
}
