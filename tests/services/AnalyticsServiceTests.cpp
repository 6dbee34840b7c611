/*
 * Runs the analytics service against recording back ends and checks which events reach them.
 * AnalyticsRoot adds the services, binds the back ends, loads the config and applies the switches.
 * Each test then loads the analytics service itself, because what happens to events logged before
 * that load is part of what is tested. Consent is set through the stored ConsentState value, and
 * results are read from the recorders and the log.
 */
#include "DeviceServicesSupport.h"
#include "services/AnalyticsService.h"
#include "services/ConfigService.h"
#include "services/DiagnosticDriver.h"
#include "services/FacebookDriver.h"
#include "services/FirebaseDriver.h"
#include "services/FlurryDriver.h"
#include "services/GameStartedEvent.h"
#include "services/GdprService.h"
#include "services/MagnetUsedEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvane::Orlath;
using namespace Korvane::Orlath::Analytics::Events;
using DeviceTest::Root;

namespace
{
    struct Switches
    {
        bool Diagnostic = true;
        bool Flurry = true;
        bool Facebook = true;
        bool Firebase = true;
    };

    // Members are initialized before the constructor body runs, so the three services are already
    // added when the back ends are bound and the config is loaded. Analytics is left unloaded,
    // with its switches in place for the load that the test starts.
    struct AnalyticsRoot : Root
    {
        explicit AnalyticsRoot(Platform::AppPlatform platform = Platform::AppPlatform::Android, Switches on = {})
            : Root(platform)
        {
            Bind(backends);
            Load(config);
            auto& a = config.Config().Analytics();
            a.DiagnosticEnabled = on.Diagnostic;
            a.FlurryEnabled = on.Flurry;
            a.FacebookEnabled = on.Facebook;
            a.FirebaseEnabled = on.Firebase;
            a.FlurryAndroidApiKey = "ANDROIDKEY0123456789";
            a.FlurryIosApiKey = "IOSKEY00000123456789";
        }

        std::vector<std::string> DriverNames() const
        {
            std::vector<std::string> names;
            for (const auto& driver : analytics.Handler()->Drivers())
            {
                // typeid on a reference to a polymorphic object gives its real type, so the list
                // holds names such as FlurryDriver and not EventsDriver.
                const Korvane::Utilities::Events::EventsDriver& d = *driver;
                names.push_back(Korvane::Utilities::Services::ShortTypeName(Platform::TypeName(typeid(d))));
            }
            return names;
        }

        Platform::AnalyticsBackends backends;
        ConfigService& config = AddConfig();
        GdprService& gdpr = Add<GdprService>();
        AnalyticsService& analytics = Add<AnalyticsService>();
    };

    // Shortens each event to its name and first parameter value: Game_Started with Level 1 becomes
    // Game_Started:1. The empty check keeps Parameters[0] from being read on an event such as
    // Magnet_Used, which stays a bare name.
    std::vector<std::string> Names(const Platform::AnalyticsRecorder& recorder)
    {
        std::vector<std::string> names;
        for (const auto& event : recorder.Events())
            names.push_back(event.Name + (event.Parameters.empty() ? "" : ":" + event.Parameters[0].second));
        return names;
    }
}

