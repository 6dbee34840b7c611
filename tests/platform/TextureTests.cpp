/*
 * Checks in-place pixel edits on a texture: an edit must be visible in the pixels and raise the
 * version, and one that changes the size is refused.
 */
#include "platform/render/Texture.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Texture, PixelsChangedInPlaceAreUploadedAgainAndKeepTheirSize)
{
    auto texture = Texture::FromPixels("pixels", PixelImage(4, 2));
    const std::uint32_t version = texture->Version();
    texture->EditPixels([](PixelImage& pixels) { pixels.Data()[0] = 7; });
    EXPECT_EQ(texture->Pixels().Data()[0], 7);
    EXPECT_GT(texture->Version(), version);

    EXPECT_THROW(texture->EditPixels([](PixelImage& pixels) { pixels = PixelImage(8, 2); }),
                 Korvane::Utilities::InvalidOperationException);
    // A painted texture refuses edits altogether, even this callback that touches nothing.
    auto painted = Texture::Painted("painted", 4, 2, [](float) { return PixelImage(4, 2); });
    EXPECT_THROW(painted->EditPixels([](PixelImage&) {}), Korvane::Utilities::InvalidOperationException);
}
