#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/di/Interfaces.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <list>
#include <memory>

namespace Platform
{
    class SceneObject;
    class Scene;

    // Behaviour on a scene object. The engine calls the hooks in this order: Awake once when
    // the object is first active in the hierarchy; OnEnable each time it becomes active and
    // enabled; Start once before its first Update; Update and LateUpdate every frame while
    // active and enabled; OnDisable when it stops being so; OnDestroy at the end of the frame
    // it was destroyed in, only if it woke.
    //
    // Routines and owner-bound waits end with the component: StartRoutine's routines stop when
    // the object is deactivated or destroyed; DestroyCancellationToken() is cancelled when it is
    // destroyed.
    class Component : public IInjectable
    {
    public:
        Component() = default;
        Component(const Component&) = delete;
        Component& operator=(const Component&) = delete;
        ~Component() override;

        SceneObject& Object() const { return *_object; }
        Scene& GetScene() const;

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

        CancellationToken DestroyCancellationToken() const { return _lifetime.OwnerToken(); }

        // Injection by the runtime type it was added as (see DiContainer).
        void Inject(DiContainer& container) final;
        std::weak_ptr<const void> Lifetime() const final { return _alive; }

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
        CancellationOwner _lifetime;
        std::unique_ptr<RoutineRunner> _routines;
        std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    };
}
