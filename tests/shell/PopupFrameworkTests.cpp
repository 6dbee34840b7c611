/*
 * Tests the common behaviour of popups: showing and waiting for an answer, hiding with its
 * animation, click feedback, the back key, and the helpers that search for popups. AskPopup is the
 * popup under test, with one button that answers Yes and a close button that leaves the answer
 * alone. The usual path is ShowAndWait, some frames for the opening, a click, then frames until
 * the hide has ended and the answer task completes. Popups provides the engine and one such popup;
 * tests that need services or another platform build their own world.
 */
#include "PopupTestSupport.h"

#include "platform/log/Log.h"
#include "ServicesRoot.h"

#include <functional>
#include "shell/PopupConstants.h"
#include "shell/PopupHelper.h"
#include "utilities/Exceptions.h"

using namespace Platform;
using namespace Korvane::Orlath;
using namespace Korvane::Orlath::Modules::Puzzle;
using namespace ShellTest;

namespace
{
    // Cancel is zero and so the value of a default-made Answer. The tests rely on this when a
    // popup closes without a call to SetResult.
    enum class Answer : std::int32_t
    {
        Cancel = 0,
        Yes = 1,
    };

    // A popup whose own button answers Yes and hides; it records its own close handler.
    class AskPopup : public PopupBaseGeneric<Answer>
    {
    public:
        using PopupBase::Hide;

        Button* Ok = nullptr;
        int CloseHandlerCalls = 0;
        // Called first thing by the popup's own handler of Ok.
        std::function<void()> OnOwnHandler;

    protected:
        void Awake() override
        {
            // The base class goes first, so listeners it adds to the buttons run before the one
            // added here. Ok must be set before Awake runs, since a null Ok gets no listener.
            PopupBaseGeneric::Awake();
            if (Ok != nullptr)
                Ok->onClick().AddListener([this] {
                    if (OnOwnHandler)
                        OnOwnHandler();
                    // The answer is set before the hide, because the end of the hide hands out
                    // whatever answer is pending at that time. The listener cannot await, so the
                    // task is let go with Forget.
                    SetResult(Answer::Yes);
                    Hide(CancellationToken::None()).Forget();
                });
        }

        void OnCloseBtnClickHandler() override
        {
            // Counts the call and passes it on, so the close button still closes the popup while a
            // test can tell this path from the back key.
            ++CloseHandlerCalls;
            PopupBaseGeneric::OnCloseBtnClickHandler();
        }
    };

    struct Popups : EngineFixture
    {
        SceneObject& canvas = scene.CreateObject("Canvas");
        AskPopup& popup = MakePopup();

        AskPopup& MakePopup()
        {
            canvas.AddComponent<Canvas>();
            auto& p = PlacePopup<AskPopup>(canvas, "Ask");
            // Buttons is created inactive, which also makes Ok inactive in the hierarchy. The
            // tests invoke its click event directly, so this does not keep the handlers from
            // running.
            p.Ok = &p.Object().CreateChild("Buttons", false).CreateChild("Ok").AddComponent<Button>();
            return p;
        }

        // Frames until the task completes, or -1.
        template <class T>
        int FramesUntilDone(const Task<T>& task, int limit = 600)
        {
            // The task is checked before each frame, so 0 means it was complete already, and a
            // task that ends during the third frame gives 3.
            for (int frame = 0; frame <= limit; ++frame)
            {
                if (task.IsCompleted())
                    return frame;
                engine.RunFrame();
            }
            return -1;
        }
    };
}

TEST_F(Popups, ShowAndWaitTwiceShowsOnceAndGivesBothTheAnswer)
{
    auto first = popup.ShowAndWait();
    EXPECT_TRUE(popup.IsShown());
    // Switching the object off by hand makes IsShown false while the answer is still pending. A
    // second call that showed the popup again would turn it true.
    popup.Object().SetActive(false);
    auto second = popup.ShowAndWait();
    // The second call neither shows again nor starts another answer.
    EXPECT_FALSE(popup.IsShown());

    // The popup has to be active again for the click to be followed by a normal hide.
    popup.Object().SetActive(true);
    engine.RunFrames(20);
    popup.Ok->onClick().Invoke();
    EXPECT_GE(FramesUntilDone(second), 0);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result(), Answer::Yes);
    EXPECT_EQ(second.Result(), Answer::Yes);
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(Popups, TheAnswerStartsAtTheDefaultOnEveryShowSoClosingAnswersIt)
{
    auto yes = popup.ShowAndWait();
    engine.RunFrames(20);
    popup.Ok->onClick().Invoke();
    FramesUntilDone(yes);
    ASSERT_EQ(yes.Result(), Answer::Yes);

    // The previous show ended with Yes. The close button sets no answer, so getting Cancel here
    // proves that the new show did not keep the old one.
    auto closed = popup.ShowAndWait();
    engine.RunFrames(20);
    popup.CloseButton()->onClick().Invoke();
    EXPECT_GT(FramesUntilDone(closed), 0);
    EXPECT_EQ(closed.Result(), Answer::Cancel);
    EXPECT_EQ(popup.CloseHandlerCalls, 1);
}

