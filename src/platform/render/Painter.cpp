/*
 * Paints anti-aliased vector pictures on a float canvas from signed distances. A Shape pairs a
 * bounding rectangle with a distance closure, and the combining methods build new closures around
 * the shared closures of their operands, so a composed shape is a tree evaluated pixel by pixel. A
 * Painter walks the pixels near a shape's bounds, turns distance into coverage and changes the
 * premultiplied floats in _pixels. The transform affects later drawing only, and the order of the
 * Draw and Erase calls decides the picture. ToImage converts the result to straight-alpha bytes.
 */
#include "platform/render/Painter.h"

#include "utilities/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/render/Texture.h"

namespace Platform
{
    namespace
    {
        // Moves all four edges outward, so each size grows by twice the amount: x 0..10 grown by 2
        // becomes -2..12.
        Rect Grow(const Rect& r, float amount)
        {
            return {r.x - amount, r.y - amount, r.width + 2 * amount, r.height + 2 * amount};
        }

        Rect Enclose(const Rect& a, const Rect& b)
        {
            return Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                                std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
        }

        // For rectangles that don't meet, the outer max keeps the size at zero instead of
        // negative: 0..10 and 20..30 give x0 = 20 and x1 = max(20, 10) = 20.
        Rect Overlap(const Rect& a, const Rect& b)
        {
            const float x0 = std::max(a.xMin(), b.xMin());
            const float y0 = std::max(a.yMin(), b.yMin());
            const float x1 = std::max(x0, std::min(a.xMax(), b.xMax()));
            const float y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
            return Rect::MinMax(x0, y0, x1, y1);
        }

        // Projects p on the segment and clamps the position h to its ends. For a (0,0), b (10,0)
        // and p (13,4), h is clamped from 1.3 to 1 and the distance is |(3,4)| = 5. When a equals
        // b, h is 0, which avoids the division and gives the distance to that point.
        float SegmentDistance(Vector2 p, Vector2 a, Vector2 b)
        {
            const Vector2 pa = p - a;
            const Vector2 ba = b - a;
            const float len = Vector2::Dot(ba, ba);
            const float h = len > 0 ? std::clamp(Vector2::Dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
            return (pa - ba * h).Magnitude();
        }

        constexpr float Radians(float degrees)
        {
            return degrees * std::numbers::pi_v<float> / 180.0f;
        }
    }

    // The bounds must contain all points with a distance below zero, because the painter looks no
    // further than the bounds and a small margin. The closure is shared and const, so copying a
    // Shape does not copy captured data such as polygon points.
    Shape::Shape(Rect bounds, Distance distance)
        : _bounds(bounds), _distance(std::make_shared<const Distance>(std::move(distance)))
    {
    }

    Shape Shape::Box(Rect area)
    {
        return RoundedRect(area, 0);
    }

    // The radius is limited to half the shorter side, so 30 on a 100 x 40 area becomes 20 and
    // gives round ends. The area's size must not be negative, as the clamp needs an upper limit of
    // at least 0.
    Shape Shape::RoundedRect(Rect area, float radius)
    {
        const Vector2 centre = area.center();
        const Vector2 half = area.size() / 2;
        const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
        return Shape(area, [centre, half, r](Vector2 p) {
            // qx and qy are measured from the centre of the nearest corner circle. Outside, the
            // length of their positive parts rounds the corner; inside, the larger of the two
            // gives the depth. At the centre of a 100 x 40 area with r = 20 they are -30 and 0, so
            // the result is 0 + 0 - 20 = -20.
            const float qx = std::abs(p.x - centre.x) - half.x + r;
            const float qy = std::abs(p.y - centre.y) - half.y + r;
            const float outside = Vector2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Magnitude();
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        });
    }

    Shape Shape::Circle(Vector2 centre, float radius)
    {
        return Shape(Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius),
                     [centre, radius](Vector2 p) { return (p - centre).Magnitude() - radius; });
    }

