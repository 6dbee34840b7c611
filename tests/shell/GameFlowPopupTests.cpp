/*
 * Presses the buttons of the pause and consent popups and checks what comes out of them: the
 * puzzle's result, the campaigns asked for and the consent answer. The popups are built by the
 * same view functions on a canvas of the fixture, and the pause popup gets the fixture's token and
 * its recording service before it is shown. Frames are run between steps because showing and
 * hiding take time, and several checks depend on whether a result comes before or after the hide.
 */
#include "PopupTestSupport.h"
#include "RecordingQuorvex.h"

#include "monetisation/QuorvexService.h"
#include "platform/ui/UiFactory.h"
#include "platform/localisation/LocalizationManager.h"
#include "shell/GameFlowPopupViews.h"
#include "shell/PopupConsent.h"
#include "shell/PopupPause.h"
#include "shell/PuzzleToken.h"

using namespace Platform;
using namespace Korvane::Orlath;
using namespace Korvane::Orlath::Modules::Puzzle;
using namespace ShellTest;
namespace GameFlowPopupViews = Korvane::Orlath::UI::GameFlowPopupViews;

namespace
{
    struct GameFlow : EngineFixture
    {
        SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
        SceneObject& services = scene.CreateObject("Services");
        RecordingQuorvex& quorvex = services.AddComponent<RecordingQuorvex>();
        PuzzleToken token;

        // Throws when the child or its button is missing, since a reference cannot express "not
        // found"; the test then ends with the name that was looked for.
        Button& FindButton(PopupBase& popup, const char* name)
        {
            SceneObject* object = popup.Object().FindChild(name);
            if (object == nullptr || object->GetComponent<Button>() == nullptr)
                throw std::runtime_error(std::string("no button ") + name);
            return *object->GetComponent<Button>();
        }

        // Gives nothing while the puzzle is still open, so a test can tell "not finished yet" from
        // each kind of result. It only looks at the task and never waits, which lets it serve as a
        // condition for RunUntil.
        std::optional<PuzzleResult::Kind> Finished()
        {
            auto task = token.Task();
            if (!task.IsCompleted())
                return std::nullopt;
            return task.Result().Type();
        }
    };
}

TEST_F(GameFlow, PauseHomeEndsThePuzzleAtOnceWithoutHiding)
{
    PopupPause& pause = GameFlowPopupViews::BuildPopupPause(canvas);
    pause.Construct(token, quorvex);
    pause.Show();
    engine.RunFrames(20);
    FindButton(pause, "Home").onClick().Invoke();
    // No frame has run since the press, so the result has to be set within the click itself, with
    // the popup still showing.
    EXPECT_EQ(Finished(), PuzzleResult::Kind::Home);
    EXPECT_TRUE(pause.IsShown());
    EXPECT_TRUE(quorvex.Requests.empty());
}

TEST_F(GameFlow, PauseRestartAsksFirstAndFinishesWithRestartAfterTheHide)
{
    PopupPause& pause = GameFlowPopupViews::BuildPopupPause(canvas);
    pause.Construct(token, quorvex);
    pause.Show();
    engine.RunFrames(20);
    SceneObject& initial = *pause.Object().FindChild("Initial");
    SceneObject& confirm = *pause.Object().FindChild("Confirm");

    // The first press only swaps the two groups of buttons; the cancel button swaps them back, and
    // the puzzle stays open throughout.
    FindButton(pause, "Restart").onClick().Invoke();
    EXPECT_TRUE(confirm.ActiveSelf());
    EXPECT_FALSE(initial.ActiveSelf());
    FindButton(pause, "CancelConfirmation").onClick().Invoke();
    EXPECT_FALSE(confirm.ActiveSelf());
    EXPECT_TRUE(initial.ActiveSelf());

    FindButton(pause, "Restart").onClick().Invoke();
    // The confirmation stays across a close and a new show.
    pause.Object().SetActive(false);
    pause.Show();
    EXPECT_TRUE(confirm.ActiveSelf());

    engine.RunFrames(20);
    FindButton(pause, "ConfirmRestart").onClick().Invoke();
    // Confirming starts the hide but must not finish the puzzle yet; the result may come only in
    // one of the frames that follow.
    EXPECT_EQ(Finished(), std::nullopt);
    engine.RunUntil([&] { return Finished().has_value(); }, 60);
    EXPECT_EQ(Finished(), PuzzleResult::Kind::Restart);
    EXPECT_FALSE(pause.IsShown());
}

