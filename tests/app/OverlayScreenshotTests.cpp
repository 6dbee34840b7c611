#include "ScreenshotSupport.h"

#include "platform/localisation/LocalizationManager.h"
#include "shell/Loading.h"
#include "shell/OverlayViews.h"
#include "shell/PopupViews.h"
#include "shell/Splash.h"

using namespace Platform;
using namespace Korvane::Orlath;
using namespace Korvane::Orlath::UI;
using ScreenshotTest::Stage;

TEST(OverlayScreenshots, TheSplashShowsTheLogoThenTheGameCard)
{
    Stage stage;
    Splash* splash = nullptr;
    stage.Game.GetScenes().Register("Starter", [&](Scene& scene) {
        splash = &OverlayViews::BuildSplash(Ui::CreateCanvas(scene, "SystemUI", 10));
    });
    stage.Game.GetScenes().LoadScene("Starter");

    auto logo = splash->FadeInAsync(Splash::Type::Logo);
    stage.Game.RunUntil([&] { return logo.IsCompleted(); }, 200);
    const PixelImage logoFrame = stage.Take("splash-logo");
    EXPECT_GT(Stage::Brightness(Stage::At(logoFrame, {60, 1860})), 240);

    auto hide = splash->FadeOutAsync(Splash::Type::Logo);
    stage.Game.RunUntil([&] { return hide.IsCompleted(); }, 200);
    splash->FadeInSplashCard();
    stage.Game.RunFrames(60);
    const PixelImage card = stage.Take("splash-card");
    // The night-blue card, the name in white below the logo.
    EXPECT_LT(Stage::Brightness(Stage::At(card, {60, 1860})), 80);
}
