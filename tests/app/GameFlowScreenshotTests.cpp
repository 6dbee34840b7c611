/*
 * Draws the popups of the game flow one at a time and checks a few pixels of each frame for
 * brightness or a leading colour, so small changes of text or layout do not fail the tests. Each
 * test gives ShootPopup a function that builds one popup on a canvas and gets the finished frame
 * back. The result test then rearranges the same popup by hand for a second picture. Sample points
 * count y upwards, with 960 as the middle of the height.
 */
#include "ScreenshotSupport.h"

#include "shell/GameFlowPopupViews.h"
#include "shell/PopupConsent.h"
#include "shell/PopupPause.h"
#include "shell/PopupResult.h"
#include "shell/PopupSettings.h"

using namespace Platform;
using namespace Korvane::Orlath;
using namespace Korvane::Orlath::UI;
using ScreenshotTest::Stage;

TEST(GameFlowScreenshots, PauseShowsItsThreeChoicesOnALightPanel)
{
    Stage stage;
    const PixelImage frame = ShootPopup(
        stage, "popup-pause",
        [](SceneObject & canvas) -> auto& { return GameFlowPopupViews::BuildPopupPause(canvas); });
    // The first point lies below the panel on the darkened backdrop, the second near the panel's
    // left edge.
    EXPECT_LT(Stage::Brightness(Stage::At(frame, {540, 180})), 60);
    EXPECT_GT(Stage::Brightness(Stage::At(frame, {140, 960})), 230);
    const Color32 resume = Stage::At(frame, {250, 960 + 140});
    // Green has to lead red by more than 60: with red at 100, a green of 161 passes and 160 does
    // not.
    EXPECT_GT(resume.g, resume.r + 60);
}

TEST(GameFlowScreenshots, ConsentShowsItsTextAndAcceptButton)
{
    Stage stage;
    const PixelImage frame = ShootPopup(
        stage, "popup-consent",
        [](SceneObject & canvas) -> auto& { return GameFlowPopupViews::BuildPopupConsent(canvas); });
    EXPECT_GT(Stage::Brightness(Stage::At(frame, {140, 960})), 230);
}

TEST(GameFlowScreenshots, ResultShowsTheScoreWithTheRestartOrTheReviveCountdown)
{
    Stage stage;
    // Filled in by the builder below and used again after the first picture, while the stage still
    // holds the popup.
    Modules::Puzzle::PopupResult* result = nullptr;
    // Without an ad the popup offers the restart at once.
    const PixelImage plain = ShootPopup(
        stage, "popup-result", [&](SceneObject & canvas) -> auto& {
            result = &GameFlowPopupViews::BuildPopupResult(canvas);
            return *result;
        });
    const Color32 restart = Stage::At(plain, {300, 960 - 210});
    EXPECT_GT(restart.b, restart.r + 60);

    // The look while an ad is on offer: the record, the score and the countdown a third run.
    SceneObject& popup = result->Object();
    // The children are switched directly, so this look needs no ad to be on offer.
    popup.FindChild("Restart")->SetActive(false);
    popup.FindChild("Revive")->SetActive(true);
    popup.FindChild("Record")->SetActive(true);
    popup.FindChild("Result")->SetActive(false);
    // The escaped bytes are a thin space in UTF-8. The literal is split there because a hex escape
    // takes in every hex digit after it and would swallow the 640.
    popup.FindChild("Score")->GetComponent<Text>()->SetText("128\xE2\x80\x89"
                                                            "640");
    popup.FindChild("Countdown")->GetComponent<Image>()->SetFillAmount(0.35f);
    // Lets the changed children and text reach the screen before the picture is taken.
    stage.Game.RunFrames(2);
    const PixelImage revive = stage.Take("popup-result-revive");
    const Color32 button = Stage::At(revive, {300, 960 - 145});
    EXPECT_GT(button.g, button.r + 60);
}

TEST(GameFlowScreenshots, SettingsShowsItsSwitchesAndButtons)
{
    Stage stage;
    const PixelImage frame = ShootPopup(
        stage, "popup-settings", [&](SceneObject & canvas) -> auto& {
            return GameFlowPopupViews::BuildPopupSettings(canvas);
        });
    EXPECT_GT(Stage::Brightness(Stage::At(frame, {140, 960})), 200);
}
