#pragma once

#include "platform/engine/Rect.h"

#include <optional>

namespace Platform
{
    // The screen as the game sees it: the design space, 1080 x 1920 units whatever the window.
    // The safe area (where nothing is cut off by notches or bars) is the whole screen on the
    // desktop; tests may set another.
    class Screen
    {
    public:
        static int width();
        static int height();
        static Rect safeArea();
        static void SetSafeArea(std::optional<Rect> area);
    };
}
