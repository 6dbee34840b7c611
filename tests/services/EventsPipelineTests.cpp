/*
 * Drives events through EventsHandler into drivers whose load the test controls, and checks what
 * is sent, queued, dropped or logged. A driver moves from Disabled to Loading and then to Working
 * or Failed, and each state treats an incoming event differently. ScriptedDriver holds its load
 * open, so a test can log events before and after the load ends. Its Sent and Lines vectors then
 * show both the order of events and the path each one took.
 */
#include "platform/async/TaskCompletionSource.h"
#include "platform/log/Log.h"
#include "services/DiagnosticDriver.h"
#include "services/EventsHandler.h"
#include "services/GameStartedEvent.h"
#include "services/MagnetUsedEvent.h"
#include "services/ShareButtonTappedEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Korvane::Utilities::Events;
using namespace Korvane::Orlath::Analytics::Events;
using Korvane::Orlath::Analytics::Drivers::DiagnosticDriver;

namespace
{
    // A back end whose load the test finishes by hand and that records what it was sent.
    class ScriptedDriver : public EventsDriver
    {
    public:
        // Held returns a pending task that FinishLoad or FailLoad settles later. ThrowAtOnce
        // throws out of InternalLoad before there is a task, so the failure arrives as a direct
        // exception and not through the awaited result.
        enum class LoadMode
        {
            Held,
            ThrowAtOnce,
        };

        explicit ScriptedDriver(const std::optional<std::set<std::string>>& ignores = std::nullopt,
                                LoadMode mode = LoadMode::Held)
            : EventsDriver(ignores), _mode(mode)
        {
            // Diagnostic lines reach LogInternal only with this switch on, and the tests that
            // compare Lines depend on it.
            VerboseLogging = true;
        }

        void FinishLoad(bool ready) { _load.TrySetResult(ready); }
        void FailLoad() { _load.TrySetException(std::make_exception_ptr(std::runtime_error("no back end"))); }

        std::vector<std::string> Sent;
        std::vector<std::string> Lines;
        bool ThrowOnSend = false;
        int Loads = 0;

    protected:
        Platform::Task<bool> InternalLoad() override
        {
            // Counted before the throw, so a load that fails at once still counts as an attempt.
            ++Loads;
            if (_mode == LoadMode::ThrowAtOnce)
            {
                throw std::runtime_error("sdk missing");
            }
            return _load.GetTask();
        }
        void LogInternal(const std::string& message) override { Lines.push_back(message); }
        void LogEventInternal(const AnalyticsEvent& data) override
        {
            // The throw comes before the push, so Sent holds only events that got through.
            if (ThrowOnSend)
            {
                throw std::runtime_error("send failed");
            }
            Sent.push_back(data.Name());
        }

    private:
        LoadMode _mode;
        Platform::TaskCompletionSource<bool> _load;
    };

    EventsDriver::EventPtr Started(int level)
    {
        return std::make_shared<GameStartedEvent>(level);
    }
    EventsDriver::EventPtr Share()
    {
        return std::make_shared<ShareButtonTappedEvent>();
    }

    struct PipelineTest : ::testing::Test
    {
        // Declared before Handler, so the capture is built first and destroyed last and covers the
        // handler's whole life.
        Platform::LogCapture Log;
        EventsHandler Handler;
    };
}

