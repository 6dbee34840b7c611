#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "services/RequireServiceAttribute.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Utilities::Services
{
    // A long-lived facility of the game. A service names the services it needs by overriding
    // RequiredServices(); Load() loads it once, after every one of them has loaded, so the
    // requirement lists alone order the start of the app.
    //
    // Life: constructed -> injected (Construct) -> initialised by the container (requirements
    // resolved, then OnInitialize) -> loading (first Load: InitializeAsync, then Bind) ->
    // loaded -> terminated (the container's dispose hook calls Terminate, then ends the
    // service's task scope: its member coroutines stop where they wait, as when it is destroyed).
    //
    // A service with collaborators of its own writes, as the container asks of a class whose
    // base has a Construct too:
    //     void InjectDependencies(Platform::DiContainer& c)
    //     {
    //         c.Call(*this, &Service::Construct);
    //         c.Call(*this, &ProfileService::Construct);
    //     }
    class Service : public Platform::Component, public Platform::IInitializable, public Platform::IDisposable
    {
    public:
        Service() = default;
        ~Service() override;

        // Injection: keeps the container that Bind registers into.
        void Construct(Platform::DiContainer& container);

        // Loads the service once; every call returns a task that completes, never failing,
        // when that load has ended (successfully or not).
        Platform::Task<> Load();

        // Set once the load has fully succeeded.
        bool IsLoaded() const { return _isLoaded; }
        // Set once the load has ended, whether it succeeded (IsLoaded) or failed.
        bool HasLoadEnded() const { return _task && _task->GetTask().IsCompleted(); }
        bool Terminated() const { return _terminated; }

        // Editor-set on the scene object: inside the editor, Log writes only when this is set.
        void SetEnableLogging(bool enabled) { _enableLogging = enabled; }
        bool EnableLogging() const { return _enableLogging; }

        // This class's required services, then its base classes', each in declaration order.
        virtual std::vector<RequireServiceAttribute> RequiredServices() const { return {}; }
        // The requirements found when the container initialised the service, in list order.
        const std::vector<Service*>& Dependencies() const { return _dependencies; }

        // The short name of the runtime class ("ConfigService").
        std::string ClassName() const;

    protected:
        // Runs once the requirements are resolved, before any load.
        virtual void OnInitialize() {}
        // The service's own start-up work.
        virtual Platform::Task<> InitializeAsync() = 0;
        // Registers what the service offers, after it has loaded.
        virtual void Bind(Platform::DiContainer& container) { (void)container; }
        // Overrides call the base. The service's scope ends right after it.
        virtual void Terminate() { _terminated = true; }

        // "[LOG][Class]: message", only in builds that are not release builds and, inside
        // the editor, only when logging is enabled on the object.
        void Log(std::string_view message) const;
        // "[ERROR][Class]: message", always.
        void LogError(std::string_view message) const;

        // The task, cancelled instead when this service ends first (its scope: terminated or
        // destroyed). Member coroutines of the service belong to its scope already; lambdas and
        // callbacks await through this whatever may outlive the service.
        template <class T>
        Platform::Task<T> WhileAlive(Platform::Task<T> task) const
        {
            return Scope().WhileAlive(std::move(task));
        }

        Platform::DiContainer* Container() const { return _container; }

    private:
        // The container's hooks.
        void Initialize() final;
        void Dispose() final;

        Platform::Task<> RunLoad();
        bool Reaches(const Service& from, std::vector<const Service*>& path) const;

        bool _enableLogging = false;
        std::vector<Service*> _dependencies;
        std::optional<Platform::TaskCompletionSource<bool>> _task;
        Platform::CancellationRegistration _loadEnds;
        Platform::DiContainer* _container = nullptr;
        bool _isLoaded = false;
        bool _terminated = false;
    };
}
