#pragma once

#include "platform/math/Vector2.h"

#include <cmath>
#include <numbers>

namespace Platform
{
    // A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
    struct Affine2D
    {
        float a = 1;
        float b = 0;
        float c = 0;
        float d = 1;
        float tx = 0;
        float ty = 0;

        // Scale, then rotate (degrees, anticlockwise), then move.
        static Affine2D Trs(Vector2 position, float degrees, Vector2 scale)
        {
            const float r = degrees * std::numbers::pi_v<float> / 180.0f;
            const float cs = std::cos(r);
            const float sn = std::sin(r);
            return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
        }
        static Affine2D Translation(Vector2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }

        Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        // A direction: no translation.
        Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

        // This map after `inner`: (this * inner)(p) = this(inner(p)).
        Affine2D operator*(const Affine2D& inner) const
        {
            return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                    b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
        }

        float Determinant() const { return a * d - b * c; }

        // The inverse map; a map that squashes the plane (determinant 0) gives the identity.
        Affine2D Inverse() const
        {
            const float det = Determinant();
            if (std::abs(det) < 1e-12f)
            {
                return {};
            }
            const float ia = d / det;
            const float ib = -b / det;
            const float ic = -c / det;
            const float id = a / det;
            return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
        }
    };
}