TEST_F(PipelineTest, EventsLoggedWhileLoadingAreSentInOrderBeforeLaterOnes)
{
    auto driver = std::make_shared<ScriptedDriver>();
    Handler.AddDriver(driver);
    // Nobody called Load here: adding a driver to the handler starts its load.
    EXPECT_EQ(driver->State, EventsDriverState::Loading);

    Handler.LogEvent(Started(1));
    Handler.LogEvent(Share());
    EXPECT_TRUE(driver->Sent.empty());
    EXPECT_EQ(driver->QueuedEvents(), 2u);

    // The queue is emptied as part of finishing the load. No wait stands between this call and the
    // next event, so Game_Started for level 2 can come third only if both queued events have
    // already gone out.
    driver->FinishLoad(true);
    Handler.LogEvent(Started(2));

    EXPECT_EQ(driver->State, EventsDriverState::Working);
    EXPECT_EQ(driver->Sent, (std::vector<std::string>{"Game_Started", "Share_Button_Tapped", "Game_Started"}));
    EXPECT_EQ(driver->QueuedEvents(), 0u);
    // The full list pins the order and tells the two paths apart: "lazy log event" marks an event
    // taken from the queue, "log event" one sent directly by a working driver.
    EXPECT_EQ(driver->Lines,
              (std::vector<std::string>{
                  "[ScriptedDriver]: load requested. current status: Disabled",
                  "[ScriptedDriver]: call InternalLoad",
                  "[ScriptedDriver]: driver still loading. Put event Game_Started to queue",
                  "[ScriptedDriver]: driver still loading. Put event Share_Button_Tapped to queue",
                  "[ScriptedDriver]: InternalLoad completed with result: Working. there is 2 events in queue",
                  "[ScriptedDriver]: lazy log event 'Game_Started'",
                  "[ScriptedDriver]: lazy log event 'Share_Button_Tapped'",
                  "[ScriptedDriver]: log event 'Game_Started'",
              }));
}

TEST_F(PipelineTest, AFailedLoadDropsWhatWasQueuedAndEverythingAfter)
{
    struct Case
    {
        const char* Label;
        std::function<void(ScriptedDriver&)> Finish;
        ScriptedDriver::LoadMode Mode;
    };
    // In the two Held rows the first event is queued and then thrown away when the load fails. In
    // the ThrowAtOnce row the driver has already failed inside AddDriver, which must swallow the
    // exception, so the first event is never queued and Finish has nothing to do.
    const std::vector<Case> cases = {
        {"not ready", [](ScriptedDriver& d) { d.FinishLoad(false); }, ScriptedDriver::LoadMode::Held},
        {"awaited load throws", [](ScriptedDriver& d) { d.FailLoad(); }, ScriptedDriver::LoadMode::Held},
        {"load throws at once", [](ScriptedDriver&) {}, ScriptedDriver::LoadMode::ThrowAtOnce},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Label);
        // A handler of its own for each row keeps drivers of earlier rows from receiving this
        // row's events.
        EventsHandler handler;
        auto driver = std::make_shared<ScriptedDriver>(std::nullopt, c.Mode);
        handler.AddDriver(driver);
        handler.LogEvent(Started(1));
        c.Finish(*driver);
        handler.LogEvent(Started(2));
        EXPECT_EQ(driver->State, EventsDriverState::Failed);
        EXPECT_TRUE(driver->Sent.empty());
        EXPECT_EQ(driver->QueuedEvents(), 0u);
    }
}

TEST_F(PipelineTest, AnIgnoredNameIsNeitherQueuedNorSentWhileOtherDriversSendIt)
{
    auto ignoring = std::make_shared<ScriptedDriver>(std::set<std::string>{"Share_Button_Tapped"});
    auto other = std::make_shared<ScriptedDriver>();
    Handler.AddDriver(ignoring);
    Handler.AddDriver(other);

    Handler.LogEvent(Share());
    // The ignore list is consulted before the queue. Otherwise the name would wait there and be
    // sent once the load finished.
    EXPECT_EQ(ignoring->QueuedEvents(), 0u);
    ignoring->FinishLoad(true);
    other->FinishLoad(true);
    Handler.LogEvent(Share());
    Handler.LogEvent(Started(3));

    EXPECT_EQ(ignoring->Sent, std::vector<std::string>{"Game_Started"});
    EXPECT_EQ(other->Sent, (std::vector<std::string>{"Share_Button_Tapped", "Share_Button_Tapped", "Game_Started"}));
    // One line comes from the event logged while loading and one from the event logged while
    // working, so the check runs in both states.
    EXPECT_EQ(std::count(ignoring->Lines.begin(), ignoring->Lines.end(),
                         "[ScriptedDriver]: ignore event 'Share_Button_Tapped'"),
              2);
}

