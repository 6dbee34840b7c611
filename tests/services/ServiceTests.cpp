/*
 * Exercises the service base class through loading, requirement resolution, failure, log gating
 * and termination, using small fakes that record what happens to them. A test adds its fakes
 * through the fixture, which queues their bindings, then runs the context and then starts loads;
 * that order matters because the bindings must be queued by the time the installer runs. Task
 * completion sources hold loads open, so the test decides when they go on. Results are read back
 * from public flags, the returned tasks and the captured log, and engine frames are run by hand
 * where an unload or a frame wait needs them.
 */
#include "ServiceTestSupport.h"

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/WhenAll.h"

#include <map>
#include <stdexcept>

using namespace ServiceTest;
using Korvane::Utilities::Services::RequireServiceAttribute;
using Korvane::Utilities::Services::RequireServices;
using Korvane::Utilities::Services::Service;
using Platform::LogType;
using Platform::Task;
using Platform::TaskCompletionSource;

namespace
{
    // What the table services saw: the order they started loading in, and any service whose
    // load started while one of its requirements had not loaded yet.
    struct LoadRecord
    {
        std::vector<Service*> Started;
        std::vector<std::string> EarlyStarts;
        // Completing one source lets dependants start and insert their own entries here; map nodes
        // do not move, so the source being completed stays in place.
        std::map<Service*, TaskCompletionSource<>> Open;
        std::map<Service*, int> Runs;
    };

    // Fake whose load stays open until the test completes its source in the record. The record is
    // a local of the test while the services live in the fixture's scene and outlast it, so a
    // destructor or late callback must not touch it.
    class TableService : public Service
    {
    public:
        explicit TableService(LoadRecord& record) : _record(record) {}

    protected:
        Task<> InitializeAsync() override
        {
            // The base is expected to wait for the requirements before calling this hook, so one
            // that is not loaded here proves an early start. The names are kept so that a failure
            // can say which pair broke the order.
            for (Service* requirement : Dependencies())
                if (!requirement->IsLoaded())
                    _record.EarlyStarts.push_back(ClassName() + " before " + requirement->ClassName());
            _record.Started.push_back(this);
            ++_record.Runs[this];
            // Indexing creates the source on first use, and the task stays pending until the test
            // calls TrySetResult on that entry.
            return _record.Open[this].GetTask();
        }

    private:
        LoadRecord& _record;
    };

// Defines a fake with the listed requirements; with no list it expands to RequireServices<>(),
// which makes a root of the graph. A name has to be declared before it is listed, so the table
// below runs from roots to dependants.
#define TABLE_SERVICE(Name, ...)                                                                                       \
    class Name final : public TableService                                                                             \
    {                                                                                                                  \
    public:                                                                                                            \
        using TableService::TableService;                                                                              \
        std::vector<RequireServiceAttribute> RequiredServices() const override                                         \
        {                                                                                                              \
            return RequireServices<__VA_ARGS__>();                                                                     \
        }                                                                                                              \
    };

    // The start graph of the game's services, named and wired as the game declares them.
    TABLE_SERVICE(AppService)
    TABLE_SERVICE(ConfigService)
    TABLE_SERVICE(SharingService)
    TABLE_SERVICE(ProfileService, AppService, ConfigService)
    TABLE_SERVICE(NetworkService, ConfigService)
    TABLE_SERVICE(AudioService, ProfileService)
    TABLE_SERVICE(VibrationService, ProfileService)
    TABLE_SERVICE(QuorvexService, ProfileService, NetworkService, AppService)
    TABLE_SERVICE(GdprService, QuorvexService)
    TABLE_SERVICE(SplashService, QuorvexService)
    TABLE_SERVICE(AttService, GdprService)
    TABLE_SERVICE(FirebaseService, QuorvexService, GdprService)
    TABLE_SERVICE(CatalogService, QuorvexService, GdprService)
    TABLE_SERVICE(AnalyticsService, ConfigService, GdprService, AttService, FirebaseService)
    TABLE_SERVICE(AdService, AudioService, AppService, AttService, ProfileService, ConfigService, GdprService)
    TABLE_SERVICE(PurchaseService, CatalogService, ConfigService, ProfileService)
    TABLE_SERVICE(RevenueCatService, CatalogService, ProfileService, AppService, ConfigService)
    TABLE_SERVICE(NotificationService, ProfileService, AnalyticsService)
    TABLE_SERVICE(ConsentEventsService, AnalyticsService, AttService)
    TABLE_SERVICE(AdjustService, NotificationService, AttService, GdprService, NetworkService)
    TABLE_SERVICE(UserConsent, GdprService, AttService, NotificationService)
    TABLE_SERVICE(ConfigLoader)
    TABLE_SERVICE(BannerAdEnabler)
#undef TABLE_SERVICE