TEST_F(GameFlow, PauseClosedByItsButtonAsksForTheResumeCampaignButNotByTheBackKey)
{
    PopupPause& pause = GameFlowPopupViews::BuildPopupPause(canvas);
    pause.Construct(token, quorvex);
    pause.Show();
    engine.RunFrames(20);
    // The request is checked before a frame runs, so it belongs to the click and not to the end of
    // the hide.
    pause.CloseButton()->onClick().Invoke();
    EXPECT_EQ(quorvex.Requests, (std::vector<std::string>{"gameResume"}));
    engine.RunFrames(30);
    EXPECT_FALSE(pause.IsShown());

    // The second round closes the same popup by the back key. The recorded list keeps the first
    // round's entry, so a size of one means nothing was added.
    pause.Show();
    engine.RunFrames(20);
    engine.GetInput().BackKey();
    engine.RunFrames(30);
    EXPECT_FALSE(pause.IsShown());
    EXPECT_EQ(quorvex.Requests.size(), 1u);
    EXPECT_EQ(Finished(), std::nullopt);
}

TEST_F(GameFlow, ConsentAnswersAppliedOnAcceptAndNotAskedOtherwise)
{
    PopupConsent& consent = GameFlowPopupViews::BuildPopupConsent(canvas);
    IConsentPopup& asked = consent;

    // The task stays open until the popup has been answered and closed, so the test must keep
    // running frames before it reads the result.
    auto accepted = asked.ShowAndWait();
    engine.RunFrames(20);
    FindButton(consent, "Accept").onClick().Invoke();
    engine.RunUntil([&] { return accepted.IsCompleted(); }, 60);
    ASSERT_TRUE(accepted.IsCompleted());
    EXPECT_EQ(accepted.Result(), Ad::ConsentState::Applied);

    // The same popup is asked again, which also shows that the earlier acceptance does not leak
    // into the new answer.
    auto closed = asked.ShowAndWait();
    engine.RunFrames(20);
    engine.GetInput().BackKey();
    engine.RunUntil([&] { return closed.IsCompleted(); }, 60);
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_EQ(closed.Result(), Ad::ConsentState::NotAsked);
}

TEST_F(GameFlow, ConsentTextCarriesBothLinksInTheCurrentLanguage)
{
    // The languages are shared by the whole process. Clearing them before and after keeps this
    // text apart from what other tests see.
    LocalizationManager::Reset();
    LocalizationManager::AddLanguage("English", {{"gdpr.screen.description", "Read {0} and {1}."},
                                                 {"gdpr.screen.terms", "Terms"},
                                                 {"gdpr.screen.policy", "Policy"}});
    PopupConsent& consent = GameFlowPopupViews::BuildPopupConsent(canvas);
    // The policy link comes first here, while the description puts the terms in {0} and the policy
    // in {1}; the expected text below would catch a swap.
    consent.SetLinks("https://example.com/p", "https://example.com/t");
    consent.Show();
    const Text& text = *consent.Object().FindChild("Text")->GetComponent<Text>();
    EXPECT_EQ(text.text(), "Read <link=https://example.com/t><color=#2ba0c6>Terms</color></link> and "
                           "<link=https://example.com/p><color=#2ba0c6>Policy</color></link>.");
    LocalizationManager::Reset();
}
