/*
 * Drives a small module through its whole life and checks the order of its states, its bindings,
 * its refusals and the delivery of its result. Module, installer, service and event subscriptions
 * write to one shared trace, so a test can compare the exact sequence. The service's gate decides
 * when loading ends, which lets tests stop inside Init without running frames. Init comes first,
 * then Begin, and a result appears once the token is finished and the module has begun.
 */
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "services/Service.h"
#include "shell/Module.h"
#include "shell/ModuleToken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvane::Orlath::Modules;
using Platform::Task;

namespace
{
    // The using declaration makes Finish public, so tests can end the module directly.
    class CountToken : public ModuleToken<int>
    {
    public:
        using ModuleToken<int>::Finish;
    };

    // Adds nothing to the module but a trace entry for each state it is about to enter.
    class CountModule : public Module<int, CountToken>
    {
    public:
        std::vector<std::string>* trace = nullptr;

    protected:
        Task<> StatePreprocessor(ModuleState state) override
        {
            // The base step is awaited first, so the entry is written once it is done. State()
            // still gives the old state at that point, hence lines such as "pre Loading while
            // NotInitialized".
            co_await Module<int, CountToken>::StatePreprocessor(state);
            if (trace)
                trace->push_back("pre " + ToString(state) + " while " + ToString(State()));
        }
    };

    // A scene object that wants what the module's own installer binds.
    class Watcher : public Platform::Component, public Platform::IInitializable
    {
    public:
        CountToken* token = nullptr;
        IModuleProvider* module = nullptr;
        // Starts at a value that differs from the expected Initializing, so a run in which
        // Initialize was never called fails the check.
        ModuleState stateAtInitialize = ModuleState::NotInitialized;

        // Keeps addresses rather than copies, so a test can check that these are the module's own
        // objects.
        void Construct(CountToken& t, IModuleProvider& m)
        {
            token = &t;
            module = &m;
        }
        // Samples the state at the moment of the call; later transitions don't alter it.
        void Initialize() override { stateAtInitialize = module->State(); }
    };

    class Installer : public Platform::Component, public Platform::IInstaller
    {
    public:
        // Both pointers are filled in by the scene builder and must be set before the module
        // installs, as InstallBindings dereferences them.
        Watcher* watcher = nullptr;
        std::vector<std::string>* trace = nullptr;
        void InstallBindings(Platform::DiContainer& container) override
        {
            trace->push_back("install");
            // Bound under two types: as itself, and as IInitializable so that the context run
            // finds it and calls Initialize.
            container.Bind<Watcher, Platform::IInitializable>(*watcher);
        }
    };

    // A module service whose load is held open until the test lets it finish.
    class HeldService : public Korvane::Utilities::Services::Service
    {
    public:
        std::vector<std::string>* trace = nullptr;
        Platform::TaskCompletionSource<> gate;

    protected:
        Task<> InitializeAsync() override
        {
            // The two entries bracket the wait, so the trace shows that no other step slips in
            // while the service loads.
            trace->push_back("service loads");
            co_await gate.GetTask();
            trace->push_back("service loaded");
        }
    };

    // Holds the loaded scene and the trace. The trace is declared before the engine and so is
    // destroyed after it, which keeps the address held by the components valid for as long as they
    // exist.
    struct ModuleScene
    {
        std::vector<std::string> trace;
        Platform::Engine engine{Platform::EngineOptions{1.0 / 64}};
        CountModule* module = nullptr;
        Watcher* watcher = nullptr;
        HeldService* service = nullptr;