    std::vector<Task<>> LoadAll(const std::vector<Service*>& services)
    {
        // Starts the loads in the order given and returns their tasks in that same order. The
        // cycle test relies on this, since the first service loaded decides how the cycle is
        // reported.
        std::vector<Task<>> loads;
        for (Service* service : services)
            loads.push_back(service->Load());
        return loads;
    }
}

// Simulates the whole start by finishing loads one level at a time. The longest chain is
// ConfigService, ProfileService, QuorvexService, GdprService, AttService, AnalyticsService,
// NotificationService, UserConsent, which puts UserConsent at level 7.
TEST_F(ServiceFixture, TheGameStartGraphLoadsLevelByLevelEachServiceOnce)
{
    LoadRecord record;
    // The number is one more than the highest level among the requirements, or 0 without any.
    // AdjustService needs levels 6, 4, 3 and 1, so it gets 7. A changed requirement list above may
    // shift the numbers of the services that depend on it too.
    const std::vector<std::pair<Service*, int>> table = {
        {&Add<AppService>(record), 0},
        {&Add<ConfigService>(record), 0},
        {&Add<SharingService>(record), 0},
        {&Add<ProfileService>(record), 1},
        {&Add<NetworkService>(record), 1},
        {&Add<AudioService>(record), 2},
        {&Add<VibrationService>(record), 2},
        {&Add<QuorvexService>(record), 2},
        {&Add<GdprService>(record), 3},
        {&Add<SplashService>(record), 3},
        {&Add<AttService>(record), 4},
        {&Add<FirebaseService>(record), 4},
        {&Add<CatalogService>(record), 4},
        {&Add<AnalyticsService>(record), 5},
        {&Add<AdService>(record), 5},
        {&Add<PurchaseService>(record), 5},
        {&Add<RevenueCatService>(record), 5},
        {&Add<NotificationService>(record), 6},
        {&Add<ConsentEventsService>(record), 6},
        {&Add<AdjustService>(record), 7},
        {&Add<UserConsent>(record), 7},
        {&Add<ConfigLoader>(record), 0},
        {&Add<BannerAdEnabler>(record), 0},
    };
    context.Run();

    std::vector<Service*> services;
    for (const auto& row : table)
        services.push_back(row.first);
    // Started in reverse, so the order comes from the requirements, not from the callers.
    std::vector<Service*> reversed(services.rbegin(), services.rend());
    const auto loads = LoadAll(reversed);

    // Each wave finishes every load that is running; a service starts in the wave that equals
    // the longest chain of requirements below it.
    std::map<Service*, int> wave;
    // The pass that sees the last services start also completes them, so nothing is left open when
    // the loop ends normally. The limit of 20 is well above the 8 levels needed and ends the loop
    // if some service never starts.
    for (int level = 0; wave.size() < services.size() && level < 20; ++level)
    {
        // Collecting and completing are separate loops because completing a source starts
        // dependants right away, without a frame. Those append to record.Started, which would
        // invalidate the iteration over it and blend two levels into one wave.
        std::vector<Service*> running;
        for (Service* started : record.Started)
            if (!wave.contains(started))
            {
                wave[started] = level;
                running.push_back(started);
            }
        for (Service* service : running)
            record.Open[service].TrySetResult();
    }

    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an entry.
    EXPECT_TRUE(record.EarlyStarts.empty()) << record.EarlyStarts.front();
    for (const auto& [service, level] : table)
    {
        // Indexing gives 0 for a service that never started, which would match a level 0 row; the
        // run count below catches that case.
        EXPECT_EQ(wave[service], level) << service->ClassName();
        EXPECT_EQ(record.Runs[service], 1) << service->ClassName();
        EXPECT_TRUE(service->IsLoaded()) << service->ClassName();
    }
    for (const auto& load : loads)
        EXPECT_TRUE(load.IsCompletedSuccessfully());
    // Comparing the full list, not its size, makes a failure print the unexpected messages.
    EXPECT_EQ(Lines(LogType::Error), std::vector<std::string>{});
}

