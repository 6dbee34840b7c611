/*
 * Converts between world, viewport (0 to 1 across the view) and screen coordinates. The screen
 * conversions go through the viewport ones, and z is kept as a distance from Position.z.
 */
#include "platform/render/OrthographicView.h"

namespace Platform
{
    Vector3 OrthographicView::WorldToViewportPoint(Vector3 world) const
    {
        const float height = 2 * OrthographicSize;
        const float width = height * Aspect();
        // A view without height has no scale to divide by, so every point falls in its middle.
        if (height <= 0)
        {
            return {0.5f, 0.5f, world.z - Position.z};
        }
        // With height 10, width 20 and Position at the origin, world (5, 0) becomes (0.75, 0.5).
        return {(world.x - Position.x) / width + 0.5f, (world.y - Position.y) / height + 0.5f, world.z - Position.z};
    }

    Vector3 OrthographicView::ViewportToWorldPoint(Vector3 viewport) const
    {
        const float height = 2 * OrthographicSize;
        const float width = height * Aspect();
        return {Position.x + (viewport.x - 0.5f) * width, Position.y + (viewport.y - 0.5f) * height,
                Position.z + viewport.z};
    }

    Vector3 OrthographicView::WorldToScreenPoint(Vector3 world) const
    {
        const Vector3 v = WorldToViewportPoint(world);
        return {PixelRect.x + v.x * PixelRect.width, PixelRect.y + v.y * PixelRect.height, v.z};
    }

    Vector3 OrthographicView::ScreenToWorldPoint(Vector3 screen) const
    {
        // An empty side maps to the middle, which is Position on that axis.
        const float vx = PixelRect.width > 0 ? (screen.x - PixelRect.x) / PixelRect.width : 0.5f;
        const float vy = PixelRect.height > 0 ? (screen.y - PixelRect.y) / PixelRect.height : 0.5f;
        return ViewportToWorldPoint({vx, vy, screen.z});
    }

    Affine2D OrthographicView::WorldToScreen() const
    {
        const float k = Zoom();
        const Vector2 centre = PixelRect.center();
        // The offset sends Position to the centre: with k 10, Position.x 3 and centre.x 100 it is
        // 70, and 3 * 10 + 70 = 100.
        return {k, 0, 0, k, centre.x - Position.x * k, centre.y - Position.y * k};
    }
}
