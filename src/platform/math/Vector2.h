/*
 * Plain value arithmetic on two floats. Operators return new vectors; among the members, the
 * compound assignments alone change the object, returning it so that they can be chained.
 */
#pragma once

#include <cmath>

namespace Platform
{
    // A point or direction in the plane: screen points, UI sizes, texture coordinates.
    struct Vector2
    {
        float x = 0;
        float y = 0;

        constexpr Vector2() = default;
        constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

        constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
        constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
        constexpr Vector2 operator-() const { return {-x, -y}; }
        constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
        constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
        constexpr Vector2& operator+=(Vector2 o)
        {
            x += o.x;
            y += o.y;
            return *this;
        }
        constexpr Vector2& operator-=(Vector2 o)
        {
            x -= o.x;
            y -= o.y;
            return *this;
        }
        // Compares exactly, with no tolerance, so results that differ by a rounding error are
        // unequal.
        constexpr bool operator==(const Vector2&) const = default;

        // Component-wise product.
        static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
        static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
        // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 1.5 runs past b to
        // (15, 30).
        static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
        float Magnitude() const { return std::sqrt(x * x + y * y); }
        // Enough for comparing lengths without a square root: (3, 4) gives 25, where Magnitude
        // gives 5.
        constexpr float SqrMagnitude() const { return x * x + y * y; }
    };

    constexpr Vector2 operator*(float s, Vector2 v)
    {
        return v * s;
    }
}
