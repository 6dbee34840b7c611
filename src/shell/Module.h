#pragma once

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Interfaces.h"
#include "platform/scene/SceneContext.h"
#include "shell/IModuleProvider.h"
#include "shell/ModuleState.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Utilities::Services
{
    class Service;
}

namespace Korvane::Orlath::Modules
{
    // Module<> is the root of a module scene: it owns the scene's context and lists the
    // scene's own services. Module<TResult> adds the lifecycle and the result;
    // Module<TResult, TToken> the token that code inside the scene finishes the module with.
    template <class... T>
    class Module;

    template <>
    class Module<> : public Platform::SceneContext
    {
    public:
        using Service = Korvane::Utilities::Services::Service;

        const std::vector<Service*>& Services() const { return _services; }
        // Set by the scene builder.
        void SetServices(std::vector<Service*> services) { _services = std::move(services); }

        // The module's class name without namespaces ("MenuModule").
        std::string ModuleName() const;

    protected:
        // Load() of every module service, together.
        Platform::Task<> LoadServices() const;
        // "{0}: You can <what> only if <its> state is {1}. Current state is {2}".
        void LogWrongState(const std::string& what, ModuleState required, ModuleState current) const;

    private:
        std::vector<Service*> _services;
    };

    template <class TModuleResult>
    class Module<TModuleResult> : public Module<>
    {
    public:
        using ResultType = TModuleResult;
        using StateEvent = IModuleProvider::StateEvent;

        virtual StateEvent& OnStateWillChange() { return _onStateWillChange; }
        virtual StateEvent& OnStateDidChange() { return _onStateDidChange; }
        virtual ModuleState State() const { return _state; }

        // NotInitialized -> Loading (module services load) -> Initializing (the context runs)
        // -> Initialized.
        Platform::Task<> Init()
        {
            if (_state != ModuleState::NotInitialized)
            {
                LogWrongState("initialize module only if his", ModuleState::NotInitialized, _state);
                co_return;
            }
            co_await SetState(ModuleState::Loading);
            co_await LoadServices();
            co_await SetState(ModuleState::Initializing);
            Run();
            co_await SetState(ModuleState::Initialized);
        }

        Platform::Task<> Begin()
        {
            if (_state != ModuleState::Initialized)
            {
                LogWrongState("run module only if his", ModuleState::Initialized, _state);
                co_return;
            }
            co_await SetState(ModuleState::Running);
            _running.TrySetResult();
        }

        Platform::Task<TModuleResult> WaitForResult() const { return _localToken.GetTask(); }

    protected:
        // Runs while the state changes, before State takes the new value.
        virtual Platform::Task<> StatePreprocessor(ModuleState state)
        {
            (void)state;
            return Platform::CompletedTask();
        }

        void SetResult(TModuleResult result) { this->Scope().Start(SetResultAsync(std::move(result))); }

        // Completes once Begin has set Running and every listener has seen it.
        Platform::Task<> WhenRunning() const { return _running.GetTask(); }

    private:
        Platform::Task<> SetState(ModuleState state)
        {
            if (_state == state)
                co_return;
            ModuleState old = _state;
            _onStateWillChange.Raise(old, state);
            co_await StatePreprocessor(state);
            _state = state;
            _onStateDidChange.Raise(old, state);
        }

        Platform::Task<> SetResultAsync(TModuleResult result)
        {
            if (_state != ModuleState::Running)
            {
                LogWrongState("finish module only if its", ModuleState::Running, _state);
                co_return;
            }
            co_await SetState(ModuleState::Finished);
            _localToken.TrySetResult(std::move(result));
        }

        Platform::TaskCompletionSource<TModuleResult> _localToken;
        Platform::TaskCompletionSource<> _running;
        StateEvent _onStateWillChange;
        StateEvent _onStateDidChange;
        ModuleState _state = ModuleState::NotInitialized;
    };

    template <class TModuleResult, class TModuleToken>
    class Module<TModuleResult, TModuleToken> : public Module<TModuleResult>, public IModuleProvider
    {
    public:
        using TokenType = TModuleToken;
        using StateEvent = IModuleProvider::StateEvent;

        // Binds the token and the module into the module's container.
        class LocalInstaller : public Platform::IInstaller
        {
        public:
            LocalInstaller(IModuleProvider& module, TModuleToken& token) : _module(module), _token(token) {}

            void InstallBindings(Platform::DiContainer& container) override
            {
                container.Bind<TModuleToken>(_token);
                container.Bind<IModuleProvider>(_module);
            }

        private:
            IModuleProvider& _module;
            TModuleToken& _token;
        };

        StateEvent& OnStateWillChange() override { return Module<TModuleResult>::OnStateWillChange(); }
        StateEvent& OnStateDidChange() override { return Module<TModuleResult>::OnStateDidChange(); }
        ModuleState State() const override { return Module<TModuleResult>::State(); }

        TModuleToken& Token() { return _globalToken; }

    protected:
        Platform::Task<> StatePreprocessor(ModuleState state) override
        {
            co_await Module<TModuleResult>::StatePreprocessor(state);
            if (state == ModuleState::Initializing)
                this->AddInstaller(std::make_shared<LocalInstaller>(*this, _globalToken));
            else if (state == ModuleState::Running)
            {
                this->Container().Inject(_globalToken);
                this->Scope().Start(WaitForToken());
            }
        }

    private:
        // A token may be finished before the module runs (a back key while the curtain
        // lifts); its result is then delivered as soon as the module is running.
        Platform::Task<> WaitForToken()
        {
            TModuleResult result = co_await _globalToken.Task();
            co_await this->WhenRunning();
            this->SetResult(std::move(result));
        }

        TModuleToken _globalToken;
    };
}
