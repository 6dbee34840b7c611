// One loss of focus with a month of reminders: the manager stores what it keeps
// ("notifications.bin", atomically) and the reminders' service makes the month's schedule and
// the come-back reminder again, each handed to the device stand-in at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/FirebaseRemoteConfigStandIn.h"
#include "platform/sdk/NotificationCenterStandIn.h"
#include "rules/NumbersGame.h"
#include "services/AnalyticsService.h"
#include "services/AndroidNotificationsPlatform.h"
#include "services/AppService.h"
#include "services/BuildInfo.h"
#include "services/ConfigService.h"
#include "services/GameNotificationsManager.h"
#include "services/GdprService.h"
#include "services/ICampaignSdk.h"
#include "services/LevelConfig.h"
#include "services/ModulesHistory.h"
#include "services/NotificationService.h"
#include "services/ProfileService.h"

using namespace Korvane::Orlath;
using namespace Korvane::Orlath::Notifications;

namespace
{
    // Satisfies the ICampaignSdk binding without any SDK behind it: initialising does nothing and
    // the client id is a constant.
    class CampaignSdk : public ICampaignSdk
    {
    public:
        void InitializeSdk(const std::string&, const std::string&, Platform::AppPlatform) override {}
        std::optional<std::string> ClientId() const override { return "bench"; }
    };

    // Lets the benchmark supply its bindings as a function. Bind has to be set before the context
    // runs the installer, because calling an empty std::function throws std::bad_function_call.
    class Installer : public Platform::Component, public Platform::IInstaller
    {
    public:
        std::function<void(Platform::DiContainer&)> Bind;
        void InstallBindings(Platform::DiContainer& container) override { Bind(container); }
    };

    // The focus hooks, called directly so that no other service's work is measured.
    class Manager : public GameNotificationsManager
    {
    public:
        void Focus(bool hasFocus) { OnApplicationFocus(hasFocus); }
    };

    // Puts a service on a scene object of its own and queues its binding for the installer to run
    // later. The queued function refers to the component itself, not to a local of this call, so
    // it stays valid as long as the scene keeps the component.
    template <class T>
    T& AddService(Platform::Scene& scene, std::vector<std::function<void(Platform::DiContainer&)>>& binds)
    {
        T& service = scene.CreateObject("Service").AddComponent<T>();
        binds.push_back([&service](Platform::DiContainer& c) { c.Bind<T>(service); });
        return service;
    }

    // Builds a small scene holding the services, loads the reminders' service, saves a game and
    // then times only the loss of focus. The library may call this function several times while it
    // settles on an iteration count, so the setup has to work from the beginning each time.
    void BM_FocusLossWithAMonthOfReminders(benchmark::State& run)
    {
        Platform::Log::SetStderrEnabled(false);
        const auto folder =
            std::filesystem::temp_directory_path() / ("numbers-bench-notifications-" + std::to_string(::getpid()));
        // Clears what an earlier call in this process may have left, so the manager doesn't start
        // from an old notifications.bin.
        std::filesystem::remove_all(folder);
        Selvin::Core::BuildInfo::Use({});
        Platform::FirebaseRemoteConfigStandIn::DefaultInstance().SetFetchMode(
            Platform::FirebaseRemoteConfigStandIn::FetchMode::Fail);
        // A Friday noon, an hour east of universal time.
        Platform::FixedWallClock clock(Platform::DateTime::FromParts(2026, 12, 18, 11));
        // The offset is in seconds: 11:00 plus 3600 s gives 12:00 local time. With clock and zone
        // both fixed, each iteration schedules from the same moment.
        Platform::FixedTimeZone zone(3600);
        {
            // The engine lives in this inner block so that it and its services are destroyed
            // before the shared settings are reset and the folder is deleted below.
            Platform::EngineOptions options;
            options.FixedDelta = 1.0 / 64.0;
            options.DataDir = folder;
            Platform::Engine engine(options);
            engine.GetScenes().Register("Starter", [](Platform::Scene&) {});
            Platform::Scene& scene = engine.GetScenes().LoadScene("Starter");
            auto& root = scene.CreateObject("Root");
            auto& context = root.AddComponent<Platform::SceneContext>();
            auto& installer = root.AddComponent<Installer>();
            context.AddInstaller(installer);
            CampaignSdk sdk;
            Modules::ModulesHistory history;
            std::vector<std::function<void(Platform::DiContainer&)>> binds;
            AddService<AppService>(scene, binds);
            auto& config = AddService<ConfigService>(scene, binds);
            // One level with one default range entry, the same shape as the LevelConfig built
            // further down for the saved game.
            config.SetConfigText(R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}]})");
            auto& profiles = AddService<ProfileService>(scene, binds);
            AddService<GdprService>(scene, binds);
            AddService<AnalyticsService>(scene, binds);
            auto& service = AddService<NotificationService>(scene, binds);
            auto& manager = scene.CreateObject("GameNotificationsManager").AddComponent<Manager>();
            manager.SetMode(OperatingMode::ClearOnForegrounding | OperatingMode::RescheduleAfterClearing);
            manager.SetTime(clock, zone);
            service.SetManager(&manager);
            // Captures by reference, so the list of binds is read when the installer runs; a
            // service added after context.Run() would not be bound.
            installer.Bind = [&](Platform::DiContainer& c) {
                c.Bind<ICampaignSdk>(sdk);
                c.Bind<Modules::ModulesHistory>(history);
                for (auto& bind : binds)
                    bind(c);
            };
            context.Run();
            auto load = service.Load();
            engine.RunUntil([&] { return load.IsCompleted(); }, 100);
            // The wait above can also end at its limit of 100, so the service itself is asked
            // whether it loaded before anything is timed.
            if (!service.IsLoaded())
            {
                run.SkipWithError("the reminders' service did not load");
                return;
            }
            // A new game is saved: the come-back reminder invites to play it.
            auto level = std::make_shared<Configs::LevelConfig>();
            level->NumbersRangeParamsConfigs().emplace_back();
            Korvane::Puzzles::Numbers::NumbersGame game(level, 5);
            game.InitializeGame(nullptr);
            // No undo history is passed, only the state of the game.
            profiles.Current().UpdatePuzzleSate(game.State(), std::nullopt);

            for (auto _ : run)
            {
                // Only this call is timed. Focus is regained with the timer paused, so that the
                // next iteration again measures a change from focused to unfocused.
                manager.Focus(false);
                run.PauseTiming();
                manager.Focus(true);
                run.ResumeTiming();
            }
            auto* platform = manager.Platform();
            // The loop ends with focus regained, so focus is lost once more to let the counters
            // describe what is scheduled and stored after a loss.
            manager.Focus(false);
            run.counters["held"] =
                static_cast<double>(dynamic_cast<AndroidNotificationsPlatform*>(platform)->Center().Scheduled().size());
            // Read before the block ends, while the folder still exists; file_size throws if the
            // file is absent.
            run.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "notifications.bin"));
        }
        Selvin::Core::BuildInfo::Reset();
        Platform::FirebaseRemoteConfigStandIn::DefaultInstance().Reset();
        std::filesystem::remove_all(folder);
    }
    BENCHMARK(BM_FocusLossWithAMonthOfReminders)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