TEST_F(Popups, HidingAnInactivePopupCompletesAtOnceWithThePendingAnswer)
{
    auto answer = popup.ShowAndWait();
    popup.Object().SetActive(false);
    auto hide = popup.Hide(CancellationToken::None());
    // An inactive object plays no close animation, so there is nothing to wait for and both tasks
    // are complete before any frame runs.
    EXPECT_TRUE(hide.IsCompleted());
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result(), Answer::Cancel);
}

TEST_F(Popups, APlainShowCompletesNothingAndStillRaisesOnClosed)
{
    int closed = 0;
    auto subscription = popup.OnClosed.Subscribe([&] { ++closed; });
    popup.Show();
    // No ShowAndWait came before, so no answer task is pending. The hide must cope with that and
    // still raise OnClosed exactly once.
    auto hide = popup.Hide(CancellationToken::None());
    FramesUntilDone(hide);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(Popups, HideWaitsForTheHiddenStateAndACancelCutsItShort)
{
    popup.Show();
    engine.RunFrames(20);
    auto hide = popup.Hide(CancellationToken::None());
    // The trigger is taken at the end of the first frame, 16 frames of 1/64 s play the
    // 0.25 s, and the next frame sees the hidden state.
    EXPECT_EQ(FramesUntilDone(hide), 18);
    EXPECT_FALSE(popup.IsShown());

    popup.Show();
    engine.RunFrames(20);
    CancellationTokenSource cancel;
    auto cut = popup.Hide(cancel.Token());
    engine.RunFrames(3);
    EXPECT_FALSE(cut.IsCompleted());
    EXPECT_TRUE(popup.IsShown());
    cancel.Cancel();
    // The cancel is not passed on as a cancelled task: Hide finishes successfully and takes the
    // popup away at once, with no further frame needed.
    EXPECT_TRUE(cut.IsCompletedSuccessfully());
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(Popups, HideNeverWaitsForeverForTheHiddenState)
{
    // A close animation that never ends in the hidden state.
    auto& stuck = PlacePopup<AskPopup>(canvas, "Stuck", true, PopupController(1000));
    stuck.Show();
    engine.RunFrames(2);
    // The capture has to exist before the hide starts, since the error is logged while the frames
    // below run.
    LogCapture log;
    auto hide = stuck.Hide(CancellationToken::None());
    // At 1/64 s a frame, 1000 frames are about 15.6 s, so the limit must stay above the hide
    // timeout. If it were reached, the result of -1 would fail the next check.
    const int frames = FramesUntilDone(hide, 1000);
    EXPECT_NEAR(frames * Frame, PopupBase::HideTimeoutSeconds, 2 * Frame);
    EXPECT_FALSE(stuck.IsShown());
    EXPECT_TRUE(log.Contains(LogType::Error, "did not reach \"Popup_Hidden\""));

    // Switched off meanwhile: nothing animates it any more, the hide ends.
    stuck.Show();
    auto second = stuck.Hide(CancellationToken::None());
    engine.RunFrame();
    canvas.SetActive(false);
    // The task is not yet complete when the canvas goes off. The next frame notices that the popup
    // is no longer active, which gives 1 and not the full timeout.
    EXPECT_EQ(FramesUntilDone(second, 2), 1);
}

TEST_F(Popups, WaitsEndWhenThePopupIsDestroyed)
{
    auto answer = popup.ShowAndWait();
    engine.RunFrames(20);
    popup.Ok->onClick().Invoke();
    auto hide = popup.Hide(CancellationToken::None());
    SceneObject::Destroy(popup.Object());
    engine.RunFrame();
    // The two tasks end differently. The click had already set Yes, so whoever waits for the
    // answer still gets it, while the task of the hide is cancelled.
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result(), Answer::Yes);
    // Whatever awaited the hide does not run on into the destroyed popup.
    EXPECT_TRUE(hide.IsCanceled());
}

TEST(PopupFeedback, EveryButtonClicksAndTapsBeforeThePopupsOwnHandler)
{
    Services on;
    auto& popup = PlacePopup<AskPopup>(on.canvas, "Ask");
    // An inactive button gets the feedback too.
    popup.Ok = &popup.Object().CreateChild("Buttons", false).CreateChild("Ok").AddComponent<Button>();
    // The services are handed over before the first Show.
    // APopupWithoutServicesOrCloseButtonStaysQuiet leaves this call out.
    popup.Construct(&on.audio, &on.vibration);
    std::vector<std::string> seen;
    popup.OnOwnHandler = [&] {
        // The counts are taken inside the popup's own handler, so a 1 for each means that the
        // sound and the haptic had already been triggered by then.
        seen.push_back("sounds " + std::to_string(on.SoundsPlaying()) + ", haptics " +
                       std::to_string(on.haptics.Played().size()));
    };
    popup.Show();
    popup.Ok->onClick().Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"sounds 1, haptics 1"}));
    EXPECT_EQ(on.haptics.Played(), (std::vector<int>{4}));

    popup.CloseButton()->onClick().Invoke();
    // No frame has run between the two clicks, so the first sound is still playing and the second
    // one brings the count to 2.
    EXPECT_EQ(on.SoundsPlaying(), 2);
}