namespace
{
    // Fake without requirements that finishes at once. Runs counts initialisations and Bound shows
    // that the load went on to the Bind hook.
    class Plain : public Service
    {
    public:
        int Runs = 0;
        bool Bound = false;

    protected:
        Task<> InitializeAsync() override
        {
            ++Runs;
            return Platform::CompletedTask();
        }
        void Bind(Platform::DiContainer&) override { Bound = true; }
    };

    class Dependant : public Service
    {
    public:
        std::vector<RequireServiceAttribute> RequiredServices() const override { return RequireServices<Plain>(); }

    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}

// Loading the dependant is what loads Plain here, so Plain's later Load has to complete without a
// second initialisation.
TEST_F(ServiceFixture, ALoadedServiceLoadsAgainAtOnceAndLogsItsRequirements)
{
    auto& plain = Add<Plain>();
    auto& dependant = Add<Dependant>();
    context.Run();

    auto first = dependant.Load();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    auto again = plain.Load();
    EXPECT_TRUE(again.IsCompleted());
    // The one run comes from dependant.Load(); the direct Load call must not add another.
    EXPECT_EQ(plain.Runs, 1);
    EXPECT_TRUE(plain.Bound);
    EXPECT_TRUE(log.Contains(LogType::Log, "[LOG][Dependant]: Dependencies (Total 1): Plain"));
    // With no requirements the list after the colon is empty, so the expected text ends in a
    // space.
    EXPECT_TRUE(log.Contains(LogType::Log, "[LOG][Plain]: Dependencies (Total 0): "));
}

namespace
{
    // FaultName turns these values into array indexes, so the order here and the order of its
    // names must stay the same.
    enum class Fault
    {
        ThrowAtOnce,
        FailAfterWait,
        ThrowInBind,
    };

    // Fake that fails at a chosen point of its load. Except for ThrowAtOnce, the load waits on
    // Gate, which lets a test queue a dependant before the failure happens.
    class Faulty : public Service
    {
    public:
        explicit Faulty(Fault fault) : _fault(fault) {}
        TaskCompletionSource<> Gate;
        bool Bound = false;

    protected:
        Task<> InitializeAsync() override
        {
            if (_fault == Fault::ThrowAtOnce)
                throw std::runtime_error("broken at once");
            co_await Gate.GetTask();
            if (_fault == Fault::FailAfterWait)
                throw std::runtime_error("broken after a wait");
        }
        void Bind(Platform::DiContainer&) override
        {
            // Set before the throw, so the flag tells that Bind was reached even when it fails.
            Bound = true;
            if (_fault == Fault::ThrowInBind)
                throw std::runtime_error("broken bind");
        }

    private:
        Fault _fault;
    };

    // Ran shows that this service's own initialisation took place although its requirement failed.
    class NeedsFaulty : public Service
    {
    public:
        bool Ran = false;
        std::vector<RequireServiceAttribute> RequiredServices() const override { return RequireServices<Faulty>(); }

    protected:
        Task<> InitializeAsync() override
        {
            Ran = true;
            return Platform::CompletedTask();
        }
    };

    // BindCalled is true just for the fault inside Bind: a failed initialisation must keep Bind
    // from being called.
    struct FaultCase
    {
        Fault Where;
        const char* Message;
        bool BindCalled;
    };

