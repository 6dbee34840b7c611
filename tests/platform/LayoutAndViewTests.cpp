/*
 * Checks the arithmetic that places things on screen and the name tables used in rendering. Layout
 * cases turn anchors, pivot and offsets into rectangles, and the view cases convert points between
 * world, viewport and pixels in both directions. The material, sorting layer and layer mask tests
 * cover lookups by name or number, including unknown names. The layer tables outlive a test, so
 * the tests that change them put them back at the end.
 */
#include "platform/render/Material.h"
#include "platform/render/OrthographicView.h"
#include "platform/ui/RectLayout.h"
#include "platform/render/SortingLayer.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    // The screen canvas's rectangle in its own space: the pivot in the middle.
    const Rect Screen(-540, -960, 1080, 1920);

    struct LayoutCase
    {
        const char* Name;
        RectLayout Layout;
        // The rectangle in the parent's space.
        Rect Expected;
    };
}

TEST(RectLayout, PlacesRectanglesByAnchorsPivotAndOffsets)
{
    // The anchors span a quarter to three quarters of the 1080 width, giving x from -270 to 270.
    // SizeDelta takes 100 off the full height of 1920, leaving 1820, or 910 on either side of the
    // middle.
    RectLayout band;
    band.AnchorMin = {0.25f, 0};
    band.AnchorMax = {0.75f, 1};
    band.SizeDelta = {0, -100};
    // Stretch takes its insets in the order left, bottom, right, top: -540 + 10 = -530 and 960 -
    // 40 = 920. For the top-left case the anchor is (-540, 960), so the offset puts the pivot at
    // (-440, 910), and the rectangle extends right and down from there.
    const LayoutCase cases[] = {
        {"stretched with insets", RectLayout::Stretch(10, 20, 30, 40), Rect::MinMax(-530, -940, 510, 920)},
        {"top-left corner", RectLayout::At({0, 1}, {100, -50}, {200, 100}, {0, 1}), Rect::MinMax(-440, 810, -240, 910)},
        {"centred", RectLayout::At({0.5f, 0.5f}, {0, 0}, {300, 200}), Rect::MinMax(-150, -100, 150, 100)},
        {"bottom edge, pivot below", RectLayout::At({0.5f, 0}, {0, 40}, {400, 120}, {0.5f, 0}),
         Rect::MinMax(-200, -920, 200, -800)},
        {"a band of half the width", band, Rect::MinMax(-270, -910, 270, 910)},
    };
    for (const LayoutCase& c : cases)
    {
        const Vector2 pivot = c.Layout.PivotIn(Screen);
        const Rect local = c.Layout.LocalRect(Screen);
        // LocalRect is relative to the pivot, so the pivot's place in the parent is added before
        // comparing.
        const Rect placed(pivot.x + local.x, pivot.y + local.y, local.width, local.height);
        EXPECT_FLOAT_EQ(placed.xMin(), c.Expected.xMin()) << c.Name;
        EXPECT_FLOAT_EQ(placed.yMin(), c.Expected.yMin()) << c.Name;
        EXPECT_FLOAT_EQ(placed.xMax(), c.Expected.xMax()) << c.Name;
        EXPECT_FLOAT_EQ(placed.yMax(), c.Expected.yMax()) << c.Name;
    }
}