    // Both radii must be above zero, since the point is divided by them. The edge is exact, but
    // distances are shortened along the longer axis: with radii 17 and 13, a point 4 units beyond
    // the right end gives (21/17 - 1) * 13, about 3.1.
    Shape Shape::Ellipse(Vector2 centre, Vector2 radii)
    {
        // Scaled-circle distance, close enough to exact for the mild ellipses drawn here.
        const float k = std::min(radii.x, radii.y);
        return Shape(Rect(centre.x - radii.x, centre.y - radii.y, 2 * radii.x, 2 * radii.y),
                     [centre, radii, k](Vector2 p) {
                         const Vector2 q((p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y);
                         return (q.Magnitude() - 1.0f) * k;
                     });
    }

    // Taking the absolute distance from the centre line yields both edges at once: with radius 86
    // and thickness 16, points 78 and 94 from the centre give 0, and 86 gives -8.
    Shape Shape::Ring(Vector2 centre, float radius, float thickness)
    {
        const float outer = radius + thickness / 2;
        return Shape(Rect(centre.x - outer, centre.y - outer, 2 * outer, 2 * outer),
                     [centre, radius, thickness](Vector2 p) {
                         return std::abs((p - centre).Magnitude() - radius) - thickness / 2;
                     });
    }

    // The bounds are those of the full ring even for a short sweep, so they can be much larger
    // than the visible part.
    Shape Shape::Arc(Vector2 centre, float radius, float thickness, float startDegrees, float sweepDegrees)
    {
        const float outer = radius + thickness / 2;
        const float start = Radians(startDegrees);
        // A negative sweep becomes 0 and leaves just a dot, so a caller that wants to go backwards
        // must pass the other end as the start.
        const float sweep = Radians(std::clamp(sweepDegrees, 0.0f, 360.0f));
        const Vector2 a = centre + Vector2(std::cos(start), std::sin(start)) * radius;
        const Vector2 b = centre + Vector2(std::cos(start + sweep), std::sin(start + sweep)) * radius;
        return Shape(Rect(centre.x - outer, centre.y - outer, 2 * outer, 2 * outer), [=](Vector2 p) {
            const Vector2 d = p - centre;
            float angle = std::atan2(d.y, d.x) - start;
            const float turn = 2 * std::numbers::pi_v<float>;
            // fmod keeps the sign of its input, hence the added turn and the second fmod, which
            // bring the angle into 0 up to a full turn. In degrees, a point at 10 with a start of
            // 350 gives -340, then 20.
            angle = std::fmod(std::fmod(angle, turn) + turn, turn);
            if (angle <= sweep)
            {
                return std::abs(d.Magnitude() - radius) - thickness / 2;
            }
            // Beyond the sweep the nearest part of the arc is one of its two end points, which
            // makes the round caps.
            return std::min((p - a).Magnitude(), (p - b).Magnitude()) - thickness / 2;
        });
    }

    Shape Shape::Capsule(Vector2 a, Vector2 b, float radius)
    {
        const Rect bounds = Rect::MinMax(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius,
                                         std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius);
        return Shape(bounds, [a, b, radius](Vector2 p) { return SegmentDistance(p, a, b) - radius; });
    }

    // The last point is joined to the first, and the winding direction does not matter. The sign
    // follows the even-odd rule, so areas that a self-crossing outline covers twice count as
    // outside.
    Shape Shape::Polygon(std::vector<Vector2> points)
    {
        if (points.size() < 3)
        {
            throw Korvane::Utilities::ArgumentException("A polygon needs at least three points", "points");
        }
        // Must be computed before the points are moved into the closure below.
        const Rect bounds = Rect::Enclosing(points);
        return Shape(bounds, [points = std::move(points)](Vector2 p) {
            float best = std::numeric_limits<float>::max();
            bool inside = false;
            // j trails i by one and starts at the last point, so the closing edge is included.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            {
                const Vector2 a = points[j];
                const Vector2 b = points[i];
                best = std::min(best, SegmentDistance(p, a, b));
                // Counts the edges crossed by a ray from p towards positive x. The first test
                // skips horizontal edges, so a.y - b.y cannot be zero in the division, and it
                // counts a vertex lying exactly at p.y consistently for the edges that share it.
                if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                {
                    inside = !inside;
                }
            }
            return inside ? -best : best;
        });
    }

    // The smaller distance wins. The edge is right, but inside an overlap the value is the deeper
    // of the two depths, which can be less than the true depth.
    Shape Shape::Union(const Shape& other) const
    {
        // Copies the shared pointers, so the result stays valid after both operands are gone.
        auto a = _distance;
        auto b = other._distance;
        return Shape(Enclose(_bounds, other._bounds), [a, b](Vector2 p) { return std::min((*a)(p), (*b)(p)); });
    }

