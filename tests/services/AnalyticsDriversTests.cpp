/*
 * Checks three analytics drivers by adding each to an events handler, logging events and reading
 * what the SDK object behind it recorded. The driver's state decides what happens to an event: it
 * goes out while the driver is working, waits while it is loading, and is not recorded once
 * loading has failed. SDK behaviour such as a refused or delayed start has to be set before the
 * driver is added, because adding it begins the loading.
 */
#include "platform/log/Log.h"
#include "platform/sdk/AnalyticsBackends.h"
#include "services/EventsHandler.h"
#include "services/FacebookDriver.h"
#include "services/FirebaseDriver.h"
#include "services/FlurryDriver.h"
#include "services/GameStartedEvent.h"
#include "services/RewardedAdEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Korvane::Orlath::Analytics::Drivers;
using namespace Korvane::Orlath::Analytics::Events;
using Korvane::Utilities::Events::EventsDriverState;
using Korvane::Utilities::Events::EventsHandler;
using Params = std::vector<std::pair<std::string, std::string>>;

namespace
{
    // gtest builds a new fixture for each test, so recorded events, activations and captured log
    // lines do not carry over.
    struct DriversTest : ::testing::Test
    {
        Platform::LogCapture Log;
        Platform::AnalyticsBackends Backends;
        EventsHandler Handler;
    };
}

TEST_F(DriversTest, TheFurtherSdkStartsWithItsKeyAndTheBuildsLogLevelThenGetsEventsWithTheirParameters)
{
    for (const bool release : {true, false})
    {
        SCOPED_TRACE(release ? "release" : "development");
        // New objects for each build kind keep the expected event count at 1 in both rounds.
        auto sdk = std::make_shared<Platform::FlurryAnalyticsStandIn>();
        auto driver = std::make_shared<FlurryDriver>(std::nullopt, "KEY0123456789ABCDEFG", release, sdk);
        // Switched on before loading, so the key check at the end covers the driver's most
        // talkative setting in both build kinds.
        driver->VerboseLogging = true;
        EventsHandler handler;
        handler.AddDriver(driver);
        handler.LogEvent(std::make_shared<RewardedAdEvent>("revive", 2, 8));

        ASSERT_TRUE(sdk->IsStarted());
        EXPECT_TRUE(sdk->Options().CrashReporting);
        EXPECT_TRUE(sdk->Options().Logging);
        EXPECT_FALSE(sdk->Options().Messaging);
        EXPECT_EQ(sdk->Options().LogLevel, release ? 6 : 2);
        EXPECT_EQ(sdk->Options().ApiKey, "KEY0123456789ABCDEFG");
        ASSERT_EQ(sdk->Recorder().Events().size(), 1u);
        EXPECT_EQ(sdk->Recorder().Events()[0].Name, "Rewarded_Video");
        EXPECT_EQ(sdk->Recorder().Events()[0].Parameters,
                  (Params{{"Source", "revive"}, {"Level", "2"}, {"Max_Tile", "8"}}));
    }
    EXPECT_FALSE(Log.Contains("KEY0123456789ABCDEFG")) << "the key never reaches the log";
}

TEST_F(DriversTest, TheSocialSdkLoadsAsItsStateAllows)
{
    struct Case
    {
        const char* Label;
        bool InEditor;
        bool AlreadyInitialised;
        bool InitSucceeds;
        EventsDriverState Expected;
        int Activations;
    };
    const std::vector<Case> cases = {
        {"editor", true, false, true, EventsDriverState::Failed, 0},
        {"already initialised", false, true, true, EventsDriverState::Working, 0},
        {"initialised now", false, false, true, EventsDriverState::Working, 1},
        {"initialisation refused", false, false, false, EventsDriverState::Failed, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Label);
        auto sdk = std::make_shared<Platform::FacebookSdkStandIn>();
        // An SDK that is ready beforehand takes the driver straight to Working, and the driver
        // does not activate it again: 0 activations, against 1 when the driver starts it.
        if (c.AlreadyInitialised)
        {
            sdk->Init({});
        }
        // Set after the early Init, so it governs just the start the driver asks for.
        sdk->SetInitSucceeds(c.InitSucceeds);
        auto driver = std::make_shared<FacebookDriver>(std::nullopt, c.InEditor, sdk);
        EventsHandler handler;
        handler.AddDriver(driver);
        handler.LogEvent(std::make_shared<GameStartedEvent>(1));
        EXPECT_EQ(driver->State, c.Expected);
        EXPECT_EQ(sdk->Activations(), c.Activations);
        EXPECT_EQ(sdk->Recorder().Events().size(), c.Expected == EventsDriverState::Working ? 1u : 0u);
    }
}

TEST_F(DriversTest, EventsWaitForTheSocialSdksAnswerAndGoOutAsAppEventsWithoutAValue)
{
    // Holds back the SDK's answer until CompleteInit, which keeps the driver in Loading while the
    // first event is logged.
    Backends.Facebook->SetDeferInit(true);
    auto driver = std::make_shared<FacebookDriver>(std::nullopt, false, Backends.Facebook);
    Handler.AddDriver(driver);
    Handler.LogEvent(std::make_shared<GameStartedEvent>(1));
    EXPECT_EQ(driver->State, EventsDriverState::Loading);
    EXPECT_TRUE(Backends.Facebook->Recorder().Events().empty());

    EXPECT_TRUE(Backends.Facebook->CompleteInit());
    Handler.LogEvent(std::make_shared<GameStartedEvent>(2));

    const auto& events = Backends.Facebook->Recorder().Events();
    // The event that waited is sent once and ahead of the later one, so Level 1 comes before Level
    // 2.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Parameters, (Params{{"Level", "1"}}));
    EXPECT_EQ(events[1].Parameters, (Params{{"Level", "2"}}));
    // One entry per event, both empty: the driver passes no value to sum, which differs from
    // passing 0.
    EXPECT_EQ(Backends.Facebook->ValuesToSum(), (std::vector<std::optional<float>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(Backends.Facebook->Activations(), 1);
}

TEST_F(DriversTest, TheAppPlatformSdkGetsOneStringParameterPerEntry)
{
    // The set names events this driver must not send. Of the two logged below, Game_Started is
    // held back and one remains; the other drivers here get nullopt and filter nothing.
    auto driver = std::make_shared<FirebaseDriver>(std::set<std::string>{"Game_Started"}, Backends.Firebase);
    Handler.AddDriver(driver);
    Handler.LogEvent(std::make_shared<GameStartedEvent>(1));
    Handler.LogEvent(std::make_shared<RewardedAdEvent>("qte", 3, 9));
    const auto& events = Backends.Firebase->Recorder().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, "Rewarded_Video");
    // Numbers arrive as text, so the level 3 is expected as "3", in the order the event lists its
    // parameters.
    EXPECT_EQ(events[0].Parameters, (Params{{"Source", "qte"}, {"Level", "3"}, {"Max_Tile", "9"}}));
}
