/*
 * Exercises the result popup and the settings popup from the outside: the tests build a popup on a
 * set of live services, show it, step the engine, press buttons or the back key, and check what
 * came of it. The Result fixture reads outcomes from the game-lost events, the controller's
 * shuffles, the campaign requests and the puzzle token. The Settings tests create services of
 * their own, per test or per table row, because platform and haptics support are fixed when the
 * services are constructed. Configuration and stored settings are therefore set after the services
 * exist but before the popup is built.
 */
#include "PopupTestSupport.h"
#include "RecordingQuorvex.h"
#include "ServicesRoot.h"

#include "monetisation/AdService.h"
#include "monetisation/PurchaseService.h"
#include "monetisation/QuorvexService.h"
#include "platform/log/Log.h"
#include "platform/ui/UiFactory.h"
#include "rules/NumbersGame.h"
#include "rules/RulesTestSupport.h"
#include "platform/sdk/ShareSheetStandIn.h"
#include "services/AnalyticsService.h"
#include "services/ConfigService.h"
#include "services/GdprService.h"
#include "services/AudioService.h"
#include "services/SharingService.h"
#include "services/UserProfile.h"
#include "shell/GameFlowPopupViews.h"
#include "shell/INumbersController.h"
#include "shell/PopupResult.h"
#include "shell/PopupSettings.h"
#include "shell/PuzzleToken.h"
#include "shell/Switch.h"
#include "utilities/NumberExtensions.h"

using namespace Platform;
using namespace Korvane::Orlath;
using namespace Korvane::Orlath::Modules::Puzzle;
using namespace ShellTest;
using Korvane::Orlath::Analytics::Events::GameLostEvent;
using Korvane::Orlath::Quorvex::CampaignResult;
namespace GameFlowPopupViews = Korvane::Orlath::UI::GameFlowPopupViews;

namespace
{
    // Serves both sides of the record check: Build uses it for the game's own state and for the
    // states handed to the profile.
    std::shared_ptr<Korvane::Puzzles::Numbers::NumbersState> StateWithScore(std::uint64_t score)
    {
        auto state = std::make_shared<Korvane::Puzzles::Numbers::NumbersState>(RulesTest::TestConfig{});
        state->SetScore(score);
        return state;
    }

    class LoadedRewardedAd : public Ad::RewardedAd
    {
    public:
        bool HasAd() const override { return true; }
    };

    class FakeAdService : public Ad::AdService
    {
    public:
        // Puts an ad that reports itself ready into the base class's slot. Tests call it before
        // building the popup; without it, the "no rewarded ad" row expects Restart in place of
        // Revive.
        void LoadRewarded() { _rewardedAd = std::make_unique<LoadedRewardedAd>(); }
    };

    class FakeController : public INumbersController
    {
    public:
        // Keeps the flag of each call in order, so {true} means exactly one shuffle, made for a
        // revive, and an empty list means none. UnfreezeGrid leaves no trace, so these tests
        // cannot tell whether it was called.
        void ShuffleGrid(bool revive) override { Shuffles.push_back(revive); }
        void UnfreezeGrid() override {}
        std::vector<bool> Shuffles;
    };

    struct Result : ::testing::Test
    {
        // Declared first because the references below bind to its members or to services added to
        // it. It is also destroyed last, after the members that use it.
        Services services;
        Engine& engine = services.engine();
        RecordingQuorvex& quorvex = services.Add<RecordingQuorvex>();
        FakeAdService& ads = services.Add<FakeAdService>();
        Korvane::Orlath::Audio::AudioManager& audio = services.audio;
        // The result popup is given this profile, not the one held by services.profile, so earlier
        // bests have to be set through user.
        Profile::UserProfile user{std::filesystem::path(testing::TempDir()) / "result-profile"};
        PuzzleToken token;
        FakeController controller;
        Korvane::Puzzles::Numbers::NumbersGame game{std::make_shared<RulesTest::TestConfig>(), 7};
        PopupResult* popup = nullptr;

        void Build(std::uint64_t score, std::uint64_t bestBefore = 0) { Build(ads, quorvex, score, bestBefore); }

        void Build(Ad::AdService& adService, QuorvexService& campaigns, std::uint64_t score,
                   std::uint64_t bestBefore = 0)
        {
            // Construct has to run between the two profile updates, while the profile still holds
            // the best from before this game. With Build(5000, 4000) the profile is given 4000,
            // the popup is constructed, and then the profile is given 5000; RecordToBeat is still
            // expected to be 4000.
            game.InitializeGame(StateWithScore(score));
            user.UpdatePuzzleSate(StateWithScore(bestBefore), std::nullopt);
            popup = &GameFlowPopupViews::BuildPopupResult(services.canvas);
            popup->Construct(game, controller, user, token, adService, campaigns, services.Config(), audio,
                             services.analytics);
            // The board raises the stored best before the popup opens.
            user.UpdatePuzzleSate(StateWithScore(score), std::nullopt);
        }

