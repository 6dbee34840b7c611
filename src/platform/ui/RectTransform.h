#pragma once

#include "platform/math/Rect.h"
#include "platform/ui/RectLayout.h"
#include "platform/scene/Transform.h"

namespace Platform
{
    // The transform of an interface element: a rectangle placed in its parent's rectangle by
    // anchors, pivot, anchored position and size delta. A screen canvas's root rectangle is the
    // whole screen (the design space), its pivot in the middle.
    class RectTransform : public Transform
    {
    public:
        RectTransform() { _isRect = true; }
        static RectTransform& Of(SceneObject& object);

        const RectLayout& Layout() const { return _layout; }
        void SetLayout(const RectLayout& layout)
        {
            _layout = layout;
            Moved();
        }
        Vector2 AnchorMin() const { return _layout.AnchorMin; }
        Vector2 AnchorMax() const { return _layout.AnchorMax; }
        Vector2 Pivot() const { return _layout.Pivot; }
        Vector2 AnchoredPosition() const { return _layout.AnchoredPosition; }
        Vector2 SizeDelta() const { return _layout.SizeDelta; }
        void SetAnchors(Vector2 min, Vector2 max)
        {
            _layout.AnchorMin = min;
            _layout.AnchorMax = max;
            Moved();
        }
        void SetPivot(Vector2 pivot)
        {
            _layout.Pivot = pivot;
            Moved();
        }
        void SetAnchoredPosition(Vector2 position)
        {
            _layout.AnchoredPosition = position;
            Moved();
        }
        void SetSizeDelta(Vector2 size)
        {
            _layout.SizeDelta = size;
            Moved();
        }
        // Sets the size along both axes, keeping the anchors.
        void SetSize(Vector2 size);

        // The rectangle in its own space (the pivot at the origin).
        Rect rect() const;
        // The rectangle on the screen, for an element of a screen canvas (its bounding box
        // when turned).
        Rect ScreenRect() const;

        Affine2D LocalMatrix() const override;
        // The pivot's position in the parent's space.
        Vector3 LocalPosition() const override;
        // Moves the anchored position so that the pivot lands there.
        void SetLocalPosition(Vector3 position) override;

    private:
        // The parent's rectangle in the parent's space; none at the root of a screen canvas.
        bool ParentRect(Rect& parent) const;
        bool IsCanvasRoot() const;

        RectLayout _layout;
        mutable Placement _rectKey;
        mutable Rect _rect;
    };
}
