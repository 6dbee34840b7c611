/*
 * Checks the layers drawn over the game: the splash with its two stages, and a popup above a
 * board. Each test registers a builder for a scene, and loading the scene runs it and hands back a
 * pointer to what was built. The splash is driven through its fades one after the other, while the
 * popup is judged by comparing the same point before and after it shows.
 */
#include "ScreenshotSupport.h"

#include "platform/localisation/LocalizationManager.h"
#include "shell/Loading.h"
#include "shell/OverlayViews.h"
#include "shell/PopupBaseGeneric.h"
#include "shell/PopupViews.h"
#include "shell/Splash.h"

using namespace Platform;
using namespace Korvane::Orlath;
using namespace Korvane::Orlath::UI;
using ScreenshotTest::Stage;

namespace
{
    // Adds nothing to its base, so the test sees the shared popup behaviour alone.
    class SamplePopup : public Modules::Puzzle::PopupBaseGeneric<Modules::Puzzle::NoAnswer>
    {
    };
}

TEST(OverlayScreenshots, TheSplashShowsTheLogoThenTheGameCard)
{
    Stage stage;
    Splash* splash = nullptr;
    stage.Game.GetScenes().Register(
        "Starter", [&](Scene& scene) { splash = &OverlayViews::BuildSplash(Ui::CreateCanvas(scene, "SystemUI", 10)); });
    stage.Game.GetScenes().LoadScene("Starter");

    auto logo = splash->FadeInAsync(Splash::Type::Logo);
    // Frames have to run for the fade to advance. The wait ends when its task completes, or after
    // 200 frames.
    stage.Game.RunUntil([&] { return logo.IsCompleted(); }, 200);
    const PixelImage logoFrame = stage.Take("splash-logo");
    // A corner well away from the logo, so the white ground is measured.
    EXPECT_GT(Stage::Brightness(Stage::At(logoFrame, {60, 1860})), 240);

    auto hide = splash->FadeOutAsync(Splash::Type::Logo);
    // The logo is faded out before the card comes in, so the next picture shows the card without
    // it.
    stage.Game.RunUntil([&] { return hide.IsCompleted(); }, 200);
    splash->FadeInSplashCard();
    // The card's fade is given a fixed 60 frames, as no task is waited for here.
    stage.Game.RunFrames(60);
    const PixelImage card = stage.Take("splash-card");
    // The night-blue card, the name in white below the logo.
    EXPECT_LT(Stage::Brightness(Stage::At(card, {60, 1860})), 80);
}

TEST(OverlayScreenshots, APopupDimsTheBoardUnderARoundedPanel)
{
    Stage stage;
    Modules::Puzzle::PopupBase* popup = nullptr;
    stage.Game.GetScenes().Register("Puzzle", [&](Scene& scene) {
        ScreenshotTest::MakeBoard(scene);
        SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
        auto frame =
            PopupViews::MakeFrame(canvas, "SamplePopup", {PopupViews::PanelWidth, 900}, "pause.screen.title", true);
        // Offsets count from the panel's centre, upwards positive, so the two buttons stand 200
        // apart around it.
        PopupViews::MakeButton(*frame.Panel, "Resume", RectLayout::At({0.5f, 0.5f}, {0, 90}, PopupViews::ButtonSize),
                               "pause.screen.button.resume", Palette::Green, "IconPlay");
        PopupViews::MakeButton(*frame.Panel, "Home", RectLayout::At({0.5f, 0.5f}, {0, -110}, PopupViews::ButtonSize),
                               "pause.screen.button.home", Palette::Blue, "IconHome");
        popup = &PopupViews::AddPopup<SamplePopup>(frame, true);
    });
    stage.Game.GetScenes().LoadScene("Puzzle");
    stage.Game.RunFrame();
    // Taken before the popup shows, as the reference for the dimming check.
    const PixelImage board = stage.Take("board");
    popup->Show();
    stage.Game.RunFrames(30);
    const PixelImage shown = stage.Take("popup-over-board");

    // A cell at the bottom edge is dimmed by the backdrop.
    const Vector2 cell{540, 300};
    // The backdrop must take away more than half: a cell of brightness 180 has to fall below 90.
    EXPECT_LT(Stage::Brightness(Stage::At(shown, cell)), Stage::Brightness(Stage::At(board, cell)) / 2);
    // The panel is light, with the green button on it.
    EXPECT_GT(Stage::Brightness(Stage::At(shown, {540 - 400, 960})), 230);
    // The 90 is the button's offset from above, so the point moves with it if the layout changes.
    const Color32 resume = Stage::At(shown, {540 - 250, 960 + 90});
    EXPECT_GT(resume.g, resume.r + 60);
    // Looks the title up apart from the picture, since the pixel checks cannot tell a translated
    // text from a bare term.
    EXPECT_EQ(LocalizationManager::GetTranslation("pause.screen.title"), "Paused");
}