    class ServiceFaults : public ServiceFixture, public ::testing::WithParamInterface<FaultCase>
    {
    };
}

std::string FaultName(const ::testing::TestParamInfo<FaultCase>& info)
{
    // Indexed by the enum value, so a new Fault needs an entry here. gtest uses the result in the
    // test name, which has to be unique within the suite.
    const char* names[] = {"ThrowAtOnce", "FailAfterWait", "ThrowInBind"};
    return names[static_cast<int>(info.param.Where)];
}

// A failure shows up in the log and in IsLoaded, not in the tasks: both the service's own load and
// the dependant's complete successfully. This keeps one broken service from stopping the start.
TEST_P(ServiceFaults, AFailedLoadIsLoggedAndItsWaitersGoOn)
{
    const FaultCase& c = GetParam();
    auto& faulty = Add<Faulty>(c.Where);
    auto& dependant = Add<NeedsFaulty>();
    context.Run();

    auto own = faulty.Load();
    auto waiting = dependant.Load();
    // Opened after both loads have begun, so in the two waiting cases the dependant is already
    // queued when the fault occurs. With ThrowAtOnce nothing waits on the gate.
    faulty.Gate.TrySetResult();

    EXPECT_TRUE(own.IsCompletedSuccessfully());
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_FALSE(faulty.IsLoaded());
    EXPECT_EQ(faulty.Bound, c.BindCalled);
    EXPECT_TRUE(dependant.Ran);
    EXPECT_TRUE(dependant.IsLoaded());
    EXPECT_TRUE(log.Contains(LogType::Exception, c.Message));
    // The gate is already open, so this call cannot hang on it, whether or not initialisation runs
    // again.
    EXPECT_TRUE(faulty.Load().IsCompletedSuccessfully());
}

INSTANTIATE_TEST_SUITE_P(Hooks, ServiceFaults,
                         ::testing::Values(FaultCase{Fault::ThrowAtOnce, "broken at once", false},
                                           FaultCase{Fault::FailAfterWait, "broken after a wait", false},
                                           FaultCase{Fault::ThrowInBind, "broken bind", true}),
                         FaultName);

namespace
{
    // Declared as a requirement but not added by the test, so the context has no binding for it.
    class Absent : public Service
    {
    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };

    class NeedsAbsent : public Service
    {
    public:
        std::vector<RequireServiceAttribute> RequiredServices() const override
        {
            // The missing service comes first on purpose of the check: Plain must still be
            // resolved after Absent has been skipped.
            return RequireServices<Absent, Plain>();
        }

    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}

TEST_F(ServiceFixture, ARequirementMissingFromTheContextIsReportedAndSkipped)
{
    auto& plain = Add<Plain>();
    auto& needy = Add<NeedsAbsent>();
    context.Run();

    // Skipped means left out altogether; the list holds no null entry for Absent.
    EXPECT_EQ(needy.Dependencies(), std::vector<Service*>{&plain});
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[ERROR][NeedsAbsent]: Trying to add Absent as dependency but it isn't exist in SceneContext"));
    EXPECT_TRUE(needy.Load().IsCompletedSuccessfully());
    EXPECT_TRUE(needy.IsLoaded());
}

namespace
{
    // First, Second and Third require each other in a ring, so some names are needed ahead of
    // their classes.
    class Second;
    class Third;

    class First : public Service
    {
    public:
        std::vector<RequireServiceAttribute> RequiredServices() const override;

    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };

    class Second : public Service
    {
    public:
        std::vector<RequireServiceAttribute> RequiredServices() const override { return RequireServices<Third>(); }

    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };

    class Third : public Service
    {
    public:
        std::vector<RequireServiceAttribute> RequiredServices() const override { return RequireServices<First>(); }

    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };

    std::vector<RequireServiceAttribute> First::RequiredServices() const
    {
        return RequireServices<Second>();
    }

    // The shortest possible cycle, a service that requires itself.
    class Selfish : public Service
    {
    public:
        std::vector<RequireServiceAttribute> RequiredServices() const override { return RequireServices<Selfish>(); }

    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}

// Waiting on a cycle would never end, so one wait has to be dropped. Second is loaded first, finds
// the path Second, Third, First, Second, and goes on without Third; First can then wait for
// Second, and Third for First.
TEST_F(ServiceFixture, ARequirementCycleIsReportedAndDoesNotHangTheStart)
{
    auto& first = Add<First>();
    auto& second = Add<Second>();
    auto& third = Add<Third>();
    auto& selfish = Add<Selfish>();
    context.Run();

    // Changing this order changes which service reports the ring and so the expected text below.
    auto loads = Platform::WhenAll(LoadAll({&second, &first, &third, &selfish}));

    EXPECT_TRUE(loads.IsCompletedSuccessfully());
    for (Service* service : std::vector<Service*>{&first, &second, &third, &selfish})
        EXPECT_TRUE(service->IsLoaded()) << service->ClassName();
    // The exact list also proves that a ring is reported once, not again by First and Third.
    EXPECT_EQ(
        Lines(LogType::Error),
        (std::vector<std::string>{
            "[ERROR][Second]: Requirement cycle Second -> Third -> First -> Second: loading without waiting for Third",
            "[ERROR][Selfish]: Requirement cycle Selfish -> Selfish: loading without waiting for Selfish"}));
}

namespace
{
    struct LogCase
    {
        Selvin::Core::BuildType Type;
        Platform::AppPlatform Where;
        bool EnableLogging;
        bool Written;
    };

