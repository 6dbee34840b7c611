/*
 * Fit turns a window size into a scale, a design height and offsets; the two conversions apply
 * those numbers in opposite directions, flipping y on the way.
 */
#include "platform/scene/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Platform
{
    Letterbox Letterbox::Fit(int windowWidth, int windowHeight)
    {
        Letterbox box;
        box.WindowWidth = std::max(0, windowWidth);
        box.WindowHeight = std::max(0, windowHeight);
        box.Scale = std::min(box.WindowWidth / DesignWidth, box.WindowHeight / DesignHeight);
        // An empty window gives scale 0, so the division is skipped and Height keeps its default.
        if (box.Scale > 0)
        {
            // A 1080 x 2160 window has scale 1 and gets height 2160; 1920 x 1080 has 0.5625 and
            // stays at 1920.
            box.Height = std::clamp(box.WindowHeight / box.Scale, DesignHeight, MaxDesignHeight);
            // Whole units, so that layouts land on the same places at every frame.
            box.Height = std::floor(box.Height);
        }
        box.OffsetX = std::floor((box.WindowWidth - DesignWidth * box.Scale) / 2);
        box.OffsetY = std::floor((box.WindowHeight - box.Height * box.Scale) / 2);
        return box;
    }

    Vector2 Letterbox::WindowToDesign(Vector2 pixel) const
    {
        if (Scale <= 0)
        {
            return {};
        }
        return {(pixel.x - OffsetX) / Scale, Height - (pixel.y - OffsetY) / Scale};
    }

    Vector2 Letterbox::DesignToWindow(Vector2 design) const
    {
        return {OffsetX + design.x * Scale, OffsetY + (Height - design.y) * Scale};
    }

    bool Letterbox::InsideDesign(Vector2 design) const
    {
        // The right and top edges are outside.
        return design.x >= 0 && design.y >= 0 && design.x < DesignWidth && design.y < Height;
    }
}
