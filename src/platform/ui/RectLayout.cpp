/*
 * Turns anchors, pivot and offsets into a size, a pivot position and a local rectangle for a given
 * parent rectangle, and builds two common kinds of layout. The local rectangle is derived from the
 * size, while the pivot's place comes straight from the anchors. Nothing is stored between calls,
 * so each result follows the parent passed in.
 */
#include "platform/ui/RectLayout.h"

namespace Platform
{
    Vector2 RectLayout::SizeIn(const Rect& parent) const
    {
        return Vector2::Scale(AnchorMax - AnchorMin, parent.size()) + SizeDelta;
    }

    Vector2 RectLayout::PivotIn(const Rect& parent) const
    {
        const Vector2 low = parent.position() + Vector2::Scale(AnchorMin, parent.size());
        const Vector2 high = parent.position() + Vector2::Scale(AnchorMax, parent.size());
        // The reference point between the anchors follows the pivot; sizeDelta grows the
        // rectangle around the pivot.
        return low + Vector2::Scale(high - low, Pivot) + AnchoredPosition;
    }

    Rect RectLayout::LocalRect(const Rect& parent) const
    {
        const Vector2 size = SizeIn(parent);
        return {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
    }

    RectLayout RectLayout::Stretch(float left, float bottom, float right, float top)
    {
        RectLayout layout;
        layout.AnchorMin = {0, 0};
        layout.AnchorMax = {1, 1};
        layout.Pivot = {0.5f, 0.5f};
        // The anchors already span the whole parent, so insets shrink the size. In a parent 100
        // high, bottom 14 and top 4 give a height of 82 with the centre raised by 5, so it runs
        // from 14 to 96.
        layout.SizeDelta = {-(left + right), -(bottom + top)};
        layout.AnchoredPosition = {(left - right) / 2, (bottom - top) / 2};
        return layout;
    }

    RectLayout RectLayout::At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot)
    {
        RectLayout layout;
        layout.AnchorMin = anchor;
        // Equal anchors span nothing, which makes the size independent of the parent's.
        layout.AnchorMax = anchor;
        layout.Pivot = pivot;
        layout.AnchoredPosition = position;
        layout.SizeDelta = size;
        return layout;
    }
}
