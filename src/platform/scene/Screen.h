#pragma once

#include "platform/math/Rect.h"

#include <optional>

namespace Platform
{
    // The screen as the game sees it: the design space, 1080 units wide and 1920 tall, or
    // taller in a taller window (see Letterbox). The safe area (where nothing is cut off by
    // notches or bars) is the whole screen on the desktop; tests may set another.
    class Screen
    {
    public:
        static int width();
        static int height();
        static Rect safeArea();
        static void SetSafeArea(std::optional<Rect> area);
        // Set by the engine from its window's letterbox; none goes back to 1920.
        static void SetDesignHeight(std::optional<float> height);
    };
}
