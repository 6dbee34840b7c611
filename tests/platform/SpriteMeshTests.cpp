/*
 * Builds sprite meshes on the CPU and checks their geometry, with no device involved. AppendSprite
 * and AppendFilledSprite add vertices and indices to a Mesh, and the helpers reduce that mesh to
 * facts that don't depend on how it was cut into triangles: which points it covers, its total area
 * and the x positions it uses. The test sprite is a blank 100 x 100 square, so texture units and
 * percentages are the same number.
 */
#include "platform/render/SpriteMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Platform;

namespace
{
    std::shared_ptr<Sprite> Square(SpriteBorder border = {}, float pixelsPerUnit = 1)
    {
        auto texture = Texture::FromPixels("square", PixelImage(100, 100));
        return Sprite::Create("square", texture, pixelsPerUnit, border);
    }

    // Each cross product tells on which side of an edge the point lies. The point is inside when
    // no two of them have opposite signs, so either winding works and a point on an edge counts as
    // inside.
    bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c)
    {
        const auto side = [](Vector2 p1, Vector2 p2, Vector2 p3) {
            return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
        };
        const float d1 = side(p, a, b);
        const float d2 = side(p, b, c);
        const float d3 = side(p, c, a);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    }

    bool Covers(const Mesh& mesh, Vector2 p)
    {
        for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
        {
            if (InTriangle(p, mesh.Vertices[mesh.Indices[i]].Position, mesh.Vertices[mesh.Indices[i + 1]].Position,
                           mesh.Vertices[mesh.Indices[i + 2]].Position))
            {
                return true;
            }
        }
        return false;
    }

    // Sums the unsigned area of the triangles, so overlapping ones are counted twice. A total that
    // matches the expected area therefore also shows that a covered shape was not drawn over
    // itself.
    float Area(const Mesh& mesh)
    {
        float area = 0;
        for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
        {
            const Vector2 a = mesh.Vertices[mesh.Indices[i]].Position;
            const Vector2 b = mesh.Vertices[mesh.Indices[i + 1]].Position;
            const Vector2 c = mesh.Vertices[mesh.Indices[i + 2]].Position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    }

    // Collects the distinct x positions, so vertices in the same column count once. The values are
    // compared exactly, without a tolerance.
    std::set<float> Xs(const Mesh& mesh)
    {
        std::set<float> xs;
        for (const RenderVertex& v : mesh.Vertices)
        {
            xs.insert(v.Position.x);
        }
        return xs;
    }
}

TEST(SpriteMesh, SimpleSpriteIsOneQuadWithThePictureUpright)
{
    Mesh mesh;
    // The rectangle is x, y, width, height, so its top is 20 + 40 = 60 and its right edge 10 + 30
    // = 40. Vertex 0 is the top-left corner and vertex 2 the bottom-right one.
    AppendSprite(mesh, *Square(), Rect(10, 20, 30, 40), {1, 2, 3, 4}, {}, SpriteDrawMode::Simple, 1);
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    EXPECT_EQ(mesh.Indices.size(), 6u);
    // The area's top-left corner shows the texture's top-left corner.
    EXPECT_EQ(mesh.Vertices[0].Position, Vector2(10, 60));
    EXPECT_EQ(mesh.Vertices[0].Uv, Vector2(0, 0));
    EXPECT_EQ(mesh.Vertices[2].Position, Vector2(40, 20));
    EXPECT_EQ(mesh.Vertices[2].Uv, Vector2(1, 1));
    EXPECT_EQ(mesh.Vertices[1].Tint, (Color32{1, 2, 3, 4}));
}

TEST(SpriteMesh, TheTransformPlacesTheQuad)
{
    Mesh mesh;
    AppendSprite(mesh, *Square(), Rect(0, 0, 2, 1), {}, Affine2D::Trs({100, 100}, 90, {10, 10}), SpriteDrawMode::Simple,
                 1);
    // (2, 0) turned a quarter anticlockwise and scaled by 10 lands at (100, 120).
    EXPECT_NEAR(mesh.Vertices[2].Position.x, 100, 1e-4f);
    EXPECT_NEAR(mesh.Vertices[2].Position.y, 120, 1e-4f);
}