    class ServiceLogGate : public ServiceFixture, public ::testing::WithParamInterface<LogCase>
    {
    };

    // Say writes one ordinary line and one error, so a single call shows what the gate lets
    // through for both.
    class Chatty : public Service
    {
    public:
        void Say()
        {
            Log("hello");
            LogError("trouble");
        }

    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}

std::string LogCaseName(const ::testing::TestParamInfo<LogCase>& info)
{
    const LogCase& c = info.param;
    // Any platform other than Editor is named Device; Release on Android with logging enabled
    // becomes ReleaseDeviceEnabled.
    return std::string(c.Type == Selvin::Core::BuildType::Release ? "Release" : "Development") +
           (c.Where == Platform::AppPlatform::Editor ? "Editor" : "Device") +
           (c.EnableLogging ? "Enabled" : "Disabled");
}

// The service is called directly, without context or load, because the gate depends on the build
// type, the platform and its own switch.
TEST_P(ServiceLogGate, LogLinesFollowTheBuildAndTheEditorSwitchErrorsAlwaysShow)
{
    const LogCase& c = GetParam();
    Selvin::Core::BuildInfo::Record build;
    build.Type = c.Type;
    // Replaces the record set by the fixture's constructor; the fixture's destructor resets it, so
    // the setting does not leak into later tests.
    Selvin::Core::BuildInfo::Use(build);
    // A second engine is needed because the platform is given at construction. The fixture's log
    // capture still receives its lines.
    Platform::Engine inner{Platform::EngineOptions{.Platform = c.Where}};
    inner.GetScenes().Register("Chat", [](Platform::Scene&) {});
    auto& chatty = inner.GetScenes().LoadScene("Chat").CreateObject("Chatty").AddComponent<Chatty>();
    chatty.SetEnableLogging(c.EnableLogging);

    chatty.Say();

    EXPECT_EQ(Lines(LogType::Log),
              c.Written ? std::vector<std::string>{"[LOG][Chatty]: hello"} : std::vector<std::string>{});
    EXPECT_EQ(Lines(LogType::Error), std::vector<std::string>{"[ERROR][Chatty]: trouble"});
}

using Platform::AppPlatform;
using Selvin::Core::BuildType;
// Log lines need a Development build, and in the Editor the switch must be on as well; on Android
// the switch makes no difference. All eight combinations are listed.
INSTANTIATE_TEST_SUITE_P(BuildsAndPlaces, ServiceLogGate,
                         ::testing::Values(LogCase{BuildType::Development, AppPlatform::Android, false, true},
                                           LogCase{BuildType::Development, AppPlatform::Android, true, true},
                                           LogCase{BuildType::Development, AppPlatform::Editor, false, false},
                                           LogCase{BuildType::Development, AppPlatform::Editor, true, true},
                                           LogCase{BuildType::Release, AppPlatform::Android, false, false},
                                           LogCase{BuildType::Release, AppPlatform::Android, true, false},
                                           LogCase{BuildType::Release, AppPlatform::Editor, false, false},
                                           LogCase{BuildType::Release, AppPlatform::Editor, true, false}),
                         LogCaseName);

namespace
{
    class Slow : public Service
    {
    public:
        TaskCompletionSource<> Gate;
        // Points at a flag in the test, which can still be read after the scene and this service
        // are gone. It must be set before loading, since the line after the wait writes through it
        // unchecked.
        bool* Resumed = nullptr;