TEST(OrthographicView, ConvertsBetweenWorldViewportAndScreen)
{
    OrthographicView view;
    view.OrthographicSize = 5;
    // OrthographicSize is half the visible height: 1920 pixels over 10 units make 192 pixels per
    // unit. One unit right of the centre is therefore 540 + 192 = 732.
    EXPECT_FLOAT_EQ(view.Zoom(), 192);
    EXPECT_EQ(view.WorldToScreenPoint({0, 0, 0}), Vector3(540, 960, 0));
    EXPECT_EQ(view.WorldToScreenPoint({1, 1, 0}), Vector3(732, 1152, 0));
    EXPECT_EQ(view.WorldToViewportPoint({0, 5, 0}), Vector3(0.5f, 1, 0));
    // Raised above a banner: the world origin is in the middle of the smaller rectangle.
    view.PixelRect = Rect(0, 200, 1080, 1720);
    // The point tested next is the view's own position, so it must land in the middle of the
    // raised rectangle: 200 + 1720 / 2 = 1060.
    view.Position = {2, -1, -10};
    const Vector3 screen = view.WorldToScreenPoint({2, -1, 0});
    EXPECT_FLOAT_EQ(screen.x, 540);
    EXPECT_FLOAT_EQ(screen.y, 1060);
    for (const Vector3 p : {Vector3(0, 0, 0), Vector3(-3.5f, 2.25f, 0), Vector3(10, -10, 0)})
    {
        const Vector3 back = view.ScreenToWorldPoint(view.WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
        // The combined 2D transform has to agree with the point-by-point conversion.
        const Vector2 mapped = view.WorldToScreen().Apply({p.x, p.y});
        EXPECT_NEAR(mapped.x, view.WorldToScreenPoint(p).x, 1e-3f);
        EXPECT_NEAR(mapped.y, view.WorldToScreenPoint(p).y, 1e-3f);
    }
}

TEST(Material, PropertiesByNameOrIdAndCopiesStandAlone)
{
    const int gradient = Shader::PropertyToID("_Gradient");
    EXPECT_EQ(Shader::PropertyToID("_Gradient"), gradient);
    EXPECT_NE(Shader::PropertyToID("_Distort"), gradient);
    EXPECT_EQ(Shader::PropertyName(gradient), "_Gradient");
    Material shared(Material::DistortShader);
    EXPECT_FLOAT_EQ(shared.GetFloat(gradient), 0);
    // An unset property reads as 0, so HasFloat is the way to tell it from one set to 0.
    EXPECT_FALSE(shared.HasFloat(gradient));
    shared.SetFloat("_Gradient", 0.5f);
    // Copying a material copies its values: the later change to the instance leaves the shared one
    // at 0.5.
    Material instance = shared;
    instance.SetFloat(gradient, 0.9f);
    EXPECT_FLOAT_EQ(shared.GetFloat(gradient), 0.5f);
    EXPECT_FLOAT_EQ(instance.GetFloat("_Gradient"), 0.9f);
}

TEST(SortingLayer, OrdersLayersByTheGamesListAndKeepsIds)
{
    SortingLayer::SetLayers({"Background", "Default", "PuzzleTop"});
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Background"), 0);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 1);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("PuzzleTop"), 2);
    const int top = SortingLayer::NameToID("PuzzleTop");
    EXPECT_EQ(SortingLayer::IDToName(top), "PuzzleTop");
    // An unknown name resolves to the id of Default and not to an error.
    EXPECT_EQ(SortingLayer::NameToID("Nowhere"), SortingLayer::NameToID("Default"));
    // Reordered: ids stay, values follow the new order; Default comes first when not named.
    SortingLayer::SetLayers({"PuzzleTop", "Background"});
    EXPECT_EQ(SortingLayer::NameToID("PuzzleTop"), top);
    EXPECT_EQ(SortingLayer::Layers(), (std::vector<std::string>{"Default", "PuzzleTop", "Background"}));
    // Default was put in front of the two named layers, which moves PuzzleTop from value 2 to 1
    // under the same id.
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(top), 1);
    // The list is shared by the process, so the test does not leave its own names behind.
    SortingLayer::SetLayers({});
}

TEST(LayerMask, NamesRenderLayers)
{
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Tutorial"), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Tutorial"));
    EXPECT_EQ(LayerMask::NameToLayer("Tutorial"), 9);
    // Unknown names add no bit: bits 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Tutorial", "Nothing"}), (1 << 0) | (1 << 9));
    EXPECT_TRUE(LayerMask::Contains(LayerMask::Everything, 31));
    // Layers are bits of a 32-bit mask, so 31 is the last index and 32 is refused.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "x"));
    // Takes the name off again; otherwise the earlier check for -1 would fail when the test is
    // repeated in one process.
    LayerMask::SetLayerName(9, "");
}
