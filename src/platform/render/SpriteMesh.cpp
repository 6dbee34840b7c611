/*
 * Turns sprites into triangles. The append functions decide which parts of the area to draw and
 * which parts of the texture go on them, then hand each part to AddQuad or AddFan, which move the
 * points through `toDesign` and add them after what the mesh already holds. Area coordinates run
 * upwards and texture coordinates downwards, so the vertical direction flips between the two.
 */
#include "platform/render/SpriteMesh.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numbers>

namespace Platform
{
    namespace
    {
        // Texture coordinate of a local point when `local` maps onto `uv` (uv.y is the top).
        Vector2 UvOf(Vector2 p, Rect local, Rect uv)
        {
            // A flat rectangle would divide by zero, so its points take the picture's left or
            // bottom edge.
            const float u = local.width != 0 ? (p.x - local.x) / local.width : 0;
            const float v = local.height != 0 ? (p.y - local.y) / local.height : 0;
            return {uv.x + u * uv.width, uv.y + (1 - v) * uv.height};
        }

        // The point where a ray from the centre at `angle` (radians, 0 = right, anticlockwise)
        // leaves the rectangle.
        Vector2 RayToEdge(Rect r, float angle)
        {
            const Vector2 c = r.center();
            const float dx = std::cos(angle);
            const float dy = std::sin(angle);
            const float hx = r.width / 2;
            const float hy = r.height / 2;
            // tx and ty are the distances along the ray to the side edges and to the top or bottom
            // edge; the nearer one is the exit. A ray almost parallel to a pair of edges gets the
            // largest float there, so the other wins. For 200 by 100 at 45 degrees they are about
            // 141 and 71: the top edge.
            const float tx = std::abs(dx) > 1e-7f ? hx / std::abs(dx) : std::numeric_limits<float>::max();
            const float ty = std::abs(dy) > 1e-7f ? hy / std::abs(dy) : std::numeric_limits<float>::max();
            const float t = std::min(tx, ty);
            return {c.x + dx * t, c.y + dy * t};
        }
    }

    Rect SpriteUv(const Sprite& sprite)
    {
        // The sprite must have a texture. An area 32 wide at x 64 in a 256 wide texture gives x
        // 0.25 and width 0.125.
        const float w = static_cast<float>(sprite.texture()->Width());
        const float h = static_cast<float>(sprite.texture()->Height());
        const Rect& r = sprite.rect();
        return {r.x / w, r.y / h, r.width / w, r.height / h};
    }

    void Mesh::AddQuad(const Affine2D& toDesign, Rect local, Rect uv, Color32 tint)
    {
        if (local.width == 0 || local.height == 0)
        {
            return;
        }
        const int base = static_cast<int>(Vertices.size());
        // The corners go top-left, top-right, bottom-right, bottom-left, and the index list below
        // relies on this order. uv.yMin() is the picture's top, so it pairs with local.yMax().
        Vertices.push_back({toDesign.Apply({local.xMin(), local.yMax()}), {uv.xMin(), uv.yMin()}, tint});
        Vertices.push_back({toDesign.Apply({local.xMax(), local.yMax()}), {uv.xMax(), uv.yMin()}, tint});
        Vertices.push_back({toDesign.Apply({local.xMax(), local.yMin()}), {uv.xMax(), uv.yMax()}, tint});
        Vertices.push_back({toDesign.Apply({local.xMin(), local.yMin()}), {uv.xMin(), uv.yMax()}, tint});
        for (const int i : {0, 1, 2, 0, 2, 3})
        {
            // Indices count from the start of the whole mesh: a second quad adds 4, 5, 6, 4, 6, 7.
            Indices.push_back(base + i);
        }
    }

    void Mesh::AddFan(const Affine2D& toDesign, const std::vector<Vector2>& points, Rect local, Rect uv, Color32 tint)
    {
        if (points.size() < 3)
        {
            return;
        }
        const int base = static_cast<int>(Vertices.size());
        for (const Vector2& p : points)
        {
            Vertices.push_back({toDesign.Apply(p), UvOf(p, local, uv), tint});
        }
        for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        {
            Indices.push_back(base);
            Indices.push_back(base + i);
            Indices.push_back(base + i + 1);
        }
    }