        ModuleScene()
        {
            engine.GetScenes().Register("Count", [this](Platform::Scene& scene) {
                auto& root = scene.CreateObject("CountModule");
                module = &root.AddComponent<CountModule>();
                auto& installer = root.AddComponent<Installer>();
                watcher = &root.CreateChild("Watcher", false).AddComponent<Watcher>();
                service = &root.CreateChild("Service").AddComponent<HeldService>();
                installer.watcher = watcher;
                installer.trace = &trace;
                service->trace = &trace;
                module->trace = &trace;
                module->AddInstaller(installer);
                module->SetServices({service});
            });
            // Loading runs the builder above, which sets the module pointer the subscriptions
            // need. It does not call Init, so subscribing afterwards still catches the first
            // transition out of NotInitialized.
            engine.GetScenes().LoadScene("Count");
            willSub = module->OnStateWillChange().Subscribe([this](ModuleState from, ModuleState to) {
                trace.push_back("will " + ToString(from) + ">" + ToString(to));
            });
            didSub = module->OnStateDidChange().Subscribe([this](ModuleState from, ModuleState to) {
                trace.push_back("did " + ToString(from) + ">" + ToString(to));
            });
        }

        // Init is called with the gate still closed and has to wait; opening the gate then
        // completes it inside TrySetResult, with no frame run. The function returns void because
        // the ASSERT macros need that.
        void InitAndBegin()
        {
            auto init = module->Init();
            service->gate.TrySetResult();
            ASSERT_TRUE(init.IsCompletedSuccessfully());
            auto begin = module->Begin();
            ASSERT_TRUE(begin.IsCompletedSuccessfully());
        }

        // Declared last and so destroyed first, while the module, engine and trace they refer to
        // still exist.
        Platform::Subscription willSub;
        Platform::Subscription didSub;
    };

    // Kept apart from ModuleScene so that a table test can build a new scene for each case, while
    // TEST_F tests get one per test.
    struct ModuleFixture : ::testing::Test, ModuleScene
    {
    };
}

TEST_F(ModuleFixture, RunsEveryStateInOrderWithServicesBeforeInstallersAndTheResultLast)
{
    auto init = module->Init();
    EXPECT_FALSE(init.IsCompleted()) << "the module service is still loading";
    EXPECT_EQ(module->State(), ModuleState::Loading);
    service->gate.TrySetResult();
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_EQ(watcher->stateAtInitialize, ModuleState::Initializing)
        << "scene objects are initialised by the context run, before Initialized";

    ASSERT_TRUE(module->Begin().IsCompletedSuccessfully());
    // Running alone yields no result; the task stays pending until the token is finished with 7.
    auto result = module->WaitForResult();
    EXPECT_FALSE(result.IsCompleted());
    watcher->token->Finish(7);
    ASSERT_TRUE(result.IsCompletedSuccessfully());
    EXPECT_EQ(result.Result(), 7);
    EXPECT_EQ(module->State(), ModuleState::Finished);

    // Each transition leaves three entries in the order will, pre, did. The service loads after
    // the change to Loading and before Initializing is announced, while "install" falls between
    // entering Initializing and announcing Initialized.
    const std::vector<std::string> expected{
        "will NotInitialized>Loading",
        "pre Loading while NotInitialized",
        "did NotInitialized>Loading",
        "service loads",
        "service loaded",
        "will Loading>Initializing",
        "pre Initializing while Loading",
        "did Loading>Initializing",
        "install",
        "will Initializing>Initialized",
        "pre Initialized while Initializing",
        "did Initializing>Initialized",
        "will Initialized>Running",
        "pre Running while Initialized",
        "did Initialized>Running",
        "will Running>Finished",
        "pre Finished while Running",
        "did Running>Finished",
    };
    EXPECT_EQ(trace, expected);
}

TEST_F(ModuleFixture, InstallerBindsTheTokenAndTheModuleForTheScene)
{
    InitAndBegin();
    EXPECT_EQ(watcher->token, &module->Token());
    // The cast selects the module's IModuleProvider part, the same type of pointer the watcher
    // received.
    EXPECT_EQ(watcher->module, static_cast<IModuleProvider*>(module));
}

