#include "platform/render/ProceduralSprites.h"

#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace
{
    float MeanAlpha(const PixelImage& image)
    {
        double sum = 0;
        for (std::size_t i = 3; i < image.ByteSize(); i += 4)
        {
            sum += image.Data()[i];
        }
        return static_cast<float>(sum / (image.ByteSize() / 4) / 255.0);
    }

    // Alpha of the texture pixel at a point given in texture units.
    int AlphaAt(const PixelImage& image, float scale, float x, float y)
    {
        return image.At(static_cast<int>(x * scale), static_cast<int>(y * scale)).a;
    }
}

TEST(ProceduralSprites, EverySpritePaintsAtTheSizeItIsShownAt)
{
    ASSERT_FALSE(ProceduralSprites::Names().empty());
    for (const std::string& name : ProceduralSprites::Names())
    {
        const auto sprite = ProceduralSprites::Get(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->name(), name);
        EXPECT_EQ(ProceduralSprites::Get(name), sprite) << name << " is made once and shared";
        const Texture& texture = *sprite->texture();
        const PixelImage image = texture.Paint(0.25f);
        EXPECT_EQ(image.Width(), Texture::PixelSize(texture.Width(), 0.25f)) << name;
        EXPECT_EQ(image.Height(), Texture::PixelSize(texture.Height(), 0.25f)) << name;
        EXPECT_GT(MeanAlpha(image), 0.0f) << name << " draws something";
        const SpriteBorder& b = sprite->border();
        EXPECT_LE(b.left + b.right, sprite->rect().width) << name;
        EXPECT_LE(b.top + b.bottom, sprite->rect().height) << name;
    }
}

TEST(ProceduralSprites, UnknownNameIsAKeyError)
{
    EXPECT_THROW(ProceduralSprites::Get("NoSuchSprite"), Korvane::Utilities::KeyNotFoundException);
    EXPECT_FALSE(ProceduralSprites::Has("NoSuchSprite"));
    EXPECT_TRUE(ProceduralSprites::Has("Cell"));
}

TEST(ProceduralSprites, CellIsARoundedSquareWithAGapToItsNeighbours)
{
    const auto cell = ProceduralSprites::Get("Cell");
    EXPECT_EQ(cell->size(), Vector2(1, 1)) << "one board unit per cell pitch";
    const float scale = 1;
    const PixelImage image = cell->texture()->Paint(scale);
    const float gap = (1 - ProceduralSprites::CellSize) / 2 * ProceduralSprites::WorldPixelsPerUnit;
    EXPECT_EQ(AlphaAt(image, scale, 128, 128), 255);
    EXPECT_EQ(AlphaAt(image, scale, 128, gap / 2), 0) << "the gap above the cell";
    EXPECT_EQ(AlphaAt(image, scale, 128, gap + 3), 255) << "just inside the top edge";
    EXPECT_EQ(AlphaAt(image, scale, gap + 2, gap + 2), 0) << "the rounded corner";
    EXPECT_EQ(image.At(128, 128), (Color32{255, 255, 255, 255})) << "white, so the group colour tints it exactly";
}

// Each corner piece fills the inner corner on the side of the cell it belongs to: "TopLeft"
// has its ink up and to the left of the middle, "BottomRight" down and to the right, and so on.
TEST(ProceduralSprites, CornerConnectorsSitOnTheirOwnSideOfTheCornerPoint)
{
    struct Corner
    {
        const char* Name;
        float Dx;
        float Dy;
    };
    const Corner corners[] = {
        {"ConnectorTopLeft", -1, -1},
        {"ConnectorTopRight", 1, -1},
        {"ConnectorBottomLeft", -1, 1},
        {"ConnectorBottomRight", 1, 1},
    };
    const float gap = (1 - ProceduralSprites::CellSize) * ProceduralSprites::WorldPixelsPerUnit;
    for (const Corner& c : corners)
    {
        const PixelImage image = ProceduralSprites::Get(c.Name)->texture()->Paint(1);
        // Near the inner corner (towards the anchor) the fillet is solid; at the far corner of
        // the gap square (towards the diagonal cell) it is empty.
        const float d = gap / 2 - 2;
        EXPECT_EQ(AlphaAt(image, 1, 128 + c.Dx * d, 128 + c.Dy * d), 255) << c.Name;
        EXPECT_EQ(AlphaAt(image, 1, 128 - c.Dx * d, 128 - c.Dy * d), 0) << c.Name;
        EXPECT_EQ(AlphaAt(image, 1, 128 + c.Dx * 60, 128 + c.Dy * 60), 0) << c.Name << " stays in the gap";
    }
}

TEST(ProceduralSprites, SideConnectorStretchesBetweenItsRoundedEnds)
{
    const auto side = ProceduralSprites::Get("ConnectorSide");
    const SpriteBorder& b = side->border();
    const float radiusEdge =
        ((1 - ProceduralSprites::CellSize) / 2 + ProceduralSprites::CellRadius) * ProceduralSprites::WorldPixelsPerUnit;
    // The rounded ends lie wholly in the fixed borders, so stretching never bends them.
    for (const float edge : {b.left, b.right, b.top, b.bottom})
    {
        EXPECT_GE(edge, radiusEdge);
    }
}

TEST(ProceduralSprites, IceThickensFrameByFrame)
{
    float previous = 0;
    for (int i = 0; i < ProceduralSprites::IceFrameCount; ++i)
    {
        const float alpha =
            MeanAlpha(ProceduralSprites::Get(ProceduralSprites::IceFrameName(i))->texture()->Paint(0.25f));
        EXPECT_GT(alpha, previous) << "frame " << i;
        previous = alpha;
    }
}

TEST(ProceduralSprites, PaintingIsTheSameAtEveryCallAndScalesWithTheScreen)
{
    const auto icon = ProceduralSprites::Get("BoosterBomb");
    const PixelImage a = icon->texture()->Paint(0.5f);
    const PixelImage b = icon->texture()->Paint(0.5f);
    ASSERT_EQ(a.ByteSize(), b.ByteSize());
    EXPECT_TRUE(std::equal(a.Data(), a.Data() + a.ByteSize(), b.Data()));
    // The picture covers the same share of its texture at another scale.
    EXPECT_NEAR(MeanAlpha(icon->texture()->Paint(1)), MeanAlpha(a), 0.02f);
}
