#include "HudTestSupport.h"

#include "app/ScreenshotSupport.h"

#include <cstdlib>
#include <filesystem>

using namespace HudTest;

namespace
{
    struct HudShots : HudFixture
    {
        HudShots() : HudFixture(std::make_unique<Platform::SdlBackend>(ScreenshotTest::Stage::Options())) {}

        Platform::PixelImage frame;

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
        EXPECT_LT(Face(type), 100) << "hidden: the bar's plate shows";
    }
    EXPECT_GT(Brightness(hud.PauseButton->Object(), 0.5f, 0.5f), 200) << "the hint's picture stands where the pause was";
    const auto ring = Colour(Part(BoosterType::Switch, "Ring"), 0.5f, 0.97f);
    EXPECT_GT(ring.r, 200) << "the gold ring of an armed booster";
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 150);
}
