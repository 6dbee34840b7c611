/*
 * Checks the software painter by drawing shapes and reading single pixels of the resulting image.
 * Shapes are described in design units, the painter's scale turns them into pixels, and ToImage
 * yields straight-alpha colours. The tests cover coverage at edges, gradients, blending, erasing,
 * layering and local transforms. Expected values are mostly ranges, since anti-aliasing and
 * rounding to bytes shift them slightly.
 */
#include "platform/render/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Platform;

namespace
{
    // Alpha (0..1) of the painted pixel that contains a design point.
    float AlphaAt(const PixelImage& image, float scale, Vector2 design)
    {
        // Rounding down picks the pixel whose area holds the point: at scale 2, y = 10.25 becomes
        // 20.5 and falls in row 20.
        const int x = static_cast<int>(std::floor(design.x * scale));
        const int y = static_cast<int>(std::floor(design.y * scale));
        return image.At(x, y).a / 255.0f;
    }

    // Low and High bound the alpha at one point; they are equal where the point is clearly inside
    // or outside.
    struct CoverageCase
    {
        std::string Name;
        Shape Picture;
        Vector2 Point;
        float Low;
        float High;
    };
}

// Inside, outside and on the edge of each kind of shape, at two scales: the edge is
// anti-aliased (partly covered), the rest is fully covered or empty.
TEST(Painter, ShapesCoverInsideLeaveOutsideAndSoftenTheEdge)
{
    // The corner arc is centred at (30, 30) with radius 20. The point (11, 11) lies inside the
    // plain rectangle but about 26.9 from that centre, so it must be cut away.
    const Shape rounded = Shape::RoundedRect(Rect(10, 10, 80, 60), 20);
    // A radius of 30 and a width of 10 give a band from 25 to 35 around the centre, so distance 30
    // is covered while 0 and 44 are not.
    const Shape ring = Shape::Ring({50, 50}, 30, 10);
    // The straight edge at 10.25 crosses a pixel at both scales: three quarters of row 10 are
    // covered at scale 1 and half of row 20 at scale 2, hence 0.4 to 0.8. The upright bar turned
    // by 90 degrees about its centre covers x from 10 to 90, so (15, 50) is filled and (50, 15) is
    // empty.
    const std::vector<CoverageCase> cases = {
        {"rounded centre", rounded, {50, 40}, 1, 1},
        {"rounded corner cut", rounded, {11, 11}, 0, 0},
        {"straight edge", Shape::Box(Rect(0, 10.25f, 100, 50)), {50, 10.25f}, 0.4f, 0.8f},
        {"rounded outside", rounded, {95, 40}, 0, 0},
        {"circle inside", Shape::Circle({50, 50}, 20), {50, 66}, 1, 1},
        {"circle outside", Shape::Circle({50, 50}, 20), {50, 74}, 0, 0},
        {"ring band", ring, {80, 50}, 1, 1},
        {"ring hole", ring, {50, 50}, 0, 0},
        {"ring beyond", ring, {50, 94}, 0, 0},
        {"arc drawn part", Shape::Arc({50, 50}, 30, 8, 0, 90), {50, 80}, 1, 1},
        {"arc left open", Shape::Arc({50, 50}, 30, 8, 0, 90), {50, 20}, 0, 0},
        {"capsule body", Shape::Capsule({20, 50}, {80, 50}, 6), {50, 52}, 1, 1},
        {"capsule cap end", Shape::Capsule({20, 50}, {80, 50}, 6), {88, 50}, 0, 0},
        {"polygon inside", Shape::Polygon({{10, 90}, {50, 10}, {90, 90}}), {50, 70}, 1, 1},
        {"polygon outside", Shape::Polygon({{10, 90}, {50, 10}, {90, 90}}), {15, 20}, 0, 0},
        {"subtracted hole", rounded.Subtract(Shape::Circle({50, 40}, 10)), {50, 40}, 0, 0},
        {"subtracted rest", rounded.Subtract(Shape::Circle({50, 40}, 10)), {30, 40}, 1, 1},
        {"union second part", Shape::Circle({20, 20}, 8).Union(Shape::Circle({80, 80}, 8)), {80, 80}, 1, 1},
        {"intersection outside one",
         Shape::Circle({40, 50}, 20).Intersect(Shape::Circle({60, 50}, 20)),
         {25, 50},
         0,
         0},
        {"intersection shared", Shape::Circle({40, 50}, 20).Intersect(Shape::Circle({60, 50}, 20)), {50, 50}, 1, 1},
        {"rotated bar", Shape::Box(Rect(45, 10, 10, 80)).Rotate({50, 50}, 90), {15, 50}, 1, 1},
        {"rotated bar's old place", Shape::Box(Rect(45, 10, 10, 80)).Rotate({50, 50}, 90), {50, 15}, 0, 0},
        {"translated", Shape::Circle({20, 20}, 10).Translate({50, 50}), {70, 70}, 1, 1},
    };
    for (const float scale : {1.0f, 2.0f})
    {
        for (const CoverageCase& c : cases)
        {
            // A new painter for each case keeps earlier shapes from covering the tested point.
            Painter painter(100, 100, scale);
            painter.Draw(c.Picture, Color::White());
            const float alpha = AlphaAt(painter.ToImage(), scale, c.Point);
            // The slack of 0.01 is wider than one step of an 8-bit alpha, about 0.004.
            EXPECT_GE(alpha, c.Low - 0.01f) << c.Name << " at scale " << scale;
            EXPECT_LE(alpha, c.High + 0.01f) << c.Name << " at scale " << scale;
        }
    }
}

