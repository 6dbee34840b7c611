/*
 * Tests the splash cards and the loading curtain by starting a fade and stepping the engine until
 * its task ends. Overlays sets up a Splash with two hidden groups, and Curtain sets up a Loading
 * with a background and two looks. The tests read alpha, active state and raycast blocking between
 * frames, so they pin down what is visible at each point and not just the end result.
 */
#include "ShellTestSupport.h"

#include "platform/ui/Canvas.h"
#include "shell/Loading.h"
#include "shell/Splash.h"
#include "utilities/Exceptions.h"

using namespace Platform;
using namespace Korvane::Orlath::UI;
using ShellTest::EngineFixture;
using ShellTest::Frame;

namespace
{
    struct Overlays : EngineFixture
    {
        SceneObject& system = scene.CreateObject("SystemUI");
        CanvasGroup& logo = MakeGroup("Logo");
        CanvasGroup& card = MakeGroup("Splash");
        // Members are initialised in the order they are declared, and MakeSplash hands over the
        // addresses of logo and card. Both groups must therefore stay declared above splash.
        Splash& splash = MakeSplash();

        CanvasGroup& MakeGroup(const char* name)
        {
            auto& group = system.CreateChild(name, false).AddComponent<CanvasGroup>();
            group.SetAlpha(0);
            return group;
        }

        Splash& MakeSplash()
        {
            auto& s = system.AddComponent<Splash>();
            s.SetCards(&card, &logo);
            return s;
        }

        // Seconds of game time until the task completes.
        double SecondsUntil(const Task<>& task, int limit = 1000)
        {
            // Measured on the engine's clock, so the result does not depend on how fast the test
            // runs. The frame limit ends the loop for a task that never completes.
            const double start = engine.GetClock().Time();
            for (int frame = 0; frame < limit && !task.IsCompleted(); ++frame)
                engine.RunFrame();
            return engine.GetClock().Time() - start;
        }
    };
}

TEST_F(Overlays, ShowingTheLogoFadesInThenOutAndLeavesItHidden)
{
    std::vector<float> alphas;
    auto show = splash.Show(Splash::Type::Logo);
    EXPECT_TRUE(logo.Object().ActiveSelf());
    EXPECT_EQ(logo.Alpha(), 0);
    double seconds = 0;
    while (!show.IsCompleted() && seconds < 5)
    {
        engine.RunFrame();
        seconds += Frame;
        alphas.push_back(logo.Alpha());
    }
    // Show is one fade in followed by one fade out, hence twice the fade time. Two frames of
    // tolerance cover the steps at which the fades start and end.
    EXPECT_NEAR(seconds, 2 * Splash::DefaultFadeTime, 2 * Frame);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FALSE(logo.Object().ActiveSelf());
    EXPECT_EQ(logo.Alpha(), 0);
    EXPECT_FALSE(card.Object().ActiveSelf());
    // Up to fully shown, then back down.
    const auto peak = std::max_element(alphas.begin(), alphas.end());
    // max_element gives the first frame at full alpha. Up to there the values may not fall, and
    // from there on they may not rise, though several frames at 1 are allowed.
    EXPECT_EQ(*peak, 1);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), peak));
    EXPECT_TRUE(std::is_sorted(peak, alphas.end(), std::greater<>()));
}

TEST_F(Overlays, TheSplashCardStaysUntilItsFadeOut)
{
    splash.FadeInSplashCard();
    // A hundred frames without a fade out must leave the card as it is: nothing but FadeOutAsync
    // takes it away here.
    engine.RunFrames(100);
    EXPECT_TRUE(card.Object().ActiveSelf());
    EXPECT_EQ(card.Alpha(), 1);
    auto fade = splash.FadeOutAsync(Splash::Type::Splash);
    EXPECT_NEAR(SecondsUntil(fade), Splash::DefaultFadeTime, 2 * Frame);
    EXPECT_FALSE(card.Object().ActiveSelf());
    EXPECT_EQ(card.Alpha(), 0);
    EXPECT_EQ(splash.MinTimeMs(), 2000);
}

TEST_F(Overlays, AFadeTimeOfZeroSetsTheFinalAlphaAtOnce)
{
    splash.SetFadeTime(0);
    auto fade = splash.FadeInAsync(Splash::Type::Logo);
    // No frame has run since the call, so a zero fade time has to finish inside FadeInAsync
    // itself.
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_EQ(logo.Alpha(), 1);
}

TEST_F(Overlays, AnUnknownSplashTypeFailsTheFade)
{
    // The value 7 matches no card. The error does not leave the call but is stored in the task,
    // and Result throws it again below.
    auto fade = splash.FadeInAsync(static_cast<Splash::Type>(7));
    ASSERT_TRUE(fade.IsFaulted());
    try
    {
        fade.Result();
        FAIL();
    }
    catch (const Korvane::Utilities::ArgumentOutOfRangeException& error)
    {
        EXPECT_EQ(error.ParamName(), "type");
        EXPECT_NE(std::string(error.what()).find("Actual value was 7."), std::string::npos);
    }
    // Both groups started out inactive, so this shows that the failed fade switched neither of
    // them on.
    EXPECT_FALSE(logo.Object().ActiveSelf());
    EXPECT_FALSE(card.Object().ActiveSelf());
}

