/*
 * Checks the start of the app around user id, focus and consent: which id the app service takes,
 * which focus events it raises, when the consent popup is shown, and in what order dependent
 * services load. Fakes hold back an answer or a load, so a test can look at the state before and
 * after it releases them. Where a test runs the context by hand, services, popups and bindings are
 * put in place first. Two tests use one folder for two Roots in turn to act out a restart.
 */
#include "DeviceServicesSupport.h"
#include "services/AppService.h"
#include "services/AttService.h"
#include "services/IQuorvexService.h"
#include "services/ISplashOverlay.h"
#include "services/GdprService.h"
#include "services/NotificationService.h"
#include "services/SplashService.h"
#include "services/UserConsent.h"
#include "services/UserIdFolderName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Korvane::Orlath;
using Korvane::Orlath::Ad::ConsentState;
using namespace DeviceTest;

namespace
{
    struct PlatformCase
    {
        const char* Label;
        Platform::AppPlatform Platform;
        // The client id that the campaign SDK hands out; nullopt means it has none, which is
        // expected to give an empty user id.
        std::optional<std::string> ClientId;
        std::string SdkCall;
        // The id expected; in the editor, the device identifier + "-editor". None without a client id.
        std::string UserId;
    };

    // googletest finds this by argument type, so it belongs in the same namespace as PlatformCase.
    // A failure then prints the label instead of the struct's raw bytes.
    void PrintTo(const PlatformCase& c, std::ostream* out)
    {
        *out << c.Label;
    }

    class AppServiceOnPlatform : public ::testing::TestWithParam<PlatformCase>
    {
    };
}

TEST_P(AppServiceOnPlatform, StartsTheCampaignSdkAndTakesAFolderSafeUserId)
{
    const auto& c = GetParam();
    Root root(c.Platform);
    root.sdk.Client = c.ClientId;
    auto& app = root.Add<AppService>();
    app.SetEnableLogging(true);
    root.Load(app);

    EXPECT_TRUE(app.IsLoaded());
    // Comparing with a one-element list also checks that the SDK was called just once.
    EXPECT_EQ(root.sdk.Calls, std::vector<std::string>{c.SdkCall});
    if (c.Platform == Platform::AppPlatform::Editor)
    {
        // The identifier isn't known beforehand, so it is read back from the prefs after the load
        // instead of standing in the table. The editor row's client id, "ignored", must not show
        // up in the user id.
        const std::string device = root.engine.GetPrefs().GetString("DeviceUniqueIdentifier");
        ASSERT_EQ(device.size(), 32u);
        EXPECT_EQ(app.UserId(), device + "-editor");
    }
    else
    {
        EXPECT_EQ(app.UserId(), c.UserId);
    }
    if (!app.UserId().empty())
    {
        EXPECT_EQ(app.UserId(), UserIdFolderName(app.UserId())) << "always a safe folder name";
    }
    EXPECT_TRUE(root.log.Contains("[LOG][AppService]: App name: " + app.AppName()));
    EXPECT_TRUE(root.log.Contains("[LOG][AppService]: User id: " + app.UserId()));
}

