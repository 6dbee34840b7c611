/*
 * Handles enabling, routines and injection for one component. _enabled is the requested setting,
 * while _enabledCalled records that OnEnable has run without its OnDisable, and IsActiveAndEnabled
 * reports the latter. The routine runner is made at the first start, so the other routine methods
 * take a null runner to mean that nothing runs.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform
{
    Component::~Component()
    {
        // A component freed without being torn down (its scene went at once) ends its work first.
        _scope.Cancel();
    }

    Scene& Component::GetScene() const
    {
        return _object->GetScene();
    }

    DiContainer& Component::Root() const
    {
        return GetScene().Manager().Root();
    }

    void Component::SetEnabled(bool enabled)
    {
        if (_enabled == enabled)
            return;
        _enabled = enabled;
        SceneObject::StructureChanged();
        // The new setting is already stored, but without live hooks, an active object and a past
        // Awake no hook is called here.
        if (!_object->HooksLive() || !_object->ActiveInHierarchy() || !_awoken)
            return;
        if (enabled && !_enabledCalled)
        {
            // Set before the hook, so OnEnable already sees the component as active, and a
            // SetEnabled(false) inside it still gets its OnDisable.
            _enabledCalled = true;
            OnEnable();
        }
        else if (!enabled && _enabledCalled)
        {
            _enabledCalled = false;
            OnDisable();
        }
    }

    bool Component::IsActiveAndEnabled() const
    {
        return _enabledCalled;
    }

    RoutineHandle Component::StartRoutine(Routine routine)
    {
        // Tests the object, not Enabled(): a disabled component on an active object can still
        // start routines.
        if (!_object->ActiveInHierarchy() || _destroyQueued)
        {
            Log::Error("Coroutine couldn't be started because the the game object '" + _object->Name() +
                       "' is inactive!");
            return {};
        }
        if (!_routines)
            _routines = std::make_unique<RoutineRunner>();
        return _routines->Start(std::move(routine));
    }

    void Component::StopRoutine(RoutineHandle handle)
    {
        if (_routines)
            _routines->Stop(handle);
    }

    void Component::StopAllRoutines()
    {
        if (_routines)
            _routines->StopAll();
    }

    bool Component::IsRoutineRunning(RoutineHandle handle) const
    {
        return _routines && _routines->IsRunning(handle);
    }

    void Component::Inject(DiContainer& container)
    {
        // Without an injector, injection does nothing.
        if (_injector)
            _injector(container, *this);
    }

    void Component::RunRoutines(std::uint64_t frame, double time)
    {
        if (_routines)
            _routines->Run(frame, time);
    }
}