TEST(AnalyticsService, BuildsTheDriversThatAreSwitchedOnForThePlatform)
{
    struct Case
    {
        const char* Label;
        Platform::AppPlatform Platform;
        Switches On;
        std::vector<std::string> Drivers;
        std::string FlurryKey;
    };
    // An empty {} in the third place keeps the defaults, so all four switches are on, while {} for
    // the drivers in the last row means none. The expected Flurry key follows the platform and is
    // empty in the editor and where Flurry is off.
    const std::vector<Case> cases = {
        {"android, all on",
         Platform::AppPlatform::Android,
         {},
         {"DiagnosticDriver", "FlurryDriver", "FacebookDriver", "FirebaseDriver"},
         "ANDROIDKEY0123456789"},
        {"iphone",
         Platform::AppPlatform::IPhone,
         {},
         {"DiagnosticDriver", "FlurryDriver", "FacebookDriver", "FirebaseDriver"},
         "IOSKEY00000123456789"},
        {"editor",
         Platform::AppPlatform::Editor,
         {},
         {"DiagnosticDriver", "FlurryDriver", "FacebookDriver", "FirebaseDriver"},
         ""},
        {"only the app platform", Platform::AppPlatform::Android, {false, false, false, true}, {"FirebaseDriver"}, ""},
        {"all off", Platform::AppPlatform::Android, {false, false, false, false}, {}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Label);
        AnalyticsRoot root(c.Platform, c.On);
        root.Load(root.analytics);
        ASSERT_TRUE(root.analytics.IsLoaded());
        EXPECT_EQ(root.DriverNames(), c.Drivers);
        EXPECT_EQ(root.backends.Flurry->IsStarted(), c.On.Flurry);
        EXPECT_EQ(root.backends.Flurry->Options().ApiKey, c.FlurryKey);
        EXPECT_FALSE(root.log.Contains("KEY0123456789"));

        root.analytics.LogEvent(GameStartedEvent(1));
        EXPECT_EQ(root.backends.Firebase->Recorder().Events().size(), c.On.Firebase ? 1u : 0u);
        EXPECT_EQ(root.backends.Flurry->Recorder().Events().size(), c.On.Flurry ? 1u : 0u);
        // In the editor the Facebook driver is still built and listed, but nothing reaches its
        // back end, so the switch alone doesn't decide the count.
        const bool social = c.On.Facebook && c.Platform != Platform::AppPlatform::Editor;
        EXPECT_EQ(root.backends.Facebook->Recorder().Events().size(), social ? 1u : 0u);
    }
}

TEST(AnalyticsService, EventsLoggedBeforeTheLoadGoOutAfterItInOrder)
{
    AnalyticsRoot root;
    root.analytics.LogEvent(GameStartedEvent(1));
    root.analytics.LogEvent(MagnetUsedEvent());
    EXPECT_TRUE(root.backends.Firebase->Recorder().Events().empty());
    root.Load(root.analytics);
    // Logged after the load, so it must come out behind the two events that were waiting.
    root.analytics.LogEvent(GameStartedEvent(2));
    EXPECT_EQ(Names(root.backends.Firebase->Recorder()),
              (std::vector<std::string>{"Game_Started:1", "Magnet_Used", "Game_Started:2"}));
    EXPECT_EQ(Names(root.backends.Facebook->Recorder()), Names(root.backends.Firebase->Recorder()));
}

TEST(AnalyticsService, NothingIsSentWhileConsentIsDeclined)
{
    struct Case
    {
        Ad::ConsentState Consent;
        bool Sent;
    };
    for (const Case c : {Case{Ad::ConsentState::Declined, false}, Case{Ad::ConsentState::Applied, true},
                         Case{Ad::ConsentState::NotAsked, true}})
    {
        SCOPED_TRACE(static_cast<int>(c.Consent));
        AnalyticsRoot root;
        root.engine.GetPrefs().SetInt("ConsentState", static_cast<int>(c.Consent));
        // One event is logged before the load and one after it, so Declined must stop both the
        // waiting event and the direct one. NotAsked still sends, so only a refusal blocks.
        root.analytics.LogEvent(GameStartedEvent(1));
        root.Load(root.analytics);
        root.analytics.LogEvent(GameStartedEvent(2));
        EXPECT_EQ(root.backends.Firebase->Recorder().Events().size(), c.Sent ? 2u : 0u);
        EXPECT_EQ(root.log.Contains("Game_Started"), c.Sent) << "the diagnostic log is a back end too";
    }
}

TEST(AnalyticsService, OnlyTheNewestEventsWaitWhenTooManyArriveBeforeTheLoad)
{
    AnalyticsRoot root;
    // Ten more than the limit are logged, with levels counted from 0. Levels 0 to 9 are dropped,
    // so the first one sent is 10 and the last is logged - 1, which leaves exactly
    // MaxPendingEvents.
    const int logged = static_cast<int>(AnalyticsService::MaxPendingEvents) + 10;
    for (int i = 0; i < logged; ++i)
        root.analytics.LogEvent(GameStartedEvent(i));
    root.Load(root.analytics);
    const auto& sent = root.backends.Firebase->Recorder().Events();
    ASSERT_EQ(sent.size(), AnalyticsService::MaxPendingEvents);
    EXPECT_EQ(sent.front().Parameters[0].second, "10");
    EXPECT_EQ(sent.back().Parameters[0].second, std::to_string(logged - 1));
}