// The expected id for "../x" is computed with UserIdFolderName, so that row pins that the service
// applies the function, not what the function returns.
INSTANTIATE_TEST_SUITE_P(Platforms, AppServiceOnPlatform,
                         ::testing::Values(PlatformCase{"android", Platform::AppPlatform::Android, "client-7",
                                                        "zarn gp|Quorvex-GP.json|android", "client-7"},
                                           PlatformCase{"iphone", Platform::AppPlatform::IPhone, "c-9",
                                                        "zarn ios|/game/assets/Quorvex-IOS.json|iphone", "c-9"},
                                           PlatformCase{"editor", Platform::AppPlatform::Editor, "ignored",
                                                        "zarn editor|Quorvex-GP.json|editor", ""},
                                           PlatformCase{"unsafe client id", Platform::AppPlatform::Android, "../x",
                                                        "zarn gp|Quorvex-GP.json|android", UserIdFolderName("../x")},
                                           PlatformCase{"no client id", Platform::AppPlatform::Android, std::nullopt,
                                                        "zarn gp|Quorvex-GP.json|android", ""}),
                         [](const ::testing::TestParamInfo<PlatformCase>& param) {
                             std::string name = param.param.Label;
                             // googletest allows only letters, digits and underscores in these
                             // names, so "no client id" becomes no_client_id.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(AppService, TheEditorsDeviceIdIsTheSameAtTheNextStart)
{
    const auto folder = FreshFolder();
    std::string first;
    {
        // The block ends the first Root before the second is built, so the id has to carry over
        // through the folder they share.
        Root root(Platform::AppPlatform::Editor, folder);
        auto& app = root.Add<AppService>();
        root.Load(app);
        first = app.UserId();
    }
    Root root(Platform::AppPlatform::Editor, folder);
    auto& app = root.Add<AppService>();
    root.Load(app);
    EXPECT_EQ(app.UserId(), first);
    std::filesystem::remove_all(folder);
}

TEST(AppService, FocusChangesAreRaisedUnlessSwitchedOff)
{
    struct Case
    {
        Platform::AppPlatform Platform;
        bool DisableFocusInEditor;
        bool DisableFocusEvents;
        bool Focus;
        int Gained;
        int Lost;
    };
    // With no switch set, a loss counts as 0 gained and 1 lost, and a gain as 1 and 0.
    // DisableFocusEvents silences both on Android, and DisableFocusInEditor does the same in the
    // editor.
    const std::vector<Case> cases = {
        {Platform::AppPlatform::Android, false, false, false, 0, 1},
        {Platform::AppPlatform::Android, false, false, true, 1, 0},
        {Platform::AppPlatform::Android, false, true, false, 0, 0},
        {Platform::AppPlatform::Android, false, true, true, 0, 0},
        {Platform::AppPlatform::Android, true, false, false, 0, 1}, // the editor switch is for the editor only
        {Platform::AppPlatform::Editor, true, false, false, 0, 0},
        {Platform::AppPlatform::Editor, true, false, true, 0, 0},
        {Platform::AppPlatform::Editor, false, false, true, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(Platform::ToString(c.Platform)) + (c.DisableFocusInEditor ? " editor-off" : "") +
                     (c.DisableFocusEvents ? " events-off" : "") + (c.Focus ? " gain" : " loss"));
        Root root(c.Platform);
        auto& app = root.Add<AppService>();
        app.SetDisableFocusInEditor(c.DisableFocusInEditor);
        root.Load(app);
        int gained = 0;
        int lost = 0;
        auto g = app.OnApplicationFocusGain.Subscribe([&] { ++gained; });
        auto l = app.OnApplicationFocusLost.Subscribe([&] { ++lost; });
        // Set after the load, unlike the editor switch above, so it has to take effect on a
        // service that is already loaded.
        app.SetDisableFocusEvents(c.DisableFocusEvents);
        root.engine.GetInput().Focus(c.Focus);
        root.engine.RunFrame();
        EXPECT_EQ(gained, c.Gained);
        EXPECT_EQ(lost, c.Lost);
        // On Android this line is expected even with DisableFocusEvents on: the switch stops the
        // events, not the logging.
        const std::string line = std::string("[LOG][AppService]: OnApplicationFocus: ") + (c.Focus ? "True" : "False") +
                                 ", DisableFocusEvents: " + (c.DisableFocusEvents ? "True" : "False");
        if (c.Platform != Platform::AppPlatform::Editor)
        {
            EXPECT_TRUE(root.log.Contains(line));
        }
    }
}

namespace
{
    // The returned task stays open until the test completes Answer, so the test plays the user and
    // decides when the popup closes, with what result, or that it fails.
    class ScriptedConsentPopup : public IConsentPopup
    {
    public:
        Platform::Task<ConsentState> ShowAndWait() override
        {
            ++Shown;
            return Answer.GetTask();
        }
        Platform::TaskCompletionSource<ConsentState> Answer;
        int Shown = 0;
    };
}

TEST(GdprService, AsksOnlyWhenNothingIsStoredAndKeepsTheAnswer)
{
    struct Case
    {
        std::optional<int> Stored;
        ConsentState Answer;
        bool Shown;
        ConsentState After;
    };
    // A stored 1 or 2 is an answer and is kept without a popup, so the Answer column has no effect
    // in those rows. A stored 0 leads to the popup just as a missing value does.
    const std::vector<Case> cases = {
        {std::nullopt, ConsentState::Applied, true, ConsentState::Applied},
        {std::nullopt, ConsentState::NotAsked, true, ConsentState::NotAsked},
        {0, ConsentState::Applied, true, ConsentState::Applied},
        {1, ConsentState::NotAsked, false, ConsentState::Applied},
        {2, ConsentState::Applied, false, ConsentState::Declined},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Stored ? std::to_string(*c.Stored) : "nothing stored");
        Root root;
        if (c.Stored)
            root.engine.GetPrefs().SetInt("ConsentState", *c.Stored);
        ScriptedConsentPopup popup;
        auto& gdpr = root.Add<GdprService>();
        gdpr.SetPopupConsent(&popup);
        root.context->Run();
        auto load = gdpr.Load();
        EXPECT_EQ(popup.Shown, c.Shown ? 1 : 0);
        if (c.Shown)
        {
            EXPECT_FALSE(load.IsCompleted()) << "what depends on consent waits for the answer";
            popup.Answer.TrySetResult(c.Answer);
        }
        root.engine.RunUntil([&] { return load.IsCompleted(); }, 10);
        EXPECT_TRUE(gdpr.IsLoaded());
        EXPECT_EQ(GdprService::ConsentState(root.engine.GetPrefs()), c.After);
        // The default of -1 tells a missing key from a stored one, so this also checks that a
        // value was written, even when the popup ended with NotAsked.
        EXPECT_EQ(root.engine.GetPrefs().GetInt("ConsentState", -1), static_cast<int>(c.After));
    }
}

TEST(GdprService, APopupClosedWithoutAnAnswerComesAgainAtTheNextStart)
{
    const auto folder = FreshFolder();
    // Each pass is one app start, with a new Root on the same folder. The NotAsked left by the
    // first must not pass for an answer in the second.
    for (int start = 0; start < 2; ++start)
    {
        Root root(Platform::AppPlatform::Android, folder);
        ScriptedConsentPopup popup;
        auto& gdpr = root.Add<GdprService>();
        gdpr.SetPopupConsent(&popup);
        root.context->Run();
        auto load = gdpr.Load();
        EXPECT_EQ(popup.Shown, 1) << "start " << start;
        popup.Answer.TrySetResult(ConsentState::NotAsked);
        EXPECT_TRUE(load.IsCompleted());
    }
    std::filesystem::remove_all(folder);
}

TEST(GdprService, AFailingPopupFailsTheLoadButNotItsWaiters)
{
    Root root;
    ScriptedConsentPopup popup;
    auto& gdpr = root.Add<GdprService>();
    gdpr.SetPopupConsent(&popup);
    root.context->Run();
    auto load = gdpr.Load();
    // The popup's task ends with an exception, yet the task from Load completes without a fault,
    // so whoever awaits it can go on. The failure shows in IsLoaded staying false, and consent
    // reads as NotAsked.
    popup.Answer.TrySetException(std::make_exception_ptr(std::runtime_error("popup missing")));
    EXPECT_TRUE(load.IsCompleted());
    EXPECT_FALSE(load.IsFaulted());
    EXPECT_FALSE(gdpr.IsLoaded());
    EXPECT_EQ(GdprService::ConsentState(root.engine.GetPrefs()), ConsentState::NotAsked);
}

namespace
{
    class CountingSplash : public ISplashOverlay
    {
    public:
        void FadeInSplashCard() override { ++FadeIns; }
        int FadeIns = 0;
    };

    // Stands for the campaign service: the services that require it find it by this interface.
    class HeldCampaignService : public Korvane::Utilities::Services::Service, public IQuorvexService
    {
    public:
        // Completed by the test; until then this service is still loading and holds back what
        // requires it.
        Platform::TaskCompletionSource<> Loaded;

    protected:
        Platform::Task<> InitializeAsync() override { return Loaded.GetTask(); }
    };

    // Stands for the notification service, loading at once without its own requirements.
    class ReadyNotificationService final : public Notifications::NotificationService
    {
    public:
        void InjectDependencies(Platform::DiContainer& c) { c.Call(*this, &Service::Construct); }
        // With no requirements, the load has no reason to wait for the campaign service, even
        // while the test holds that one back.
        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override
        {
            return {};
        }

    protected:
        Platform::Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}

TEST(ConsentOrder, SplashAndConsentWaitForTheCampaignServiceAndTheOrderingServicesForConsent)
{
    Root root;
    // A stored 1 means Applied, so the consent service has no question to ask and no popup is set.
    // What holds it back below is the campaign service alone.
    root.engine.GetPrefs().SetInt("ConsentState", 1);
    auto& campaign = root.scene->CreateObject("QuorvexService").AddComponent<HeldCampaignService>();
    // Makes the fake reachable as IQuorvexService. The binding is added before the context runs,
    // and it captures by reference, so the context has to run while this function's locals are
    // alive.
    root.installer->Bindings.push_back(
        [&](Platform::DiContainer& c) { c.Bind<HeldCampaignService, IQuorvexService>(campaign); });
    CountingSplash splash;
    auto& splashService = root.Add<SplashService>();
    splashService.SetSplash(&splash);
    auto& gdpr = root.Add<GdprService>();
    auto& att = root.Add<AttService>();
    auto& notifications = root.scene->CreateObject("NotificationService").AddComponent<ReadyNotificationService>();
    root.installer->Bindings.push_back([&](Platform::DiContainer& c) {
        c.Bind<ReadyNotificationService, Notifications::NotificationService>(notifications);
    });
    auto& consent = root.Add<UserConsent>();
    root.context->Run();

    // Both loads start while the campaign service is held back. No Load is called on gdpr, att or
    // notifications: consent's load has to start them as its own requirements.
    auto consentLoad = consent.Load();
    auto splashLoad = splashService.Load();
    EXPECT_EQ(splash.FadeIns, 0);
    EXPECT_FALSE(gdpr.IsLoaded());
    EXPECT_TRUE(notifications.IsLoaded());

    // The waiting loads must finish within this call, as the checks follow at once with no frame
    // run in between.
    campaign.Loaded.TrySetResult();
    EXPECT_EQ(splash.FadeIns, 1) << "fading in, not waiting for the fade";
    EXPECT_TRUE(splashLoad.IsCompleted());
    EXPECT_TRUE(gdpr.IsLoaded());
    EXPECT_TRUE(att.IsLoaded());
    EXPECT_TRUE(consentLoad.IsCompleted());
    EXPECT_TRUE(consent.IsLoaded());
    // Has to change together with the set of services that UserConsent requires.
    EXPECT_EQ(consent.Dependencies().size(), 3u);
}
