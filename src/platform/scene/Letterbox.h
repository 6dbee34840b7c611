#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace Platform
{
    // The portrait design space (1080 units wide, y up, origin bottom-left) fitted into a
    // window as large as it goes, centred, with bars on the two other sides. It is 1920 units
    // tall (9:16); a taller window gets a taller space, up to MaxDesignHeight (9:20), instead
    // of bars above and below.
    struct Letterbox
    {
        static constexpr float DesignWidth = 1080;
        static constexpr float DesignHeight = 1920;
        static constexpr float MaxDesignHeight = 2400;

        int WindowWidth = 0;
        int WindowHeight = 0;
        // Window pixels per design unit.
        float Scale = 0;
        // The design space's height in units, from DesignHeight to MaxDesignHeight.
        float Height = DesignHeight;
        // Where the design space starts in the window, in pixels from the top-left corner.
        float OffsetX = 0;
        float OffsetY = 0;

        static Letterbox Fit(int windowWidth, int windowHeight);

        // Window pixels (y down from the top-left) to design units (y up), and back.
        Vector2 WindowToDesign(Vector2 pixel) const;
        Vector2 DesignToWindow(Vector2 design) const;
        bool InsideDesign(Vector2 design) const;
        // The design space's area in window pixels (y down).
        Rect Viewport() const { return {OffsetX, OffsetY, DesignWidth * Scale, Height * Scale}; }
    };
}
