#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/TaskScope.h"
#include "platform/di/Interfaces.h"
#include "platform/scene/Routine.h"

#include <cstdint>
#include <list>
#include <memory>

namespace Platform
{
    class DiContainer;
    class SceneObject;
    class Scene;

    // Behaviour on a scene object. The engine calls the hooks in this order: Awake once when
    // the object is first active in the hierarchy; OnEnable each time it becomes active and
    // enabled; Start once before its first Update; Update and LateUpdate every frame while
    // active and enabled; OnDisable when it stops being so; OnDestroy at the end of the frame
    // it was destroyed in, only if it woke.
    //
    // Routines and asynchronous work end with the component: StartRoutine's routines stop when
    // the object is deactivated or destroyed. Every Task coroutine that is a member of the
    // component belongs to its Scope() (see TaskScope), which ends when the component is
    // destroyed, before its OnDestroy, or at the latest when it is freed: a wait of such a
    // coroutine never resumes after that. DestroyCancellationToken() is the scope's token.
    class Component : public IInjectable
    {
    public:
        Component() = default;
        Component(const Component&) = delete;
        Component& operator=(const Component&) = delete;
        ~Component() override;

        SceneObject& Object() const { return *_object; }
        Scene& GetScene() const;
        // The container of the platform's parts (the application, the clock, input,
        // preferences, resources, the scenes), for what a component uses before or without
        // being injected.
        DiContainer& Root() const;

        bool Enabled() const { return _enabled; }
        void SetEnabled(bool enabled);
        bool IsActiveAndEnabled() const;
        bool IsDestroyed() const { return _destroyQueued; }

        // Starts routine on this component; its first step runs at once. Refused with an
        // error while the object is inactive.
        RoutineHandle StartRoutine(Routine routine);
        void StopRoutine(RoutineHandle handle);
        void StopAllRoutines();
        bool IsRoutineRunning(RoutineHandle handle) const;

        const TaskScope& Scope() const noexcept { return _scope; }
        CancellationToken DestroyCancellationToken() const { return _scope.Token(); }
        // Binds the member coroutines to the scope.
        const Detail::ScopeCorePtr& BoundScope() const noexcept { return _scope.Core(); }

        // Injection by the runtime type it was added as (see DiContainer).
        void Inject(DiContainer& container) final;
        std::weak_ptr<const void> Lifetime() const final { return _scope.Lifetime(); }

    protected:
        virtual void Awake() {}
        virtual void OnEnable() {}
        virtual void Start() {}
        virtual void Update() {}
        virtual void LateUpdate() {}
        virtual void OnDisable() {}
        virtual void OnDestroy() {}

        // The app gained or lost focus, went to the background or came back, is quitting.
        virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
        virtual void OnApplicationPause(bool paused) { (void)paused; }
        virtual void OnApplicationQuit() {}

        // The object was moved under another parent.
        virtual void OnParentChanged() {}

    private:
        friend class SceneObject;
        friend class Engine;
        friend class RoutineRunner;

        using Injector = void (*)(DiContainer&, Component&);

        void RunRoutines(std::uint64_t frame, double time);

        SceneObject* _object = nullptr;
        Injector _injector = nullptr;
        bool _enabled = true;
        bool _awoken = false;
        bool _enabledCalled = false;
        bool _started = false;
        bool _destroyQueued = false;

    protected:
        // For owners that end their work before they are destroyed (a terminated service).
        void EndScope() { _scope.Cancel(); }

    private:
        TaskScope _scope;
        std::unique_ptr<RoutineRunner> _routines;
    };
}
