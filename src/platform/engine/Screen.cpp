/*
 * Reports the screen in Letterbox design units, with width and height cut to whole numbers, and
 * keeps one optional safe area that replaces the full design rectangle until nullopt is set.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/Letterbox.h"

namespace Platform
{
    namespace
    {
        std::optional<Rect>& Override()
        {
            static std::optional<Rect> area;
            return area;
        }
    }

    int Screen::width()
    {
        return static_cast<int>(Letterbox::DesignWidth);
    }

    int Screen::height()
    {
        return static_cast<int>(Letterbox::DesignHeight);
    }

    Rect Screen::safeArea()
    {
        return Override().value_or(Rect(0, 0, Letterbox::DesignWidth, Letterbox::DesignHeight));
    }

    void Screen::SetSafeArea(std::optional<Rect> area)
    {
        Override() = area;
    }
}
