/*
 * Answers what the game asks about its screen from two process-wide settings, an optional safe
 * area and a design height; the width is fixed.
 */
#include "platform/scene/Screen.h"

#include "platform/scene/Letterbox.h"

namespace Platform
{
    namespace
    {
        std::optional<Rect>& Override()
        {
            static std::optional<Rect> area;
            return area;
        }

        float& DesignHeight()
        {
            static float height = Letterbox::DesignHeight;
            return height;
        }
    }

    int Screen::width()
    {
        return static_cast<int>(Letterbox::DesignWidth);
    }

    int Screen::height()
    {
        return static_cast<int>(DesignHeight());
    }

    Rect Screen::safeArea()
    {
        // Without an override the area follows the current design height; a set one stays as given
        // when the height changes.
        return Override().value_or(Rect(0, 0, Letterbox::DesignWidth, DesignHeight()));
    }

    void Screen::SetDesignHeight(std::optional<float> height)
    {
        DesignHeight() = height.value_or(Letterbox::DesignHeight);
    }

    void Screen::SetSafeArea(std::optional<Rect> area)
    {
        Override() = area;
    }
}