TEST_F(Popups, APopupWithoutServicesOrCloseButtonStaysQuiet)
{
    auto& bare = PlacePopup<AskPopup>(canvas, "Bare");
    // Removed before the first Show, so the popup has to come up without a close button and
    // without any services.
    bare.SetCloseButton(nullptr);
    bare.Ok = &bare.Object().CreateChild("Ok").AddComponent<Button>();
    bare.Show();
    bare.Ok->onClick().Invoke();
    EXPECT_EQ(bare.CloseHandlerCalls, 0);
}

TEST_F(Popups, TheBackKeyClosesOnlyWhenAllowedAndSkipsTheCloseHandler)
{
    struct Case
    {
        bool Allowed;
        AppPlatform Platform;
        bool Closes;
    };
    // The back key closes the popup in just one of these combinations: it is allowed and the
    // platform is Android. Each of the other rows changes one of the two.
    const Case cases[] = {
        {true, AppPlatform::Android, true},
        {false, AppPlatform::Android, false},
        {true, AppPlatform::IPhone, false},
        {true, AppPlatform::Editor, false},
    };
    for (const auto& c : cases)
    {
        // The platform is given to the engine when it is made, so each case gets a fresh engine
        // with its own canvas and popup.
        CaseEngine run(c.Platform);
        Engine& local = run.Engine;
        auto& p = PlacePopup<AskPopup>(run.Canvas, "Back", c.Allowed);
        auto answer = p.ShowAndWait();
        local.RunFrames(20);
        local.GetInput().BackKey();
        // A normal hide takes 18 frames, so 30 are enough for the popup to be gone in the case
        // that closes.
        local.RunFrames(30);
        EXPECT_EQ(answer.IsCompleted(), c.Closes) << static_cast<int>(c.Platform) << " " << c.Allowed;
        EXPECT_EQ(p.IsShown(), !c.Closes);
        EXPECT_EQ(p.CloseHandlerCalls, 0);
        if (c.Closes)
        {
            EXPECT_EQ(answer.Result(), Answer::Cancel);
        }
    }
}

