/*
 * Draws the puzzle display into frames and checks the pixels at chosen points, so that a part
 * which exists in the scene but is hidden or drawn in the wrong colour still fails. A test sets up
 * a state, runs frames until it has settled, calls Shoot and only then samples. The colour helpers
 * read the last stored frame but take the rectangle from the live scene, so nothing may move
 * between the two. Points are fractions of an element's rectangle, which lets the same check work
 * at different window sizes.
 */
#include "HudTestSupport.h"

#include "app/ScreenshotSupport.h"
#include "screen/QteButton.h"

#include <cstdlib>
#include <filesystem>

using namespace HudTest;

namespace
{
    struct HudShots : HudFixture
    {
        explicit HudShots(int width = 540, int height = 960)
            : HudFixture(std::make_unique<Platform::SdlBackend>(ScreenshotTest::Stage::Options(width, height)))
        {
        }

        Platform::PixelImage frame;

        // The request has to come before RunFrame, because the picture is taken from the frame
        // that runs after it. Each call replaces the stored frame. The file is written only when
        // the environment variable is set; the checks are the same either way.
        void Shoot(const std::string& name)
        {
            presenter->RequestScreenshot();
            engine.RunFrame();
            frame = *presenter->TakeScreenshot();
            if (const char* folder = std::getenv("NUMBERS_SCREENSHOT_DIR"))
                Platform::PngFile::Write(frame, std::filesystem::path(folder) / (name + ".png"));
        }

        // The frame's brightness at a point of an element, in fractions of its rectangle.
        int Brightness(Platform::SceneObject& element, float fx, float fy)
        {
            // The fractions run from the rectangle's own corner: with x 100 and width 50, an fx of
            // 0.5 samples at 125.
            const Platform::Rect r = Platform::RectTransform::Of(element).ScreenRect();
            return ScreenshotTest::Stage::Brightness(
                ScreenshotTest::Stage::At(frame, {r.x + r.width * fx, r.y + r.height * fy}));
        }

        Platform::Color32 Colour(Platform::SceneObject& element, float fx = 0.5f, float fy = 0.5f)
        {
            const Platform::Rect r = Platform::RectTransform::Of(element).ScreenRect();
            return ScreenshotTest::Stage::At(frame, {r.x + r.width * fx, r.y + r.height * fy});
        }

        // A point of the button's white face beside its picture.
        int Face(BoosterType type) { return Brightness(Part(type, "Face"), 0.16f, 0.55f); }
    };
}

TEST_F(HudShots, TheBarShowsRoundBoosterButtonsWithTheirCountsOrAPlus)
{
    // Bomb gets none, so its badge has to show the plus while Shuffle's shows a number. Undo does
    // have one, so its faded face comes from there being no move to take back and not from an
    // empty count.
    StartWith({{BoosterType::Shuffle, 3}, {BoosterType::Switch, 2}, {BoosterType::Bomb, 0}, {BoosterType::Undo, 1}});
    engine.RunFrames(70);
    Shoot("hud-bar");
    for (BoosterType type : {BoosterType::Shuffle, BoosterType::Switch, BoosterType::Bomb})
    {
        SCOPED_TRACE(Korvane::Utilities::EnumExtensions::ToString(type));
        EXPECT_GT(Face(type), 200) << "a white button";
    }
    EXPECT_LT(Face(BoosterType::Undo), 150) << "nothing to undo yet: faded";
    // Beside the number and the plus.
    const auto red = Colour(Part(BoosterType::Shuffle, "BadgeCount"), 0.15f, 0.5f);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 150);
    // Two channels are compared because a white pixel would be high in both.
    const auto green = Colour(Part(BoosterType::Bomb, "BadgePlus"), 0.15f, 0.5f);
    EXPECT_GT(green.g, 150);
    EXPECT_LT(green.r, 100);
    EXPECT_LT(Brightness(hud.PauseButton->Object(), 0.2f, 0.6f), 150) << "the pause button's dark face";
}

