#pragma once

#include "platform/math/Affine2D.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace Platform
{
    // An orthographic camera's view: it looks at `Position` and shows OrthographicSize world
    // units from the centre to the top of its pixel rectangle (in screen units; the screen is
    // the design space). Viewport points run 0..1 over the pixel rectangle.
    struct OrthographicView
    {
        Vector3 Position;
        float OrthographicSize = 5;
        Rect PixelRect{0, 0, 1080, 1920};

        float Aspect() const { return PixelRect.height > 0 ? PixelRect.width / PixelRect.height : 1.0f; }
        // Screen units per world unit.
        float Zoom() const { return OrthographicSize > 0 ? PixelRect.height / (2 * OrthographicSize) : 0.0f; }

        Vector3 WorldToViewportPoint(Vector3 world) const;
        Vector3 ViewportToWorldPoint(Vector3 viewport) const;
        Vector3 WorldToScreenPoint(Vector3 world) const;
        Vector3 ScreenToWorldPoint(Vector3 screen) const;
        // The map from world units to screen units.
        Affine2D WorldToScreen() const;
    };
}