    protected:
        Task<> InitializeAsync() override
        {
            co_await WhileAlive(Gate.GetTask());
            *Resumed = true;
        }
    };

    class NeedsSlow : public Service
    {
    public:
        std::vector<RequireServiceAttribute> RequiredServices() const override { return RequireServices<Slow>(); }

    protected:
        Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}

// WhileAlive must drop the rest of the initialisation once the scene is unloaded, while a
// dependant waiting on that load is released.
TEST_F(ServiceFixture, AServiceWhoseSceneUnloadsWhileItLoadsIsNeverResumed)
{
    bool resumed = false;
    auto& slow = Add<Slow>();
    slow.Resumed = &resumed;
    // Copied out beforehand, because the service must not be accessed after its scene unloads.
    auto gate = slow.Gate;
    auto& dependant = Add<NeedsSlow>();
    context.Run();
    auto waiting = dependant.Load();

    engine.GetScenes().UnloadSceneAsync(scene);
    // Gives the requested unload a frame to run before the gate opens.
    engine.RunFrame();
    gate.TrySetResult();

    EXPECT_FALSE(resumed);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

// Plain is bound but not loaded, so termination must not depend on a load having started.
TEST_F(ServiceFixture, DisposingTheContextTerminatesEveryService)
{
    auto& plain = Add<Plain>();
    context.Run();
    EXPECT_FALSE(plain.Terminated());

    context.Dispose();

    EXPECT_TRUE(plain.Terminated());
}

namespace
{
    // Loads by waiting on a source it does not own, with nothing written around the wait.
    class WaitsOnASource : public Service
    {
    public:
        // Optional so that a test can destroy the source while the service is still waiting on it.
        std::optional<TaskCompletionSource<>> Source{std::in_place};
        // Stays empty unless a coroutine body runs on after its wait; the catch block writes too,
        // so a cancellation delivered as an exception would also be noticed.
        std::vector<std::string> Trace;

        // A wait started outside the load, to check that termination covers more than
        // InitializeAsync.
        Task<> WaitAgain()
        {
            co_await Platform::NextFrame();
            Trace.push_back("resumed after the frame");
        }

    protected:
        Task<> InitializeAsync() override
        {
            try
            {
                co_await Source->GetTask();
                Trace.push_back("resumed");
            }
            catch (...)
            {
                Trace.push_back("caught");
            }
        }
    };
}

enum class LateOutcome
{
    Completes,
    Fails,
    Abandoned,
};

struct ServiceTermination : ServiceFixture, ::testing::WithParamInterface<LateOutcome>
{
};

// Both coroutines are suspended when the context is disposed. The load's task completes so its
// waiters can go on, whereas the task of the direct call ends as canceled.
TEST_P(ServiceTermination, AServiceTerminatedWhileItWaitsNeverResumesWhateverItsSourceDoesLater)
{
    auto& service = Add<WaitsOnASource>();
    context.Run();
    Task<> waiting = service.Load();
    Task<> other = service.WaitAgain();

    context.Dispose();
    EXPECT_TRUE(service.Terminated());
    EXPECT_TRUE(waiting.IsCompletedSuccessfully()) << "the waiters of its load go on";
    EXPECT_TRUE(other.IsCanceled());

    switch (GetParam())
    {
    case LateOutcome::Completes:
        service.Source->TrySetResult();
        break;
    case LateOutcome::Fails:
        service.Source->TrySetException(std::make_exception_ptr(std::runtime_error("late")));
        break;
    case LateOutcome::Abandoned:
        // Destroys the source without a result, so the wait on it can no longer be completed
        // normally.
        service.Source.reset();
        break;
    }
    // Lets the frame awaited by WaitAgain pass, so a coroutine that was still scheduled would
    // leave its mark in Trace.
    engine.RunFrames(2);
    EXPECT_TRUE(service.Trace.empty());
    // The load's task completed successfully above, yet the service does not count as loaded:
    // completion releases waiters and says nothing about success.
    EXPECT_FALSE(service.IsLoaded());
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// Without a name function gtest numbers the cases 0 to 2 in this order.
INSTANTIATE_TEST_SUITE_P(LateOutcomes, ServiceTermination,
                         ::testing::Values(LateOutcome::Completes, LateOutcome::Fails, LateOutcome::Abandoned));
