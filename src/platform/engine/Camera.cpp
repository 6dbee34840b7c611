/*
 * Builds the orthographic view of a camera from its object's Transform, its size and the screen
 * rectangle it covers.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

namespace Platform
{
    OrthographicView Camera::View() const
    {
        OrthographicView view;
        if (const auto* t = Object().GetComponent<Transform>())
        {
            view.Position = t->Position();
        }
        view.OrthographicSize = _size;
        view.PixelRect = PixelRect();
        return view;
    }

    Rect Camera::PixelRect() const
    {
        // Worked out on each call, so without a set rectangle the view follows the current screen
        // size.
        return _pixelRect.value_or(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    }
}
