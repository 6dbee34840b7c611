#include "platform/scene/Letterbox.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    struct Fitting
    {
        int Width;
        int Height;
        float Scale;
        float OffsetX;
        float OffsetY;
        float DesignHeight;
    };
}

// The design space is 1080 units wide: bars go left and right of a wide window; a taller
// window than 9:16 gets a taller space, and bars above and below only past 9:20.
TEST(Letterbox, FitsTheDesignSpaceCentredAtEveryWindowSize)
{
    const Fitting cases[] = {
        {540, 960, 0.5f, 0, 0, 1920},        {1080, 1920, 1, 0, 0, 1920},         {1000, 960, 0.5f, 230, 0, 1920},
        {1920, 1080, 0.5625f, 656, 0, 1920}, {540, 1080, 0.5f, 0, 0, 2160},       {405, 900, 0.375f, 0, 0, 2400},
        {540, 1200, 0.5f, 0, 0, 2400},       {360, 2000, 1.0f / 3, 0, 600, 2400},
    };
    for (const Fitting& c : cases)
    {
        const Letterbox box = Letterbox::Fit(c.Width, c.Height);
        EXPECT_FLOAT_EQ(box.Height, c.DesignHeight) << c.Width << "x" << c.Height;
        EXPECT_FLOAT_EQ(box.Scale, c.Scale) << c.Width << "x" << c.Height;
        EXPECT_FLOAT_EQ(box.OffsetX, c.OffsetX) << c.Width << "x" << c.Height;
        EXPECT_FLOAT_EQ(box.OffsetY, c.OffsetY) << c.Width << "x" << c.Height;
    }
}

TEST(Letterbox, MapsWindowPixelsToDesignUnitsWithYUp)
{
    const Letterbox box = Letterbox::Fit(1000, 960);
    // Top-left of the design space, its bottom-right, its middle.
    EXPECT_EQ(box.WindowToDesign({230, 0}), Vector2(0, 1920));
    EXPECT_EQ(box.WindowToDesign({770, 960}), Vector2(1080, 0));
    EXPECT_EQ(box.WindowToDesign({500, 480}), Vector2(540, 960));
    // In the bar: outside the design space.
    EXPECT_FALSE(box.InsideDesign(box.WindowToDesign({100, 480})));
    EXPECT_TRUE(box.InsideDesign(box.WindowToDesign({500, 480})));
    for (const Vector2 design : {Vector2(0, 0), Vector2(1079, 1), Vector2(333, 1500)})
    {
        const Vector2 back = box.WindowToDesign(box.DesignToWindow(design));
        EXPECT_NEAR(back.x, design.x, 1e-3f);
        EXPECT_NEAR(back.y, design.y, 1e-3f);
    }
}

TEST(Letterbox, AnEmptyWindowMapsEverythingToTheOrigin)
{
    const Letterbox box = Letterbox::Fit(0, 0);
    EXPECT_EQ(box.Scale, 0);
    EXPECT_EQ(box.WindowToDesign({10, 10}), Vector2());
}