TEST(Painter, PixelSizeFollowsTheScale)
{
    const Painter half(160, 96, 0.5f);
    EXPECT_EQ(half.PixelWidth(), 80);
    EXPECT_EQ(half.PixelHeight(), 48);
    // Partial pixels round up so that the whole design area fits: 101 * 0.25 = 25.25 gives 26, and
    // 8.25 gives 9.
    const Painter odd(101, 33, 0.25f);
    EXPECT_EQ(odd.PixelWidth(), 26);
    EXPECT_EQ(odd.PixelHeight(), 9);
}

TEST(Painter, TransparentPixelsBesideTheDrawingTakeItsColour)
{
    Painter painter(20, 20, 1);
    painter.Draw(Shape::Box(Rect(0, 0, 10, 20)), Color(1, 0, 0, 1));
    const PixelImage image = painter.ToImage();
    // Two pixels right of the edge: nothing drawn there, yet red so filtering shows no dark seam.
    const Color32 beside = image.At(12, 10);
    // Alpha stays 0, so the borrowed colour is invisible by itself and matters when neighbouring
    // pixels are averaged.
    EXPECT_EQ(beside.a, 0);
    EXPECT_EQ(beside.r, 255);
    EXPECT_EQ(beside.g, 0);
    EXPECT_EQ(image.At(5, 10), (Color32{255, 0, 0, 255}));
}

TEST(Painter, GradientRunsFromStartColourToEndColour)
{
    Painter painter(10, 100, 1);
    painter.Draw(Shape::Box(Rect(0, 0, 10, 100)), Fill::Linear({0, 0}, Color(1, 1, 1, 1), {0, 100}, Color(0, 0, 0, 1)));
    const PixelImage image = painter.ToImage();
    EXPECT_GT(image.At(5, 1).r, 245);
    EXPECT_LT(image.At(5, 98).r, 10);
    // Row 50 is halfway down the gradient, so about half of 255 is expected.
    EXPECT_NEAR(image.At(5, 50).r, 127, 4);
}

TEST(Painter, SemiTransparentPaintKeepsItsColourAndBlendsOver)
{
    Painter painter(10, 10, 1);
    painter.Draw(Shape::Box(Rect(0, 0, 10, 10)), Color(0, 0, 1, 1));
    painter.Draw(Shape::Box(Rect(0, 0, 10, 10)), Color(1, 0, 0, 0.5f));
    // Half-covering red over opaque blue leaves about 128 of each, and the result stays opaque.
    const Color32 mixed = painter.ToImage().At(5, 5);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 128, 1);

    Painter alone(10, 10, 1);
    alone.Draw(Shape::Box(Rect(0, 0, 10, 10)), Color(1, 0, 0, 0.5f));
    const Color32 straight = alone.ToImage().At(5, 5);
    // With nothing beneath, the red is not darkened by its alpha: the image holds 255 with alpha
    // 128, not 128 with alpha 128.
    EXPECT_EQ(straight.r, 255);
    EXPECT_NEAR(straight.a, 128, 1);
}

TEST(Painter, EraseCutsAndLayersKeepTheirOwnCuts)
{
    Painter base(40, 40, 1);
    base.Draw(Shape::Box(Rect(0, 0, 40, 40)), Color(0, 1, 0, 1));
    Painter layer(40, 40, 1);
    layer.Draw(Shape::Box(Rect(0, 0, 40, 20)), Color(1, 0, 0, 1));
    // The cut reaches below the red box, but it affects this layer alone until the layer is
    // composited.
    layer.Erase(Shape::Box(Rect(0, 0, 10, 40)));
    base.Composite(layer);
    const PixelImage image = base.ToImage();
    // Erased on the layer only: the green below shows through.
    EXPECT_EQ(image.At(5, 5), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(image.At(25, 5), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(image.At(25, 30), (Color32{0, 255, 0, 255}));

    // Erasing on the base after compositing removes what is there, down to alpha 0.
    base.Erase(Shape::Box(Rect(0, 30, 40, 10)));
    EXPECT_EQ(base.ToImage().At(20, 35).a, 0);

    // Layers must match in size; a 20 by 20 layer on a 40 by 40 base is refused.
    Painter wrong(20, 20, 1);
    EXPECT_THROW(base.Composite(wrong), std::invalid_argument);
}

TEST(Painter, TransformPlacesAndScalesLocalDrawing)
{
    Painter painter(100, 100, 1);
    // A local point is scaled first and then moved: 50 + 20 * 0.5 = 60.
    painter.SetTransform({50, 50}, 0.5f);
    painter.Draw(Shape::Circle({20, 20}, 20), Color::White());
    painter.ResetTransform();
    const PixelImage image = painter.ToImage();
    // Local circle at (20,20) r 20 lands at (60,60) r 10.
    EXPECT_EQ(image.At(60, 60).a, 255);
    // Row 73 is 13 pixels from the centre, beyond the scaled radius of 10 but within the unscaled
    // 20, so it shows that the radius was scaled too.
    EXPECT_EQ(image.At(60, 73).a, 0);
    // The circle's local centre, which must stay empty once the transform applies.
    EXPECT_EQ(image.At(20, 20).a, 0);
}

TEST(Painter, RejectsBadArguments)
{
    // A scale of zero is refused both for the painter and for a transform, and a polygon needs
    // more than two points.
    EXPECT_THROW(Painter(10, 10, 0), std::invalid_argument);
    Painter painter(10, 10, 1);
    EXPECT_THROW(painter.SetTransform({}, 0), std::invalid_argument);
    EXPECT_THROW(Shape::Polygon({{0, 0}, {1, 1}}), std::invalid_argument);
}