TEST_F(Popups, HasAnyPopupInContainerCountsOnlyOpenPopups)
{
    auto& container = scene.CreateObject("Container");
    auto& group = container.CreateChild("Group");
    auto& first = PlacePopup<AskPopup>(group, "First");
    auto& second = PlacePopup<AskPopup>(container, "Second");
    auto& selfPopup = PlacePopup<AskPopup>(scene.CreateObject("Other"), "Self");

    struct Case
    {
        const char* Name;
        bool FirstOpen;
        bool SecondOpen;
        bool GroupActive;
        bool Expected;
    };
    // The last row opens First below a switched-off group. The popup's own flag is set, but it is
    // not active in the hierarchy, so it does not count as open.
    const Case cases[] = {
        {"all closed", false, false, true, false},
        {"one open deep", true, false, true, true},
        {"one open near", false, true, true, true},
        {"open below an inactive object", true, false, false, false},
    };
    for (const auto& c : cases)
    {
        first.Object().SetActive(c.FirstOpen);
        second.Object().SetActive(c.SecondOpen);
        group.SetActive(c.GroupActive);
        EXPECT_EQ(PopupHelper::HasAnyPopupInContainer(&container), c.Expected) << c.Name;
        int ran = 0;
        PopupHelper::DoActionIfNoPopupsInContainer(&container, [&] { ++ran; });
        // The action runs in exactly the cases where no open popup is found, hence the opposite of
        // Expected.
        EXPECT_EQ(ran, c.Expected ? 0 : 1) << c.Name;
    }
    // The last case left no popup open in the container, so this call gets as far as the null
    // action and must pass over it.
    PopupHelper::DoActionIfNoPopupsInContainer(&container, nullptr);

    // The container here is the popup's own object, which shows that the search includes the
    // container and not just what lies below it.
    EXPECT_FALSE(PopupHelper::HasAnyPopupInContainer(&selfPopup.Object()));
    selfPopup.Show();
    EXPECT_TRUE(PopupHelper::HasAnyPopupInContainer(&selfPopup.Object()));
    EXPECT_FALSE(PopupHelper::HasAnyPopupInContainer(nullptr));
}

TEST_F(Popups, GetExistingPopupFollowsCanvasOrderAndSkipsInactiveCanvases)
{
    // A type local to this test, so the search can find no popups except the ones placed here.
    class OfferPopup : public PopupBaseGeneric<NoAnswer>
    {
    };
    EXPECT_EQ(PopupHelper::GetExistingPopup<OfferPopup>(engine.GetScenes()), nullptr);

    auto& hidden = scene.CreateObject("HiddenCanvas", false);
    hidden.AddComponent<Canvas>();
    PlacePopup<OfferPopup>(hidden, "InHidden");
    auto& firstCanvas = scene.CreateObject("First");
    firstCanvas.AddComponent<Canvas>();
    // Deep is inactive, yet the popup below it is still found further down. Only the canvas itself
    // has to be active.
    auto& inFirst = PlacePopup<OfferPopup>(firstCanvas.CreateChild("Deep", false), "InFirst");
    auto& secondCanvas = scene.CreateObject("Second");
    secondCanvas.AddComponent<Canvas>();
    auto& inSecond = PlacePopup<OfferPopup>(secondCanvas, "InSecond");
    // Not below any canvas.
    PlacePopup<OfferPopup>(scene.CreateObject("Loose"), "Loose");

    EXPECT_EQ(PopupHelper::GetExistingPopup<OfferPopup>(engine.GetScenes()), &inFirst);
    firstCanvas.SetActive(false);
    // With the first canvas off, the search moves on to the next active one. The popup that is not
    // below a canvas is not returned in either case.
    EXPECT_EQ(PopupHelper::GetExistingPopup<OfferPopup>(engine.GetScenes()), &inSecond);
    EXPECT_EQ(PopupHelper::GetExistingPopup<AskPopup>(engine.GetScenes()), &popup);
}

TEST(PopupConstantsTables, GiveEachBoostersColourAndTermsAndRefuseAnUnknownType)
{
    using Korvane::Orlath::Profile::BoosterType;
    using namespace Korvane::Orlath::Modules::Puzzle::PopupConstants;
    EXPECT_EQ(GetBoosterCountTextColorByType(BoosterType::Shuffle), "37b1ff");
    EXPECT_EQ(GetBoosterBuyPluralTermByType(BoosterType::Bomb), "booster.bomb.plural.other");
    EXPECT_EQ(GetBoosterRewardPluralTermByType(BoosterType::Undo), "booster.undo.plural.zero");
    try
    {
        // The value 9 has no entry in the table. The lookup must throw, and the message must name
        // the number it was asked for.
        GetBoosterCountTextColorByType(static_cast<BoosterType>(9));
        FAIL();
    }
    catch (const Korvane::Utilities::KeyNotFoundException& error)
    {
        EXPECT_STREQ(error.what(), "There's no booster with type= '9' in the shop");
    }
}