        // Covers the fixture's services only. TheReviveTable gives each row its own root and has
        // to ask that root instead.
        std::vector<std::string> Events() const { return services.GameLost(); }

        SceneObject& Find(const char* name) { return *popup->Object().FindChild(name); }
        // Reads the child's own active flag, which does not depend on the popup being visible.
        // That is why the "revive shown" row can expect a hidden popup and a shown Revive
        // together.
        bool Shown(const char* name) { return Find(name).ActiveSelf(); }
        float Fill() { return Find("Countdown").GetComponent<Image>()->FillAmount(); }
        Button& ReviveButton() { return *Find("ReviveButton").GetComponent<Button>(); }
        Button& RestartButton() { return *Find("Restart").GetComponent<Button>(); }
        std::optional<PuzzleResult::Kind> Finished()
        {
            // Empty while the token is pending; the result is read only after the task reports
            // completion. Comparing the return value with a kind therefore also fails when the
            // popup never finished.
            auto task = token.Task();
            return task.IsCompleted() ? std::optional(task.Result().Type()) : std::nullopt;
        }
    };
}

TEST_F(Result, OpensWithTheScoreTheSoundAndThePlainLookWhenNoRecordWasBeaten)
{
    Build(1234567, 2000000);
    // Counted before Show as well, so the one voice found afterwards must come from opening the
    // popup and not from building it.
    EXPECT_EQ(services.SoundsPlaying(), 0);
    popup->Show();
    EXPECT_EQ(services.SoundsPlaying(), 1);
    EXPECT_EQ(Find("Score").GetComponent<Text>()->text(),
              Korvane::Utilities::NumberExtensions::ToBigNumberString(1234567, "\xE2\x80\x89"));
    EXPECT_TRUE(Shown("Result"));
    EXPECT_FALSE(Shown("Record"));
}

TEST_F(Result, ABestBeatenThisGameShowsTheRecordLook)
{
    Build(5000, 4000);
    EXPECT_EQ(popup->RecordToBeat(), 4000u);
    popup->Show();
    EXPECT_TRUE(Shown("Record"));
    EXPECT_FALSE(Shown("Result"));
}

