/*
 * Draws the two offer popups at two window sizes and checks that panel and main button have their
 * colours at both. Each pass of a loop builds a new stage, so nothing carries over from one size
 * to the next. After the first picture the tests switch child objects by hand to reach a second
 * look of the same popup. Sample heights are worked out from the middle of the frame, since a
 * narrower window is taller in the 1080-wide layout.
 */
#include "ScreenshotSupport.h"

#include "platform/ui/Graphic.h"
#include "platform/localisation/Localize.h"
#include "shell/OfferPopupViews.h"
#include "shell/PopupGetBoosterFree.h"
#include "shell/PopupMistake.h"

using namespace Platform;
using namespace Korvane::Orlath;
using namespace Korvane::Orlath::UI;
using ScreenshotTest::Stage;

namespace
{
    struct Size
    {
        int Width;
        int Height;
        // Added to the picture's name so that the sizes do not overwrite each other; the first
        // size keeps the plain name.
        const char* Suffix;
    };
    // One window at 9:16 and a taller one at 9:20.
    constexpr Size Sizes[] = {{540, 960, ""}, {405, 900, "-405x900"}};

    SceneObject& Child(Modules::Puzzle::PopupBase& popup, const char* name)
    {
        // Dereferenced at once, so the name must belong to an existing child.
        return *popup.Object().FindChild(name);
    }
}

TEST(OfferScreenshots, MistakeShowsTheErrorAndTheRetryButtonThenTheLoaderWhileItWaits)
{
    for (const Size& size : Sizes)
    {
        SCOPED_TRACE(size.Width);
        Stage stage(size.Width, size.Height);
        Modules::Puzzle::PopupMistake* mistake = nullptr;
        const PixelImage frame = ShootPopup(
            stage, std::string("popup-mistake") + size.Suffix, [&](SceneObject & canvas) -> auto& {
                mistake = &OfferPopupViews::BuildPopupMistake(canvas);
                return *mistake;
            });
        // Scales the frame to a width of 1080. For 405 by 900 the factor is 0.375, which gives a
        // height of 2400 and a middle of 1200; for 540 by 960 it gives 1920 and 960.
        const float height = static_cast<float>(frame.Height()) / (frame.Width() / 1080.0f);
        const float middle = height / 2;
        // The panel is light, the retry button green.
        EXPECT_GT(Stage::Brightness(Stage::At(frame, {140, middle})), 200);
        // 260 below the middle: 700 at the first size and 940 at the second.
        const Color32 retry = Stage::At(frame, {320, middle - 430 + 160 + 10});
        EXPECT_GT(retry.g, retry.r + 60);

        Child(*mistake, "Retry").SetActive(false);
        Child(*mistake, "Loader").SetActive(true);
        stage.Game.RunFrames(10);
        const PixelImage waiting = stage.Take(std::string("popup-mistake-waiting") + size.Suffix);
        // The same point that was green must now be light, which shows that the button has made
        // way for the panel.
        EXPECT_GT(Stage::Brightness(Stage::At(waiting, {320, middle - 430 + 160 + 10})), 200);
    }
}

TEST(OfferScreenshots, TheFreePackShowsItsColouredCountAndTheVideoButtonThenTheRetry)
{
    for (const Size& size : Sizes)
    {
        SCOPED_TRACE(size.Width);
        Stage stage(size.Width, size.Height);
        Modules::Puzzle::PopupGetBoosterFree* free = nullptr;
        // Holds the popup's task for as long as the pictures are taken. Declared after the stage,
        // it is destroyed before it.
        std::optional<Task<Modules::Puzzle::PopupGetBoosterFree::Result>> answer;
        stage.Game.GetScenes().Register("Puzzle", [&](Scene& scene) {
            ScreenshotTest::MakeBoard(scene);
            free = &OfferPopupViews::BuildPopupGetBoosterFree(Ui::CreateCanvas(scene, "Canvas"));
        });
        // Runs the builder registered above, which sets the popup pointer; the request below
        // depends on that.
        stage.Game.GetScenes().LoadScene("Puzzle");
        answer = free->GetBoostersForFree(Profile::BoosterType::Shuffle);
        stage.Game.RunFrames(30);
        const PixelImage frame = stage.Take(std::string("popup-get-booster-free") + size.Suffix);
        const float height = static_cast<float>(frame.Height()) / (frame.Width() / 1080.0f);
        const float middle = height / 2;
        // The panel is light and the video button green.
        EXPECT_GT(Stage::Brightness(Stage::At(frame, {140, middle})), 200);
        const Color32 button = Stage::At(frame, {320, middle - 450 + 150 + 10});
        EXPECT_GT(button.g, button.r + 60);

        Child(*free, "Normal").SetActive(false);
        Child(*free, "RetryState").SetActive(true);
        // The label keeps its term when the states are switched by hand, so the retry text is set
        // here as well.
        Child(*free, "Offer").GetComponentInChildren<Localize>(true)->SetTerm("retry.screen.button.retry");
        stage.Game.RunFrames(2);
        stage.Take(std::string("popup-get-booster-free-retry") + size.Suffix);
    }
}