TEST(ModuleTest, CallsInTheWrongStateAreLoggedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        int initsBefore; // Init calls (each completed) before the call under test
        bool beginBefore;
        int call; // 0 Init, 1 Begin
        const char* message;
        ModuleState stateAfter;
    };
    // Each row sets up a state, makes one call too early or too often, and expects the state to
    // stay put. In "init twice", one Init leads to Initialized, and the second is logged and
    // leaves it there.
    const Case cases[] = {
        {"begin before init", 0, false, 1,
         "CountModule: You can run module only if his state is Initialized. Current state is NotInitialized",
         ModuleState::NotInitialized},
        {"init twice", 1, false, 0,
         "CountModule: You can initialize module only if his state is NotInitialized. Current state is Initialized",
         ModuleState::Initialized},
        {"begin twice", 1, true, 1,
         "CountModule: You can run module only if his state is Initialized. Current state is Running",
         ModuleState::Running},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleScene fixture;
        // The gate is opened ahead of time, so Init runs straight through.
        fixture.service->gate.TrySetResult();
        for (int i = 0; i < c.initsBefore; ++i)
        {
            ASSERT_TRUE(fixture.module->Init().IsCompletedSuccessfully());
        }
        if (c.beginBefore)
        {
            ASSERT_TRUE(fixture.module->Begin().IsCompletedSuccessfully());
        }
        // Drops the entries made by the set-up, so the final emptiness check speaks only for the
        // call under test.
        fixture.trace.clear();

        Platform::LogCapture log;
        Task<> task = c.call == 0 ? fixture.module->Init() : fixture.module->Begin();
        // A refused call still returns a successfully completed task; the log entry is the only
        // sign of the refusal.
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_TRUE(log.Contains(Platform::LogType::Error, c.message));
        EXPECT_EQ(fixture.module->State(), c.stateAfter);
        EXPECT_TRUE(fixture.trace.empty()) << "no state event";
    }
}

TEST_F(ModuleFixture, OnlyTheFirstFinishCounts)
{
    InitAndBegin();
    Platform::LogCapture log;
    module->Token().Finish(1);
    module->Token().Finish(2);
    // The wait begins after both Finish calls, so the value 1 has to be kept until someone asks
    // for it. The second call is dropped silently, without an error in the log.
    auto result = module->WaitForResult();
    ASSERT_TRUE(result.IsCompletedSuccessfully());
    EXPECT_EQ(result.Result(), 1);
    EXPECT_EQ(log.Count(Platform::LogType::Error), 0u);
}

TEST_F(ModuleFixture, TokenFinishedBeforeTheModuleRunsIsDeliveredOnceItRuns)
{
    auto init = module->Init();
    service->gate.TrySetResult();
    ASSERT_TRUE(init.IsCompletedSuccessfully());

    Platform::LogCapture log;
    watcher->token->Finish(3); // e.g. the back key while the curtain lifts
    // The value 3 is already set, yet the task stays pending because the module is only
    // Initialized. Begin then passes through Running to Finished and completes this same task.
    auto result = module->WaitForResult();
    EXPECT_FALSE(result.IsCompleted());
    EXPECT_EQ(module->State(), ModuleState::Initialized);

    ASSERT_TRUE(module->Begin().IsCompletedSuccessfully());
    ASSERT_TRUE(result.IsCompletedSuccessfully());
    EXPECT_EQ(result.Result(), 3);
    EXPECT_EQ(module->State(), ModuleState::Finished);
    EXPECT_EQ(log.Count(Platform::LogType::Error), 0u);
    EXPECT_EQ(trace.back(), "did Running>Finished");
}

TEST_F(ModuleFixture, UnloadingAWaitingModuleLeavesNothingToResume)
{
    InitAndBegin();
    auto result = module->WaitForResult();
    Platform::Scene* scene = engine.GetScenes().GetSceneByName("Count");
    ASSERT_NE(scene, nullptr);
    // The result is still being awaited here. Unloading has to cancel that wait rather than leave
    // it pending, and the frame that follows lets the unload take effect.
    engine.GetScenes().UnloadSceneAsync(*scene);
    engine.RunFrame();
    EXPECT_TRUE(result.IsCanceled());
}
