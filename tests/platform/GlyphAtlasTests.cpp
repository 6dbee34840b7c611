/*
 * Checks that the glyph atlas draws each character once for each style and size, hands out the
 * same place again, and starts over when its texture is full. The texture's version tells whether
 * a request changed any pixels.
 */
#include "platform/render/GlyphAtlas.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(GlyphAtlas, PacksEachCharacterOncePerSizeAndKeepsItsInk)
{
    GlyphAtlas atlas(256);
    const std::uint32_t empty = atlas.texture()->Version();
    const GlyphAtlas::Glyph a = atlas.Get(FontStyle::Regular, 20, U'a');
    EXPECT_GT(a.Width, 0);
    const std::uint32_t withA = atlas.texture()->Version();
    EXPECT_NE(withA, empty) << "a new glyph makes the renderer upload the texture again";
    const GlyphAtlas::Glyph again = atlas.Get(FontStyle::Regular, 20, U'a');
    EXPECT_EQ(again.Uv, a.Uv);
    EXPECT_EQ(atlas.texture()->Version(), withA) << "a glyph made before changes nothing";
    EXPECT_NE(atlas.Get(FontStyle::Regular, 30, U'a').Uv, a.Uv);
    EXPECT_NE(atlas.Get(FontStyle::Bold, 20, U'a').Uv, a.Uv);
    EXPECT_EQ(atlas.Get(FontStyle::Regular, 20, U' ').Width, 0) << "a space has no ink";
    // Regular a at 20 and at 30, bold a at 20, and the space, which counts although it has no
    // width.
    EXPECT_EQ(atlas.Count(), 4u);
    // The texture holds the ink where the uv points.
    const PixelImage& pixels = atlas.texture()->Pixels();
    // The uv is a fraction of the 256-texel side; adding half the glyph's size gives its middle,
    // where an a has solid ink.
    const int x = static_cast<int>(a.Uv.x * 256) + a.Width / 2;
    const int y = static_cast<int>(a.Uv.y * 256) + a.Height / 2;
    EXPECT_EQ(pixels.At(x, y).a, 255);
    EXPECT_EQ(pixels.At(255, 255), (Color32{255, 255, 255, 0})) << "empty texels are clear white";
}

TEST(GlyphAtlas, StartsOverWhenFull)
{
    GlyphAtlas atlas(64);
    const std::uint32_t version = atlas.texture()->Version();
    for (char32_t c = U'a'; c <= U'z'; ++c)
    {
        atlas.Get(FontStyle::Regular, 20, c);
    }
    EXPECT_GT(atlas.Generation(), 0);
    // Twenty-six glyphs of size 20 do not fit in 64 by 64 texels. Count covers only those made
    // since the last fresh start, so it stays below 26.
    EXPECT_LT(atlas.Count(), 26u);
    EXPECT_GT(atlas.texture()->Version(), version);
}