    // Negating the other distance swaps its inside and outside, and the max keeps points that are
    // in this shape and not in the other. Cutting can't enlarge a shape, so the bounds stay.
    Shape Shape::Subtract(const Shape& other) const
    {
        auto a = _distance;
        auto b = other._distance;
        return Shape(_bounds, [a, b](Vector2 p) { return std::max((*a)(p), -(*b)(p)); });
    }

    Shape Shape::Intersect(const Shape& other) const
    {
        auto a = _distance;
        auto b = other._distance;
        return Shape(Overlap(_bounds, other._bounds), [a, b](Vector2 p) { return std::max((*a)(p), (*b)(p)); });
    }

    // Subtracting the amount moves the edge: a point 3 units outside gives -1 after growing by 4.
    // For a negative amount the bounds are kept, which is larger than needed but still encloses
    // the shape.
    Shape Shape::Inflate(float amount) const
    {
        auto a = _distance;
        return Shape(Grow(_bounds, std::max(amount, 0.0f)), [a, amount](Vector2 p) { return (*a)(p)-amount; });
    }

    Shape Shape::Outline(float thickness) const
    {
        auto a = _distance;
        return Shape(Grow(_bounds, thickness / 2),
                     [a, thickness](Vector2 p) { return std::abs((*a)(p)) - thickness / 2; });
    }

    // The query point is moved back by the offset, which moves the shape forward by it.
    Shape Shape::Translate(Vector2 offset) const
    {
        auto a = _distance;
        return Shape(Rect(_bounds.x + offset.x, _bounds.y + offset.y, _bounds.width, _bounds.height),
                     [a, offset](Vector2 p) { return (*a)(p - offset); });
    }

    // Positive degrees turn clockwise on the canvas, as y grows downward: with 90, a corner at
    // (1,0) from the pivot goes to (0,1).
    Shape Shape::Rotate(Vector2 pivot, float degrees) const
    {
        auto a = _distance;
        const float c = std::cos(Radians(degrees));
        const float s = std::sin(Radians(degrees));
        // The rotated bounds: the box around the rotated corners.
        Vector2 corners[4] = {{_bounds.xMin(), _bounds.yMin()},
                              {_bounds.xMax(), _bounds.yMin()},
                              {_bounds.xMin(), _bounds.yMax()},
                              {_bounds.xMax(), _bounds.yMax()}};
        for (Vector2& corner : corners)
        {
            const Vector2 d = corner - pivot;
            corner = Vector2(pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c);
        }
        // The query point is turned the opposite way, hence the swapped signs of s, so the
        // original closure is asked in its own unrotated frame. Rotation keeps lengths, so the
        // distances stay as they were.
        return Shape(Rect::Enclosing(corners), [a, pivot, c, s](Vector2 p) {
            const Vector2 d = p - pivot;
            return (*a)(Vector2(pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c));
        });
    }

    // Projects p on the line from Start to End and clamps, so the end colours continue beyond both
    // points. With y running from 0 to 256, a point at y 64 gives t = 0.25. If Start equals End,
    // the result is From.
    Color Fill::At(Vector2 p) const
    {
        if (!Gradient)
        {
            return From;
        }
        const Vector2 axis = End - Start;
        const float len = Vector2::Dot(axis, axis);
        const float t = len > 0 ? std::clamp(Vector2::Dot(p - Start, axis) / len, 0.0f, 1.0f) : 0.0f;
        return Color::Lerp(From, To, t);
    }

    Painter::Painter(int width, int height, float scale)
        : _width(width), _height(height), _pixelWidth(Texture::PixelSize(width, scale)),
          _pixelHeight(Texture::PixelSize(height, scale)), _scale(scale)
    {
        // Written as a negated comparison so that NaN is rejected as well.
        if (!(scale > 0))
        {
            throw Korvane::Utilities::ArgumentException("The scale must be positive", "scale");
        }
        // Four floats per pixel, starting as transparent black. The cast comes first so that the
        // product is not computed in int.
        _pixels.assign(static_cast<std::size_t>(_pixelWidth) * _pixelHeight * 4, 0.0f);
    }