TEST(SpriteMesh, SlicedSpriteKeepsItsBordersAndStretchesTheMiddle)
{
    Mesh wide;
    AppendSprite(wide, *Square({30, 30, 30, 30}), Rect(0, 0, 300, 100), {}, {}, SpriteDrawMode::Sliced, 1);
    // Three columns by three rows give nine cells of two triangles each.
    EXPECT_EQ(wide.Indices.size(), 9u * 6);
    EXPECT_EQ(Xs(wide), (std::set<float>{0, 30, 270, 300}));
    std::set<float> us;
    for (const RenderVertex& v : wide.Vertices)
    {
        us.insert(v.Uv.x);
    }
    // The borders keep their share of the texture, 30 / 100 = 0.3, however far the middle is
    // stretched.
    EXPECT_EQ(us, (std::set<float>{0, 0.3f, 0.7f, 1}));

    // Too small for its borders: they shrink together.
    Mesh small;
    AppendSprite(small, *Square({30, 30, 30, 30}), Rect(0, 0, 40, 40), {}, {}, SpriteDrawMode::Sliced, 1);
    // The borders want 30 + 30 = 60 of the 40 available, so they shrink by 40 / 60 to 20 each. The
    // middle column has no width left, and its two edges fall on the same x.
    EXPECT_EQ(Xs(small), (std::set<float>{0, 20, 40}));

    // A world sprite: borders in texture units become world units through pixels per unit.
    Mesh world;
    AppendSprite(world, *Square({25, 25, 25, 25}, 100), Rect(0, 0, 3, 1), {}, {}, SpriteDrawMode::Sliced, 1.0f / 100);
    // A 25 unit border times 1 / 100 is 0.25, which leaves the middle running from 0.25 to 2.75.
    EXPECT_EQ(Xs(world), (std::set<float>{0, 0.25f, 2.75f, 3}));
}

TEST(SpriteMesh, HorizontalFillCropsFromItsOrigin)
{
    Mesh left;
    // For a horizontal fill, an origin of Bottom starts at the left edge, as the range 0 to 25
    // below shows.
    AppendFilledSprite(left, *Square(), Rect(0, 0, 100, 10), {}, {}, FillMethod::Horizontal, 0.25f, FillOrigin::Bottom,
                       true);
    EXPECT_EQ(Xs(left), (std::set<float>{0, 25}));
    // The texture is cropped along with the quad: a quarter of the width shows a quarter of the
    // picture, not the whole of it squeezed.
    EXPECT_FLOAT_EQ(left.Vertices[1].Uv.x, 0.25f);
    Mesh right;
    AppendFilledSprite(right, *Square(), Rect(0, 0, 100, 10), {}, {}, FillMethod::Horizontal, 0.25f, FillOrigin::Right,
                       true);
    EXPECT_EQ(Xs(right), (std::set<float>{75, 100}));
    Mesh none;
    // An amount of zero adds no geometry at all, not a quad without width.
    AppendFilledSprite(none, *Square(), Rect(0, 0, 100, 10), {}, {}, FillMethod::Horizontal, 0, FillOrigin::Bottom,
                       true);
    EXPECT_TRUE(none.Empty());
}

namespace
{
    // One radial fill and the quadrants it should cover.
    struct RadialCase
    {
        float Amount;
        bool Clockwise;
        // Which quadrant centres (bottom-left, top-left, top-right, bottom-right) are filled.
        bool Filled[4];
    };
}

// A full-circle fill from the bottom sweeps a quarter of the square per quarter of its amount.
TEST(SpriteMesh, RadialFillSweepsFromTheBottom)
{
    const RadialCase cases[] = {
        {0.25f, true, {true, false, false, false}},  {0.5f, true, {true, true, false, false}},
        {0.75f, true, {true, true, true, false}},    {1.0f, true, {true, true, true, true}},
        {0.25f, false, {false, false, false, true}},
    };
    // The order matches RadialCase::Filled, and it is also the order in which a clockwise sweep
    // from the bottom reaches the quadrants.
    const Vector2 quadrants[4] = {{25, 25}, {25, 75}, {75, 75}, {75, 25}};
    for (const RadialCase& c : cases)
    {
        Mesh mesh;
        AppendFilledSprite(mesh, *Square(), Rect(0, 0, 100, 100), {}, {}, FillMethod::Radial360, c.Amount,
                           FillOrigin::Bottom, c.Clockwise);
        for (int q = 0; q < 4; ++q)
        {
            EXPECT_EQ(Covers(mesh, quadrants[q]), c.Filled[q])
                << c.Amount << (c.Clockwise ? " cw" : " ccw") << " q" << q;
        }
        // Testing four points would miss a fill that stops short or overlaps itself, so the area
        // is checked as well: an amount of 0.75 must give 7500 of the 10000 square units.
        EXPECT_NEAR(Area(mesh), 10000 * c.Amount, 1) << c.Amount;
    }
    // Texture coordinates follow the positions: the centre samples the texture's centre.
    Mesh half;
    AppendFilledSprite(half, *Square(), Rect(0, 0, 100, 100), {}, {}, FillMethod::Radial360, 0.5f, FillOrigin::Bottom,
                       true);
    const auto centre = std::find_if(half.Vertices.begin(), half.Vertices.end(),
                                     [](const RenderVertex& v) { return v.Position == Vector2(50, 50); });
    // Asserted before the iterator is used, since a mesh without a vertex at the exact centre
    // would leave it at the end.
    ASSERT_NE(centre, half.Vertices.end());
    EXPECT_EQ(centre->Uv, Vector2(0.5f, 0.5f));
}
