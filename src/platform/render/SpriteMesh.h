#pragma once

#include "platform/math/Affine2D.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace Platform
{
    // How a sprite fills its area.
    enum class SpriteDrawMode : int
    {
        // Stretched over the whole area.
        Simple = 0,
        // Borders keep their size, the middle stretches.
        Sliced = 1,
    };

    // The fill methods of a filled image.
    enum class FillMethod : int
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    };

    // Where a horizontal fill starts (Left 0, Right 1) or where a full-circle fill starts
    // (Bottom 0, Right 1, Top 2, Left 3).
    enum class FillOrigin : int
    {
        Bottom = 0,
        Right = 1,
        Top = 2,
        Left = 3,
    };

    // Triangles for one draw call: one texture, vertices already in design units.
    struct Mesh
    {
        std::vector<RenderVertex> Vertices;
        std::vector<int> Indices;

        void Clear()
        {
            Vertices.clear();
            Indices.clear();
        }
        bool Empty() const { return Indices.empty(); }
        // A quad from local corners (bottom-left, top-right) and texture corners (top-left,
        // bottom-right of the picture), placed by `toDesign`.
        void AddQuad(const Affine2D& toDesign, Rect local, Rect uv, Color32 tint);
        // A convex polygon as a fan from its first point; uvs follow the positions linearly
        // over `local` onto `uv`.
        void AddFan(const Affine2D& toDesign, const std::vector<Vector2>& points, Rect local, Rect uv, Color32 tint);
    };

    // Appends a sprite drawn over `area` (local units; y up). `unitsPerPixel` converts the
    // sprite's border from texture units into local units.
    void AppendSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 tint, const Affine2D& toDesign,
                      SpriteDrawMode mode, float unitsPerPixel);

    // Appends the filled part of a sprite drawn simply over `area`. Horizontal fills grow from
    // the left (origin Right: from the right); full-circle fills sweep from the origin's side,
    // clockwise or not. Other methods draw the whole sprite.
    void AppendFilledSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 tint, const Affine2D& toDesign,
                            FillMethod method, float amount, FillOrigin origin, bool clockwise);

    // Texture coordinates (0..1, v down) of the sprite's picture: left-top and right-bottom.
    Rect SpriteUv(const Sprite& sprite);
}