TEST_F(PipelineTest, ADriverThatThrowsWhileSendingDoesNotStopTheOthersNorReachTheCaller)
{
    auto first = std::make_shared<ScriptedDriver>();
    auto second = std::make_shared<ScriptedDriver>();
    Handler.AddDriver(first);
    Handler.AddDriver(second);
    first->ThrowOnSend = true;

    Handler.LogEvent(Started(1));
    // Finishing the load sends the queued Game_Started, which throws. That exception must stay
    // inside the driver, or FinishLoad would pass it on to this test.
    first->FinishLoad(true);
    second->FinishLoad(true);
    EXPECT_NO_THROW(Handler.LogEvent(Share()));

    EXPECT_EQ(second->Sent, (std::vector<std::string>{"Game_Started", "Share_Button_Tapped"}));
    // A failed send does not turn the driver to Failed; that state is kept for failed loads. The
    // two logged exceptions are the queued Game_Started and the direct Share_Button_Tapped, both
    // from the first driver.
    EXPECT_EQ(first->State, EventsDriverState::Working);
    EXPECT_EQ(Log.Count(Platform::LogType::Exception), 2u);
}

TEST_F(PipelineTest, ASecondLoadWaitsForTheFirstAndALoadOfAWorkingDriverDoesNothing)
{
    auto driver = std::make_shared<ScriptedDriver>();
    driver->Load();
    // The load is still open, so this call joins it and does not start InternalLoad again.
    driver->Load();
    driver->FinishLoad(true);
    // On a working driver the request is noted in the log and goes no further, which is why the
    // expected list ends with "load requested" and Loads stays at 1.
    driver->Load();

    EXPECT_EQ(driver->Loads, 1);
    const std::vector<std::string> expected = {
        "[ScriptedDriver]: load requested. current status: Disabled",
        "[ScriptedDriver]: call InternalLoad",
        "[ScriptedDriver]: load requested. current status: Loading",
        "[ScriptedDriver]: waiting for another loading result",
        "[ScriptedDriver]: InternalLoad completed with result: Working. there is 0 events in queue",
        "[ScriptedDriver]: another loading finished with result Working",
        "[ScriptedDriver]: load requested. current status: Working",
    };
    EXPECT_EQ(driver->Lines, expected);
}

TEST_F(PipelineTest, WithoutVerboseLoggingADriverWritesNoDiagnosticLines)
{
    auto driver = std::make_shared<ScriptedDriver>();
    // Must be switched off before AddDriver, because the load request that AddDriver makes already
    // writes lines.
    driver->VerboseLogging = false;
    Handler.AddDriver(driver);
    Handler.LogEvent(Share());
    driver->FinishLoad(true);
    Handler.LogEvent(Share());
    EXPECT_EQ(driver->Sent.size(), 2u);
    EXPECT_TRUE(driver->Lines.empty());
}

TEST_F(PipelineTest, ADriverThatWasNeverLoadedDropsEvents)
{
    auto driver = std::make_shared<ScriptedDriver>();
    // Sent straight to the driver, since going through the handler would start the load. A
    // Disabled driver doesn't queue, so the event is lost even if a load follows.
    driver->LogEvent(Share());
    EXPECT_EQ(driver->State, EventsDriverState::Disabled);
    EXPECT_EQ(driver->QueuedEvents(), 0u);
    EXPECT_TRUE(driver->Sent.empty());
}

TEST_F(PipelineTest, TheDiagnosticDriverWritesOneEntryWithEveryParameterOnItsOwnLine)
{
    auto driver = std::make_shared<DiagnosticDriver>();
    Handler.AddDriver(driver);
    auto event = std::make_shared<GameStartedEvent>(4);
    Handler.LogEvent(event);
    Handler.LogEvent(std::make_shared<MagnetUsedEvent>());

    // The entry is the event's name, then a "name: value" line for each parameter, with a line
    // break after the last one too. Unlike ScriptedDriver, this driver needs no help to finish its
    // load.
    EXPECT_TRUE(Log.Contains(Platform::LogType::Log, "[DiagnosticDriver]: Game_Started\nLevel: 4\n"));
    EXPECT_TRUE(Log.Contains(Platform::LogType::Log, "[DiagnosticDriver]: Magnet_Used\n"));
    EXPECT_FALSE(Log.Contains("load requested")) << "verbose lines only when asked for";
}