    // Replaces the former transform instead of adding to it. With origin (100,50) and unit 0.5,
    // local (80,80) lands on (140,90). Line widths and softness shrink by the same unit.
    void Painter::SetTransform(Vector2 origin, float unit)
    {
        if (!(unit > 0))
        {
            throw Korvane::Utilities::ArgumentException("The unit must be positive", "unit");
        }
        _origin = origin;
        _unit = unit;
    }

    // Visits the pixels around the bounds and hands over the pixel centre in local units, its four
    // floats and the number of pixels per local unit. The margin must cover how far outside the
    // shape the caller's effect reaches.
    template <typename Visit>
    void Painter::ForEachPixel(const Rect& localBounds, float localMargin, Visit&& visit)
    {
        const float k = _unit * _scale;
        const float x0f = (_origin.x + (localBounds.xMin() - localMargin) * _unit) * _scale;
        const float y0f = (_origin.y + (localBounds.yMin() - localMargin) * _unit) * _scale;
        const float x1f = (_origin.x + (localBounds.xMax() + localMargin) * _unit) * _scale;
        const float y1f = (_origin.y + (localBounds.yMax() + localMargin) * _unit) * _scale;
        // One spare pixel on each side absorbs rounding. Clipping to the canvas keeps the index
        // below in range and leaves the loops empty for a shape that lies outside it.
        const int x0 = std::max(0, static_cast<int>(std::floor(x0f)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(y0f)) - 1);
        const int x1 = std::min(_pixelWidth, static_cast<int>(std::ceil(x1f)) + 1);
        const int y1 = std::min(_pixelHeight, static_cast<int>(std::ceil(y1f)) + 1);
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                // Inverts the transform at the pixel's centre: with scale 2, origin 10 and unit
                // 0.5, pixel 30 gives (30.5 / 2 - 10) / 0.5 = 10.5.
                const Vector2 local(((x + 0.5f) / _scale - _origin.x) / _unit,
                                    ((y + 0.5f) / _scale - _origin.y) / _unit);
                visit(local, &_pixels[(static_cast<std::size_t>(y) * _pixelWidth + x) * 4], k);
            }
        }
    }

    template <typename Coverage>
    void Painter::Blend(const Rect& bounds, float margin, Coverage&& coverage, const Fill& fill, float opacity)
    {
        ForEachPixel(bounds, margin, [&](Vector2 p, float* px, float pixelsPerUnit) {
            const float cover = coverage(p, pixelsPerUnit) * opacity;
            if (cover <= 0)
            {
                return;
            }
            const Color c = fill.At(p);
            // Coverage acts as extra transparency. The colour is multiplied by alpha here because
            // the canvas is premultiplied: white at alpha 0.5 over opaque black leaves 0.5 in the
            // colours and 0.5 + 1 * 0.5 = 1 in alpha.
            const float alpha = std::clamp(c.a * cover, 0.0f, 1.0f);
            px[0] = c.r * alpha + px[0] * (1 - alpha);
            px[1] = c.g * alpha + px[1] * (1 - alpha);
            px[2] = c.b * alpha + px[2] * (1 - alpha);
            px[3] = alpha + px[3] * (1 - alpha);
        });
    }

    // Coverage is 0.5 on the edge and reaches 1 or 0 half a pixel to either side. With 2 pixels
    // per unit, a point 0.1 units outside gets 0.5 - 0.2 = 0.3.
    void Painter::Draw(const Shape& shape, const Fill& fill, float opacity)
    {
        Blend(
            shape.Bounds(), 1.0f / (_unit * _scale),
            [&](Vector2 p, float k) { return std::clamp(0.5f - shape(p) * k, 0.0f, 1.0f); }, fill, opacity);
    }

    void Painter::DrawSoft(const Shape& shape, Color color, float softness)
    {
        // At least one pixel wide, so a softness of 0 still gives a smooth edge and no division by
        // zero.
        const float soft = std::max(softness, 1.0f / (_unit * _scale));
        Blend(
            shape.Bounds(), soft,
            [&](Vector2 p, float) {
                // t falls from 1 at `soft` inside the edge to 0 at `soft` outside, and the cubic
                // flattens both ends so the fade has no visible crease. Half way out, t = 0.25
                // becomes about 0.16.
                const float t = std::clamp(0.5f - shape(p) / (2 * soft), 0.0f, 1.0f);
                return t * t * (3 - 2 * t);
            },
            Fill::Solid(color), 1);
    }

    // Scales all four channels, as premultiplied colours must fall together with alpha. It cuts
    // through everything painted so far, so whatever should survive has to be drawn afterwards.
    void Painter::Erase(const Shape& shape)
    {
        ForEachPixel(shape.Bounds(), 1.0f / (_unit * _scale), [&](Vector2 p, float* px, float k) {
            const float keep = 1.0f - std::clamp(0.5f - shape(p) * k, 0.0f, 1.0f);
            for (int i = 0; i < 4; ++i)
            {
                px[i] *= keep;
            }
        });
    }

    // Pixels are matched one to one, and neither painter's transform plays a part. The layer's
    // colours already contain their alpha, so they are added unscaled.
    void Painter::Composite(const Painter& layer)
    {
        if (layer._pixelWidth != _pixelWidth || layer._pixelHeight != _pixelHeight)
        {
            throw Korvane::Utilities::ArgumentException("The layer's size differs from the painter", "layer");
        }
        for (std::size_t i = 0; i < _pixels.size(); i += 4)
        {
            const float keep = 1 - layer._pixels[i + 3];
            for (int k = 0; k < 4; ++k)
            {
                _pixels[i + k] = layer._pixels[i + k] + _pixels[i + k] * keep;
            }
        }
    }

    // Leaves the canvas unchanged, so painting can go on afterwards.
    PixelImage Painter::ToImage() const
    {
        const int w = _pixelWidth;
        const int h = _pixelHeight;
        std::vector<float> rgb(static_cast<std::size_t>(w) * h * 3, 0.0f);
        std::vector<bool> known(static_cast<std::size_t>(w) * h, false);
        for (std::size_t i = 0; i < known.size(); ++i)
        {
            const float a = _pixels[i * 4 + 3];
            // Nearly transparent pixels hold no usable colour and would be divided by almost zero;
            // they count as unknown and may get a colour from their neighbours. For the others the
            // division undoes the premultiplication: 0.25 at alpha 0.5 becomes 0.5.
            if (a > 1e-6f)
            {
                for (int c = 0; c < 3; ++c)
                {
                    rgb[i * 3 + c] = std::clamp(_pixels[i * 4 + c] / a, 0.0f, 1.0f);
                }
                known[i] = true;
            }
        }
        // Spread colours a few pixels outward into the transparent area.
        for (int pass = 0; pass < 4; ++pass)
        {
            // New pixels are marked in a copy, so they don't serve as sources within the same
            // pass. Each pass therefore grows the colours by one pixel, four in all.
            std::vector<bool> next = known;
            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    const std::size_t i = static_cast<std::size_t>(y) * w + x;
                    if (known[i])
                    {
                        continue;
                    }
                    float sum[3] = {0, 0, 0};
                    int count = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                    {
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            const int nx = x + dx;
                            const int ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            {
                                continue;
                            }
                            const std::size_t n = static_cast<std::size_t>(ny) * w + nx;
                            if (known[n])
                            {
                                for (int c = 0; c < 3; ++c)
                                {
                                    sum[c] += rgb[n * 3 + c];
                                }
                                ++count;
                            }
                        }
                    }
                    if (count > 0)
                    {
                        for (int c = 0; c < 3; ++c)
                        {
                            rgb[i * 3 + c] = sum[c] / count;
                        }
                        next[i] = true;
                    }
                }
            }
            known.swap(next);
        }
        PixelImage image(w, h);
        std::uint8_t* out = image.Data();
        for (std::size_t i = 0; i < known.size(); ++i)
        {
            for (int c = 0; c < 3; ++c)
            {
                out[i * 4 + c] = static_cast<std::uint8_t>(std::lround(rgb[i * 3 + c] * 255.0f));
            }
            // Alpha comes from the canvas and not from the spreading, so the pixels coloured above
            // stay fully transparent.
            out[i * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(std::clamp(_pixels[i * 4 + 3], 0.0f, 1.0f) * 255.0f));
        }
        return image;
    }
}
