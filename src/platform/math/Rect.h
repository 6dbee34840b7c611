#pragma once

#include "platform/math/Vector2.h"

#include <algorithm>
#include <span>

namespace Platform
{
    // An axis-aligned rectangle: the corner with the smallest coordinates and a size.
    // Screen rectangles are in design units with y up (the bottom edge is y).
    struct Rect
    {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;

        constexpr Rect() = default;
        constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}

        constexpr float xMin() const { return x; }
        constexpr float yMin() const { return y; }
        constexpr float xMax() const { return x + width; }
        constexpr float yMax() const { return y + height; }
        constexpr Vector2 position() const { return {x, y}; }
        constexpr Vector2 size() const { return {width, height}; }
        constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
        constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
        constexpr bool operator==(const Rect&) const = default;

        static constexpr Rect MinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
        // The smallest rectangle holding every point; there must be at least one.
        static constexpr Rect Enclosing(std::span<const Vector2> points)
        {
            float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
            for (const Vector2& p : points)
            {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            return MinMax(x0, y0, x1, y1);
        }
    };
}