TEST_F(Result, TheReviveTable)
{
    struct Case
    {
        const char* Name;
        bool HasAd;
        // Click revive at this frame of the countdown; -1 lets the countdown run out.
        int ReviveAtFrame;
        // Answers the "ReviveButtonTapped" request only. The later "gameLostRevive" request has no
        // entry, so RecordingQuorvex answers it with None.
        CampaignResult Campaign;
        bool PopupShown;
        bool ReviveShown;
        bool RestartShown;
        std::vector<std::string> Events;
        std::vector<bool> Shuffles;
        std::vector<std::string> Requests;
    };
    // A click answered by Showed closes the popup, sends the event and shuffles once. A click
    // answered by Failed keeps the popup open, replaces Revive with Restart and sends nothing. A
    // countdown that simply runs out leaves Revive in place and adds Restart beside it.
    const Case cases[] = {
        {"no rewarded ad", false, -1, CampaignResult::None, true, false, true, {}, {}, {}},
        {"countdown runs out", true, -1, CampaignResult::None, true, true, true, {}, {}, {}},
        {"revive shown",
         true,
         60,
         CampaignResult::Showed,
         false,
         true,
         false,
         {"Revive 900"},
         {true},
         {"ReviveButtonTapped", "gameLostRevive"}},
        {"revive refused", true, 60, CampaignResult::Failed, true, false, true, {}, {}, {"ReviveButtonTapped"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case on a root of its own.
        Services run;
        auto& localQuorvex = run.Add<RecordingQuorvex>();
        localQuorvex.Answers["ReviveButtonTapped"] = c.Campaign;
        auto& localAds = run.Add<FakeAdService>();
        if (c.HasAd)
            localAds.LoadRewarded();
        // The controller belongs to the fixture and outlives the rows. Without this, the {true}
        // recorded by "revive shown" would still be there when "revive refused" expects an empty
        // list.
        controller.Shuffles.clear();
        game.InitializeGame(StateWithScore(900));
        auto& p = GameFlowPopupViews::BuildPopupResult(run.canvas);
        p.Construct(game, controller, user, token, localAds, localQuorvex, run.Config(), audio, run.analytics);
        // Find, Fill and the button helpers all go through this pointer, so it must follow the
        // popup of the current row.
        popup = &p;

        p.Show();
        // Rows without a click run 7 * 64 + 60 = 508 frames, enough for the fill to reach exactly
        // 1. Rows with a click stop at frame 60, where the fill must lie between 0.1 and 0.2, so
        // the click lands while the countdown is still running.
        const int frames = c.ReviveAtFrame < 0 ? 7 * 64 + 60 : c.ReviveAtFrame;
        run.engine().RunFrames(frames);
        if (c.ReviveAtFrame >= 0)
        {
            EXPECT_GT(Fill(), 0.1f);
            EXPECT_LT(Fill(), 0.2f);
            ReviveButton().onClick().Invoke();
            // Longer than the 508 frames of a full countdown, so one left running after the click
            // would have had time to end. The "revive shown" row relies on this when it expects
            // Restart to stay hidden.
            run.engine().RunFrames(600);
        }
        else if (c.HasAd)
        {
            EXPECT_EQ(Fill(), 1.0f);
        }
        EXPECT_EQ(p.IsShown(), c.PopupShown);
        EXPECT_EQ(Shown("Revive"), c.ReviveShown);
        EXPECT_EQ(Shown("Restart"), c.RestartShown);
        EXPECT_EQ(run.GameLost(), c.Events);
        EXPECT_EQ(controller.Shuffles, c.Shuffles);
        EXPECT_EQ(localQuorvex.Requests, c.Requests);
        // All rows share the fixture's token, so it must still be pending after each of them:
        // neither reviving nor being refused ends the puzzle.
        EXPECT_FALSE(Finished());
    }
}

TEST_F(Result, TheCountdownStopsWhenThePopupHides)
{
    ads.LoadRewarded();
    Build(10);
    popup->Show();
    engine.RunFrames(64);
    engine.GetInput().BackKey();
    engine.RunFrames(30);
    // An assertion rather than an expectation, because the fill compared below means nothing
    // unless the popup has really hidden.
    ASSERT_FALSE(popup->IsShown());
    const float stopped = Fill();
    EXPECT_LT(stopped, 0.2f);
    // These 600 frames would finish a countdown that was still running. An unchanged fill shows
    // that it halted, and a hidden Restart shows that its ending never ran.
    engine.RunFrames(600);
    EXPECT_EQ(Fill(), stopped);
    EXPECT_FALSE(Shown("Restart"));
}

TEST_F(Result, AReviveWhosePopupIsDestroyedMeanwhileResumesIntoNothing)
{
    class PendingQuorvex : public QuorvexService
    {
    public:
        // Returns a task that stays pending until the test sets Answer, which holds the revive
        // between the click and its result.
        Task<CampaignResult> RequestCampaign(const std::string&) override { return Answer.GetTask(); }
        TaskCompletionSource<CampaignResult> Answer;
    };
    auto& pending = services.Add<PendingQuorvex>();
    ads.LoadRewarded();
    Build(ads, pending, 50);
    popup->Show();
    engine.RunFrames(10);
    ReviveButton().onClick().Invoke();
    // The order is the point: click, destruction, a frame, then the answer. From here on popup
    // must not be used, so the checks read only the events and the controller. Showed is the
    // answer that yields an event and a shuffle in TheReviveTable; here it must yield neither.
    SceneObject::Destroy(popup->Object());
    engine.RunFrame();
    pending.Answer.TrySetResult(CampaignResult::Showed);
    engine.RunFrames(3);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(controller.Shuffles.empty());
}

TEST_F(Result, RestartFinishesWithLoseAfterTheClose)
{
    Build(321);
    popup->Show();
    engine.RunFrames(20);
    RestartButton().onClick().Invoke();
    // Checked before any frame runs, so the button has to be disabled by the click itself and not
    // by the closing animation.
    EXPECT_FALSE(RestartButton().Interactable());
    engine.RunUntil([&] { return Finished().has_value(); }, 60);
    EXPECT_EQ(Finished(), PuzzleResult::Kind::Lose);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Restart 321"}));
}

TEST_F(Result, TheBackKeyGoesHomeOnceWithItsEvent)
{
    Build(77);
    popup->Show();
    engine.RunFrames(20);
    engine.GetInput().BackKey();
    // Lets the first press be handled before the second arrives, so the second one meets a popup
    // that is already closing.
    engine.RunFrame();
    // A second press while the popup closes changes nothing.
    engine.GetInput().BackKey();
    engine.RunUntil([&] { return Finished().has_value(); }, 60);
    // Extra frames after the finish give a late second "Home 77" the chance to show up in the list
    // compared below.
    engine.RunFrames(10);
    EXPECT_EQ(Finished(), PuzzleResult::Kind::Home);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Home 77"}));
}

namespace
{
    class RecordingPurchases : public PurchaseService
    {
    public:
        // Only counts; nothing is reported back, so in the restore test the button cannot be
        // waiting for a reply.
        void RestorePurchases() override { ++Restores; }
        int Restores = 0;
    };

    struct Settings : ::testing::Test
    {
        PopupSettings& Build(Services& on, RecordingPurchases& purchases)
        {
            auto& popup = GameFlowPopupViews::BuildPopupSettings(on.canvas);
            // PopupSettings declares its own Construct, which hides the base one, so the base call
            // must be qualified. Both are needed: this one hands over the audio manager and
            // vibration, the next one the services behind the rows.
            popup.PopupBase::Construct(&on.audio, &on.vibration);
            popup.Construct(on.audioService, purchases, on.Config(), on.vibration, on.sharing);
            return popup;
        }

        static Korvane::Utilities::Switch& SwitchOf(PopupBase& popup, const char* row)
        {
            // The search goes through the row first because each row has its own child named
            // "Switch".
            return *popup.Object().FindChild(row)->FindChild("Switch")->GetComponent<Korvane::Utilities::Switch>();
        }
        static Button& ButtonOf(PopupBase& popup, const char* name)
        {
            return *popup.Object().FindChild(name)->GetComponent<Button>();
        }
    };
}

TEST_F(Settings, TheSwitchesStartFromTheStoredSettingsWithoutAClick)
{
    Services on;
    on.audioService.SetIsMusicEnabled(true);
    on.audioService.SetIsSoundEnabled(false);
    on.vibration.SetIsEnabled(true);
    auto& popup = Build(on, on.Add<RecordingPurchases>());
    popup.Show();
    on.engine().RunFrame();
    EXPECT_TRUE(SwitchOf(popup, "Music").IsOn());
    EXPECT_FALSE(SwitchOf(popup, "Sound").IsOn());
    EXPECT_TRUE(SwitchOf(popup, "Vibration").IsOn());
    // Setting the initial positions must not pass through the click path. Vibration is stored as
    // on here, so a stray click would have had a working haptics setting to use.
    EXPECT_EQ(on.SoundsPlaying(), 0);
    EXPECT_TRUE(on.haptics.Played().empty());

    // Switching sound on: the click is already playing when the switch is stored.
    std::vector<int> playingWhenStored;
    // Subscribed only after the setup above, so the list holds just the changes made by clicks.
    // The expected {1} says two things: the profile changed once, and one sound was already
    // playing at that moment, although sound had been off until the click.
    auto stored = on.profile.Current().OnProfileChanged().Subscribe(
        [&](auto&) { playingWhenStored.push_back(on.SoundsPlaying()); });
    SwitchOf(popup, "Sound").OnPointerClick({});
    EXPECT_EQ(playingWhenStored, (std::vector<int>{1}));
    EXPECT_TRUE(on.audioService.IsSoundEnabled());
    EXPECT_TRUE(on.profile.Current().IsSoundEnabled());
    EXPECT_EQ(on.haptics.Played(), (std::vector<int>{4}));

    SwitchOf(popup, "Vibration").OnPointerClick({});
    EXPECT_FALSE(on.vibration.IsEnabled());
    EXPECT_FALSE(on.profile.Current().IsVibrationEnabled());
}

TEST_F(Settings, TheVibrationRowAndRestoreButtonDependOnThePlatform)
{
    struct Case
    {
        AppPlatform Platform;
        bool HapticsSupported;
        bool VibrationFlag;
        bool RestoreFlag;
        bool VibrationShown;
        bool RestoreShown;
    };
    // On Android the vibration row needs both haptics support and its flag, as the first three
    // rows show. On iPhone the flag alone decides: it is shown without haptics and hidden with
    // them. The restore button follows its flag on both phones, and the editor shows neither even
    // with everything on.
    const Case cases[] = {
        {AppPlatform::Android, true, true, false, true, false},  {AppPlatform::Android, false, true, true, false, true},
        {AppPlatform::Android, true, false, true, false, true},  {AppPlatform::IPhone, false, true, true, true, true},
        {AppPlatform::IPhone, true, false, false, false, false}, {AppPlatform::Editor, true, true, true, false, false},
    };
    for (const auto& c : cases)
    {
        Services on(c.Platform, c.HapticsSupported);
        // Each flag is written to both its Android and its iOS field, so the row's value applies
        // whichever one the popup reads.
        auto& flags = on.Config().SpecificPlatform();
        flags.VibrationBtnEnabledAndroid = c.VibrationFlag;
        flags.VibrationBtnEnabledIos = c.VibrationFlag;
        flags.RestorePurchasesBtnEnabledAndroid = c.RestoreFlag;
        flags.RestorePurchasesBtnEnabledIos = c.RestoreFlag;
        auto& popup = Build(on, on.Add<RecordingPurchases>());
        popup.Show();
        on.engine().RunFrame();
        // The rows carry no names, so a failure message is put together from the platform and the
        // inputs that were on.
        const std::string name = std::string(ToString(c.Platform)) + (c.HapticsSupported ? " haptics" : "") +
                                 (c.VibrationFlag ? " vibration-flag" : "") + (c.RestoreFlag ? " restore-flag" : "");
        EXPECT_EQ(popup.Object().FindChild("Vibration")->ActiveSelf(), c.VibrationShown) << name;
        EXPECT_EQ(popup.Object().FindChild("RestorePurchases")->ActiveSelf(), c.RestoreShown) << name;
    }
}

TEST_F(Settings, RestoreKeepsItsButtonWaitingForItsTime)
{
    Services on;
    on.Config().SpecificPlatform().RestorePurchasesBtnEnabledAndroid = true;
    auto& purchases = on.Add<RecordingPurchases>();
    auto& popup = Build(on, purchases);
    popup.Show();
    on.engine().RunFrame();
    Button& restore = ButtonOf(popup, "RestorePurchases");
    SceneObject& loader = *restore.Object().FindChild("Loader");
    SceneObject& label = *restore.Object().FindChild("Label");
    restore.onClick().Invoke();
    EXPECT_EQ(purchases.Restores, 1);
    EXPECT_FALSE(restore.Interactable());
    EXPECT_TRUE(loader.ActiveSelf());
    EXPECT_FALSE(label.ActiveSelf());
    // Closed meanwhile: the button still comes back.
    popup.Object().SetActive(false);
    // No frame runs between the click and this reading, so the start is the time of the click.
    const double start = on.engine().GetClock().Time();
    on.engine().RunUntil([&] { return restore.Interactable(); }, 400);
    // The tolerance is two frames, 2/64 = 0.03125 s, since the button can only come back on a
    // frame step.
    EXPECT_NEAR(on.engine().GetClock().Time() - start, PopupSettings::DefaultRestoreTime, 2 * Frame);
    EXPECT_FALSE(loader.ActiveSelf());
    EXPECT_TRUE(label.ActiveSelf());
}

TEST_F(Settings, RateUsTermsAndShare)
{
    struct Case
    {
        AppPlatform Platform;
        std::vector<std::string> Opened;
        bool Warned;
    };
    const Case cases[] = {
        {AppPlatform::Android, {"https://play.google.com/store/apps/details?id=com.korvane.numbers"}, false},
        {AppPlatform::IPhone, {"https://apps.apple.com/app/id0"}, false},
        {AppPlatform::Editor, {}, true},
    };
    for (const auto& c : cases)
    {
        Services on(c.Platform);
        // The {0} in each pattern marks where the app id goes: with AppIdIos "0", the iPhone row
        // expects an address ending in "id0".
        on.Config().Marketing().RateUsLinkIosPattern = "https://apps.apple.com/app/id{0}";
        on.Config().Marketing().AppIdIos = "0";
        on.Config().Marketing().RateUsLinkAndroidPattern = "https://play.google.com/store/apps/details?id={0}";
        auto& popup = Build(on, on.Add<RecordingPurchases>());
        popup.Show();
        // Created per row and just before the click, so a warning found in it comes from this
        // press and not from building the popup or from another row.
        LogCapture log;
        ButtonOf(popup, "RateUs").onClick().Invoke();
        EXPECT_EQ(on.engine().GetApplication().OpenedUrls(), c.Opened) << ToString(c.Platform);
        EXPECT_EQ(log.Contains(LogType::Warning, "Rate us feature doesn't work in editor mode"), c.Warned);
    }

    // New services start with an empty list of opened addresses, so Terms must account for the
    // single entry expected.
    Services on;
    auto& popup = Build(on, on.Add<RecordingPurchases>());
    popup.Show();
    ButtonOf(popup, "Terms").onClick().Invoke();
    EXPECT_EQ(on.engine().GetApplication().OpenedUrls(),
              (std::vector<std::string>{on.Config().Marketing().TermOfUseLink}));
    ButtonOf(popup, "Share").onClick().Invoke();
    EXPECT_EQ(on.sheet.Shared().size(), 1u);
}
