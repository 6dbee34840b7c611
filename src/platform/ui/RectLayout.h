#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace Platform
{
    // Where a UI rectangle sits inside its parent's: its anchors are points of the parent's
    // rectangle (0,0 its bottom-left, 1,1 its top-right); its size is the anchors' span plus
    // sizeDelta; its pivot (0..1 within itself) sits at the anchors' reference point moved by
    // anchoredPosition.
    struct RectLayout
    {
        Vector2 AnchorMin{0.5f, 0.5f};
        Vector2 AnchorMax{0.5f, 0.5f};
        Vector2 Pivot{0.5f, 0.5f};
        Vector2 AnchoredPosition;
        Vector2 SizeDelta{100, 100};

        // The pivot's position in the parent's local space, given the parent's rectangle in that
        // space.
        Vector2 PivotIn(const Rect& parent) const;
        Vector2 SizeIn(const Rect& parent) const;
        // This rectangle in its own local space (the pivot at the origin).
        Rect LocalRect(const Rect& parent) const;

        // A layout that fills the parent, inset by the given amounts.
        static RectLayout Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
        // A fixed-size layout anchored at one point of the parent.
        static RectLayout At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
    };
}