    void AppendSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 tint, const Affine2D& toDesign,
                      SpriteDrawMode mode, float unitsPerPixel)
    {
        const Rect uv = SpriteUv(sprite);
        const SpriteBorder& border = sprite.border();
        if (mode == SpriteDrawMode::Simple || border.IsZero())
        {
            mesh.AddQuad(toDesign, area, uv, tint);
            return;
        }
        // Border sizes in local units, shrunk together when the area is too small for them.
        float left = border.left * unitsPerPixel;
        float right = border.right * unitsPerPixel;
        float bottom = border.bottom * unitsPerPixel;
        float top = border.top * unitsPerPixel;
        const float w = std::abs(area.width);
        const float h = std::abs(area.height);
        if (left + right > w && left + right > 0)
        {
            // Borders of 30 and 30 in a width of 40 give k = 2/3, so both become 20 and the middle
            // column vanishes.
            const float k = w / (left + right);
            left *= k;
            right *= k;
        }
        if (bottom + top > h && bottom + top > 0)
        {
            const float k = h / (bottom + top);
            bottom *= k;
            top *= k;
        }
        const float tw = static_cast<float>(sprite.texture()->Width());
        const float th = static_cast<float>(sprite.texture()->Height());
        const float xs[4] = {area.xMin(), area.xMin() + left, area.xMax() - right, area.xMax()};
        const float ys[4] = {area.yMin(), area.yMin() + bottom, area.yMax() - top, area.yMax()};
        // The texture cuts keep the full border even when it was shrunk in the area, so corners
        // are squeezed, not cropped.
        const float us[4] = {uv.xMin(), uv.xMin() + border.left / tw, uv.xMax() - border.right / tw, uv.xMax()};
        // v runs down the texture, y up the area.
        const float vs[4] = {uv.yMax(), uv.yMax() - border.bottom / th, uv.yMin() + border.top / th, uv.yMin()};
        for (int row = 0; row < 3; ++row)
        {
            for (int col = 0; col < 3; ++col)
            {
                const Rect cell = Rect::MinMax(xs[col], ys[row], xs[col + 1], ys[row + 1]);
                // vs falls as the row rises, so the cell's upper edge has the smaller v and goes
                // in as the minimum.
                const Rect cellUv = Rect::MinMax(us[col], vs[row + 1], us[col + 1], vs[row]);
                mesh.AddQuad(toDesign, cell, cellUv, tint);
            }
        }
    }

    void AppendFilledSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 tint, const Affine2D& toDesign,
                            FillMethod method, float amount, FillOrigin origin, bool clockwise)
    {
        amount = std::clamp(amount, 0.0f, 1.0f);
        const Rect uv = SpriteUv(sprite);
        if (amount <= 0)
        {
            return;
        }
        if (method == FillMethod::Horizontal)
        {
            // Origin 0 grows from the left edge, anything else from the right.
            const bool fromLeft = origin == FillOrigin::Bottom;
            // Area and texture are cut by the same share, so the picture is uncovered, not
            // squeezed: at 0.25 a 200 wide area shows a quarter of the picture over 50 units.
            const float width = area.width * amount;
            const Rect part = fromLeft ? Rect(area.x, area.y, width, area.height)
                                       : Rect(area.xMax() - width, area.y, width, area.height);
            const float uw = uv.width * amount;
            const Rect partUv = fromLeft ? Rect(uv.x, uv.y, uw, uv.height) : Rect(uv.xMax() - uw, uv.y, uw, uv.height);
            mesh.AddQuad(toDesign, part, partUv, tint);
            return;
        }
        if (method != FillMethod::Radial360 || amount >= 1)
        {
            mesh.AddQuad(toDesign, area, uv, tint);
            return;
        }
        constexpr float Pi = std::numbers::pi_v<float>;
        const float startAngles[4] = {-Pi / 2, 0, Pi / 2, Pi};
        const float start = startAngles[std::clamp(static_cast<int>(origin), 0, 3)];
        const float sweep = amount * 2 * Pi * (clockwise ? -1 : 1);
        // The slice: the centre, the edge point at the start, the corners passed, the edge
        // point at the end. Split at every corner so each piece stays convex.
        std::vector<float> angles{start};
        const Vector2 c = area.center();
        std::vector<float> cornerAngles;
        for (const Vector2 corner : {Vector2(area.xMax(), area.yMax()), Vector2(area.xMin(), area.yMax()),
                                     Vector2(area.xMin(), area.yMin()), Vector2(area.xMax(), area.yMin())})
        {
            cornerAngles.push_back(std::atan2(corner.y - c.y, corner.x - c.x));
        }
        // atan2 stays within half a turn of zero, but the sweep can run beyond that, so each
        // corner is also tried one turn earlier and later.
        for (int turn = -1; turn <= 1; ++turn)
        {
            for (float corner : cornerAngles)
            {
                const float a = corner + turn * 2 * Pi;
                // The share of the sweep at which the corner is passed; dividing by the signed
                // sweep makes it grow from 0 to 1 in both directions. From 90 degrees with a sweep
                // of -90, a corner at 27 gives 0.7 and is kept.
                const float t = (a - start) / sweep;
                if (t > 0 && t < 1)
                {
                    angles.push_back(a);
                }
            }
        }
        // The start stays first; the others follow in sweep order, so clockwise angles fall.
        std::sort(angles.begin() + 1, angles.end(),
                  [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
        angles.push_back(start + sweep);
        for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        {
            // No corner lies strictly between neighbouring angles, so both edge points share one
            // side and a single triangle covers the piece.
            mesh.AddFan(toDesign, {c, RayToEdge(area, angles[i]), RayToEdge(area, angles[i + 1])}, area, uv, tint);
        }
    }
}
