/*
 * Assembles the camera's view afresh on each call, so it follows changes to the transform, size
 * and screen.
 */
#include "platform/render/Camera.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "platform/scene/Transform.h"

namespace Platform
{
    OrthographicView Camera::View() const
    {
        OrthographicView view;
        // Without a Transform the view keeps its default Position.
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
        // Used only while no rectangle was set.
        return _pixelRect.value_or(
            Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    }
}
