/*
 * The three-component counterpart of Vector2, with the same arithmetic. z takes part in sums,
 * products, lengths and equality like the other two; a plane vector enters with z 0 and leaves by
 * an explicit conversion.
 */
#pragma once

#include "platform/math/Vector2.h"

#include <cmath>

namespace Platform
{
    // A position, scale or direction of a scene object. The game is flat: z only orders.
    struct Vector3
    {
        float x = 0;
        float y = 0;
        float z = 0;

        constexpr Vector3() = default;
        constexpr Vector3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
        // Not explicit, so a Vector2 can be passed where a Vector3 is expected.
        constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

        constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
        constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
        constexpr Vector3 operator-() const { return {-x, -y, -z}; }
        constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
        constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
        constexpr Vector3& operator+=(Vector3 o)
        {
            x += o.x;
            y += o.y;
            z += o.z;
            return *this;
        }
        constexpr Vector3& operator-=(Vector3 o)
        {
            x -= o.x;
            y -= o.y;
            z -= o.z;
            return *this;
        }
        // z counts too: two points at the same x and y but of different order are unequal.
        constexpr bool operator==(const Vector3&) const = default;
        // Explicit because it loses z: (1, 2, 3) becomes (1, 2), and converting back gives (1, 2,
        // 0).
        constexpr explicit operator Vector2() const { return {x, y}; }

        static constexpr Vector3 One() { return {1, 1, 1}; }
        static constexpr Vector3 Up() { return {0, 1, 0}; }
        static constexpr Vector3 Right() { return {1, 0, 0}; }
        static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
        static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
        // Includes z, so convert to Vector2 first for a length in the plane: (3, 4, 12) gives 13
        // here, but 5 as a Vector2.
        float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
        constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    };

    constexpr Vector3 operator*(float s, Vector3 v)
    {
        return v * s;
    }
}
