/*
 * Places an interface element by resolving its layout against the rectangle of the transform above
 * it. Asking for a rectangle climbs through rectangular parents until it meets a stored result, a
 * root screen canvas, which takes its size from the screen, or a parent that is not rectangular.
 * Setters change the layout and then call Moved(), while the matrix is built from the resolved
 * pivot position.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"
#include "platform/scene/Screen.h"
#include "platform/scene/SceneObject.h"
#include "utilities/Exceptions.h"

namespace Platform
{
    RectTransform& RectTransform::Of(SceneObject& object)
    {
        if (auto* existing = object.GetComponent<RectTransform>())
        {
            return *existing;
        }
        // A plain Transform can't be turned into a RectTransform in place, so the conflict is
        // reported instead of adding a second transform.
        if (object.GetComponent<Transform>())
        {
            throw Korvane::Utilities::InvalidOperationException(
                "'" + object.Name() + "' already has a Transform that is not a RectTransform");
        }
        return object.AddComponent<RectTransform>();
    }

    bool RectTransform::IsCanvasRoot() const
    {
        const Canvas* canvas = Object().GetComponent<Canvas>();
        return canvas && canvas->renderMode() != Canvas::RenderMode::WorldSpace && canvas->IsRootCanvas();
    }

    bool RectTransform::ParentRect(Rect& parent) const
    {
        const Transform* above = Parent();
        if (above && above->IsRectTransform())
        {
            // The cast relies on the flag that the RectTransform constructor sets.
            parent = static_cast<const RectTransform*>(above)->rect();
            return true;
        }
        return false;
    }

    void RectTransform::SetSize(Vector2 size)
    {
        Rect parent;
        // Inverts the size rule: with anchors spanning a parent 200 wide, a wanted width of 150
        // stores -50. Without a rectangular parent the span is zero and the size is stored as
        // given.
        const Vector2 span =
            ParentRect(parent) ? Vector2::Scale(_layout.AnchorMax - _layout.AnchorMin, parent.size()) : Vector2();
        _layout.SizeDelta = size - span;
        Moved();
    }

    Rect RectTransform::rect() const
    {
        if (StillHolds(_rectKey))
        {
            return _rect;
        }
        if (IsCanvasRoot())
        {
            const auto width = static_cast<float>(Screen::width());
            const auto height = static_cast<float>(Screen::height());
            // Centred on the pivot: a 1920 by 1080 screen gives x from -960 to 960 and y from -540
            // to 540.
            _rect = {-width / 2, -height / 2, width, height};
            return _rect;
        }
        Rect parent;
        if (!ParentRect(parent))
        {
            parent = Rect();
        }
        _rect = _layout.LocalRect(parent);
        return _rect;
    }

    Vector3 RectTransform::LocalPosition() const
    {
        if (IsCanvasRoot())
        {
            // Half the screen offsets the centred rectangle, so its lower-left corner lands on
            // 0,0.
            return {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, _position.z};
        }
        Rect parent;
        if (!ParentRect(parent))
        {
            parent = Rect();
        }
        const Vector2 pivot = _layout.PivotIn(parent);
        return {pivot.x, pivot.y, _position.z};
    }

    void RectTransform::SetLocalPosition(Vector3 position)
    {
        const Vector3 now = LocalPosition();
        // Shifts by the difference from the current position, so the anchors and the parent's size
        // need not be undone here.
        _layout.AnchoredPosition += Vector2(position.x - now.x, position.y - now.y);
        _position.z = position.z;
        Moved();
    }

    Affine2D RectTransform::LocalMatrix() const
    {
        const Vector3 p = LocalPosition();
        if (IsCanvasRoot())
        {
            // Rotation and scale are left out for a root screen canvas, so it keeps matching the
            // screen.
            return Affine2D::Translation({p.x, p.y});
        }
        return Affine2D::Trs({p.x, p.y}, _rotation, {_scale.x, _scale.y});
    }

    Rect RectTransform::ScreenRect() const
    {
        const Rect r = rect();
        const Affine2D m = LocalToWorld();
        // All four corners are needed, because after a turn any of them may be the outermost.
        const Vector2 corners[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}),
                                    m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()})};
        return Rect::Enclosing(corners);
    }
}