TEST_F(HudShots, AnArmedSwitchLeavesOnlyItselfAndItsHint)
{
    StartWith({{BoosterType::Shuffle, 3}, {BoosterType::Switch, 2}, {BoosterType::Bomb, 1}, {BoosterType::Undo, 1}});
    engine.RunFrames(70);
    Click(BoosterType::Switch);
    engine.RunFrames(20);
    Shoot("hud-switch-armed");
    EXPECT_GT(Face(BoosterType::Switch), 200);
    for (BoosterType type : {BoosterType::Shuffle, BoosterType::Bomb, BoosterType::Undo})
    {
        SCOPED_TRACE(Korvane::Utilities::EnumExtensions::ToString(type));
        // The bound is lower than the 150 that a faded button has to meet.
        EXPECT_LT(Face(type), 100) << "hidden: the bar's plate shows";
    }
    // The pause button's rectangle serves here only as the place to look. The same button has to
    // be dark in the bar test, so a bright centre means that something else is drawn there.
    EXPECT_GT(Brightness(hud.PauseButton->Object(), 0.5f, 0.5f), 200)
        << "the hint's picture stands where the pause was";
    const auto ring = Colour(Part(BoosterType::Switch, "Ring"), 0.5f, 0.97f);
    EXPECT_GT(ring.r, 200) << "the gold ring of an armed booster";
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 150);
}

namespace
{
    // Makes the fixture a type that a plain TEST can create as a local, with a window size of its
    // own. GoogleTest leaves TestBody pure virtual, so it needs an empty body here.
    struct HudShotRun : HudShots
    {
        using HudShots::HudShots;
        void TestBody() override {}
    };
}

TEST(QteShots, AnOfferHalfwayThroughItsCountdownShowsHalfItsRingOverTheBoardAtEitherScreenShape)
{
    struct Window
    {
        int Width, Height;
    };
    // The shapes are 9:16 and 9:20. Each gets its own fixture, since the window size is fixed when
    // the backend is made.
    for (const Window window : {Window{540, 960}, Window{405, 900}})
    {
        const std::string size = std::to_string(window.Width) + "x" + std::to_string(window.Height);
        SCOPED_TRACE(size);
        HudShotRun f(window.Width, window.Height);
        // Both times are set before StartWith, so they already hold when the scene is built.
        f.gameConfig.Marketing().QteTimeout = 1;
        f.gameConfig.Marketing().QteShowTimeSeconds = 4;
        f.StartWith({});
        Platform::SceneObject& offer = f.hud.Qte->Object();
        ASSERT_TRUE(f.engine.RunUntil([&] { return offer.ActiveSelf(); }, 64 * 2));
        // Shoot runs one more frame, which makes 128 after the offer appears. At 64 frames a
        // second the 4 seconds of show time are 256 frames, so the ring must be half full; the
        // tolerance of 0.01 is about two and a half frames.
        f.engine.RunFrames(127);
        f.Shoot("qte-offer-" + size);
        Platform::SceneObject& ring = *offer.FindChild("Progress");
        EXPECT_NEAR(ring.GetComponent<Platform::Image>()->FillAmount(), 0.5f, 0.01f);
        // The ring runs at 0.45 of its rectangle from the centre; its right half is left.
        const auto left = f.Colour(ring, 0.05f, 0.5f);
        const auto right = f.Colour(ring, 0.95f, 0.5f);
        EXPECT_GT(right.r, 220) << "gold";
        EXPECT_GT(right.g, 160);
        EXPECT_LT(left.r, 150) << "drained";
        EXPECT_GT(f.Brightness(offer, 0.5f, 0.85f), 200) << "the white face";
        const auto board = f.objects.Camera->GetCamera()->PixelRect();
        const Platform::Rect at = Platform::RectTransform::Of(offer).ScreenRect();
        EXPECT_GT(at.y, board.y) << "over the board";
    }
}