namespace
{
    struct Curtain : EngineFixture
    {
        SceneObject& root = scene.CreateObject("Loading");
        CanvasGroup& background = root.CreateChild("Background", false).AddComponent<CanvasGroup>();
        SceneObject& white = background.Object().CreateChild("White", false);
        SceneObject& picture = background.Object().CreateChild("Picture", false);
        // MakeLoading passes on the addresses of background, white and picture, so loading has to
        // be declared after them.
        Loading& loading = MakeLoading();

        Loading& MakeLoading()
        {
            auto& l = root.AddComponent<Loading>();
            l.SetBackground(&background);
            l.SetLooks(&white, &picture);
            return l;
        }
    };
}

TEST_F(Curtain, ForcedInShowsTheLookAtOnceAndBlocksTouch)
{
    // Blocking is switched off first, so that the check below can hold only if ForceFadeIn turned
    // it on.
    background.SetBlocksRaycasts(false);
    loading.ForceFadeIn(Loading::Type::White);
    EXPECT_TRUE(background.Object().ActiveSelf());
    EXPECT_TRUE(background.BlocksRaycasts());
    EXPECT_EQ(background.Alpha(), 1);
    EXPECT_TRUE(white.ActiveSelf());
    EXPECT_FALSE(picture.ActiveSelf());
}

TEST_F(Curtain, FadesInWithoutResettingFirstAndOutEndingUnblockedAndInactive)
{
    // A start value other than 0 or 1 makes it visible that the fade begins at 0 and does not go
    // on from the alpha it finds.
    background.SetAlpha(0.7f);
    auto in = loading.FadeInAsync(Loading::Type::Sprite);
    // The first step of the fade sets the alpha to its start.
    EXPECT_EQ(background.Alpha(), 0);
    EXPECT_TRUE(background.BlocksRaycasts());
    EXPECT_TRUE(picture.ActiveSelf());
    EXPECT_FALSE(white.ActiveSelf());
    int frames = 0;
    while (!in.IsCompleted() && frames < 100)
    {
        engine.RunFrame();
        ++frames;
    }
    EXPECT_NEAR(frames * Frame, Loading::DefaultFadeTime, 2 * Frame);
    EXPECT_EQ(background.Alpha(), 1);

    auto out = loading.FadeOutAsync();
    bool sawCompletionWhileShown = false;
    bool blockedAtCompletion = false;
    struct Observer
    {
        // A static function is used because a coroutine keeps copies of its parameters, while the
        // captures of a lambda would be gone with the lambda. The references point to locals of
        // the test, which outlive the wait.
        static Task<> Watch(Task<> task, CanvasGroup& group, bool& shown, bool& blocked)
        {
            co_await task;
            shown = group.Object().ActiveSelf();
            blocked = group.BlocksRaycasts();
        }
    };
    // The watcher has to be attached before any frame runs, so that it resumes at the moment of
    // completion. Both flags start as false, so a watcher that never ran would fail the checks.
    auto watch = Observer::Watch(out, background, sawCompletionWhileShown, blockedAtCompletion);
    engine.RunUntil([&] { return out.IsCompleted(); }, 100);
    // The awaiter runs first; in the same frame the curtain then stops blocking and goes.
    EXPECT_TRUE(sawCompletionWhileShown);
    EXPECT_TRUE(blockedAtCompletion);
    EXPECT_FALSE(background.Object().ActiveSelf());
    EXPECT_FALSE(background.BlocksRaycasts());
    EXPECT_EQ(background.Alpha(), 0);
}

TEST_F(Curtain, AnUnknownLookShowsAnEmptyCurtainThatStillBlocks)
{
    // The value 5 matches neither look, so both stay off, yet the background is still shown and
    // takes the touches.
    auto in = loading.FadeInAsync(static_cast<Loading::Type>(5));
    EXPECT_FALSE(white.ActiveSelf());
    EXPECT_FALSE(picture.ActiveSelf());
    EXPECT_TRUE(background.Object().ActiveSelf());
    EXPECT_TRUE(background.BlocksRaycasts());
}

TEST_F(Curtain, AFadeEndsWhenTheCurtainGoes)
{
    auto in = loading.FadeInAsync(Loading::Type::White);
    engine.RunFrames(3);
    // Destroying the root takes the Loading component and its background with it in mid-fade. The
    // task must then end as cancelled within a frame, so that its awaiter is not left waiting.
    SceneObject::Destroy(root);
    engine.RunFrame();
    EXPECT_TRUE(in.IsCanceled());
}
