#include "platform/engine/Camera.h"

#include "platform/engine/SceneObject.h"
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
        view.PixelRect = _pixelRect;
        return view;
    }
}
