/*
 * Keeps the object tree of a scene and drives the component hooks along it. Each parent owns its
 * children and components through unique_ptr, while the raw pointers handed out own nothing.
 * Activity is worked out by walking up the parents, and RunActivation or RunDeactivation carries a
 * change down to the components. Destroy only marks and queues; TearDown and RemoveComponent later
 * run the closing hooks. Two process-wide counters tell caches elsewhere, such as the world matrix
 * in Transform, that what they gathered may be stale.
 */
#include "platform/scene/SceneObject.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "utilities/Exceptions.h"

#include <algorithm>
#include <atomic>

namespace Platform
{
    namespace
    {
        // Both counters start at 1, so a key that defaults to 0, such as
        // Transform::Placement::Tree, cannot match before it is first filled.
        std::atomic<std::uint64_t> g_structure{1};
        std::atomic<std::uint64_t> g_tree{1};
    }

    std::uint64_t SceneObject::TreeVersion()
    {
        return g_tree.load(std::memory_order_relaxed);
    }

    void SceneObject::TreeChanged()
    {
        // Relaxed order is enough for a bare change counter: no increment is lost, but it does not
        // publish other data to another thread.
        g_tree.fetch_add(1, std::memory_order_relaxed);
    }

    std::uint64_t SceneObject::StructureVersion()
    {
        return g_structure.load(std::memory_order_relaxed);
    }

    void SceneObject::StructureChanged()
    {
        g_structure.fetch_add(1, std::memory_order_relaxed);
    }

    SceneObject::SceneObject(Scene& scene, SceneObject* parent, std::string name, bool active)
        : _scene(&scene), _parent(parent), _name(std::move(name)), _activeSelf(active)
    {
        // The tree counter stays put: a new object has no components yet, and Attach moves that
        // counter when one arrives.
        StructureChanged();
    }

    SceneObject::~SceneObject()
    {
        StructureChanged();
    }

    std::vector<SceneObject*> SceneObject::Children() const
    {
        std::vector<SceneObject*> children;
        children.reserve(_children.size());
        for (const auto& child : _children)
            children.push_back(child.get());
        return children;
    }

    SceneObject& SceneObject::CreateChild(std::string name, bool active)
    {
        // The constructor is private, which rules out make_unique. The returned reference survives
        // later growth of _children, because the vector moves the pointers and not the objects.
        _children.push_back(std::unique_ptr<SceneObject>(new SceneObject(*_scene, this, std::move(name), active)));
        return *_children.back();
    }

    void SceneObject::SetParent(SceneObject* parent)
    {
        if (parent == _parent)
            return;
        if (parent != nullptr && &parent->GetScene() != _scene)
            throw Korvane::Utilities::InvalidOperationException("An object can only move within its own scene");
        // The walk starts at the new parent itself, so it also catches an object moved under
        // itself. Both checks come before any change, so a throw leaves the tree as it was.
        for (SceneObject* p = parent; p != nullptr; p = p->_parent)
            if (p == this)
                throw Korvane::Utilities::InvalidOperationException("An object cannot move under itself");

        // Must be read before the move, since the answer depends on the old chain of parents.
        bool wasActive = ActiveInHierarchy();
        auto& from = _parent ? _parent->_children : _scene->_roots;
        auto it = std::find_if(from.begin(), from.end(), [this](const auto& c) { return c.get() == this; });
        // Ownership is taken out first, so the erase drops an empty pointer and not the object
        // with its subtree.
        std::unique_ptr<SceneObject> self = std::move(*it);
        from.erase(it);
        auto& to = parent ? parent->_children : _scene->_roots;
        to.push_back(std::move(self));
        _parent = parent;
        StructureChanged();
        TreeChanged();

        bool nowActive = ActiveInHierarchy();
        // Moving an active object from an active parent under an inactive one gives true, then
        // false, and runs the deactivation hooks. A move between two active parents runs neither.
        if (HooksLive() && wasActive != nowActive)
            nowActive ? RunActivation() : RunDeactivation();
        // A stack in place of recursion. Inactive descendants are told too, and with children A
        // and B the subtree of B is visited before A.
        std::vector<SceneObject*> pending{this};
        while (!pending.empty())
        {
            SceneObject* object = pending.back();
            pending.pop_back();
            for (const auto& component : object->_components)
                Log::Guarded([&] { component->OnParentChanged(); });
            for (const auto& child : object->_children)
                pending.push_back(child.get());
        }
    }

    SceneObject* SceneObject::FindChild(std::string_view name) const
    {
        // A child's whole subtree is searched before its next sibling. With children A and X,
        // where A also has a child X, the one under A is returned.
        for (const auto& child : _children)
        {
            if (child->_name == name)
                return child.get();
            if (auto* found = child->FindChild(name))
                return found;
        }
        return nullptr;
    }

    bool SceneObject::ActiveInHierarchy() const
    {
        for (const SceneObject* object = this; object != nullptr; object = object->_parent)
            if (!object->_activeSelf)
                return false;
        return true;
    }

    bool SceneObject::HooksLive() const
    {
        // Until the scene is live, flags and parents can change without Awake, OnEnable or
        // OnDisable.
        return _scene->_live;
    }

    void SceneObject::SetActive(bool active)
    {
        if (_activeSelf == active)
            return;
        bool wasActive = ActiveInHierarchy();
        _activeSelf = active;
        StructureChanged();
        bool nowActive = ActiveInHierarchy();
        // Under an inactive parent both values are false, so only the flag changes. The hooks
        // follow when the parent is activated and RunActivation finds _activeSelf set.
        if (!HooksLive() || wasActive == nowActive)
            return;
        if (nowActive)
            RunActivation();
        else
            RunDeactivation();
    }

    void SceneObject::RunActivation()
    {
        // Index loops: a hook may add components or children.
        for (std::size_t i = 0; i < _components.size(); ++i)
        {
            // Asked again on each turn, because the previous hook may have deactivated this object
            // or an ancestor.
            if (!ActiveInHierarchy())
                return;
            Component* component = _components[i].get();
            if (component->_destroyQueued)
                continue;
            if (!component->_awoken)
            {
                // Set before the call, so an activation started from inside Awake does not run it
                // a second time.
                component->_awoken = true;
                Log::Guarded([&] { component->Awake(); });
            }
            // Checked after Awake, which may have disabled the component or its object. A
            // component added by a hook was already handled in Attach, so its flags make this loop
            // pass over it.
            if (component->_enabled && !component->_enabledCalled && ActiveInHierarchy())
            {
                component->_enabledCalled = true;
                Log::Guarded([&] { component->OnEnable(); });
            }
        }
        for (std::size_t i = 0; i < _children.size(); ++i)
        {
            if (!ActiveInHierarchy())
                return;
            if (_children[i]->_activeSelf)
                _children[i]->RunActivation();
        }
    }

    void SceneObject::RunDeactivation()
    {
        for (std::size_t i = 0; i < _components.size(); ++i)
        {
            Component* component = _components[i].get();
            component->StopAllRoutines();
            // Pairs each OnDisable with an earlier OnEnable. Routines are stopped regardless, even
            // on a component that was never enabled.
            if (component->_enabledCalled)
            {
                component->_enabledCalled = false;
                Log::Guarded([&] { component->OnDisable(); });
            }
        }
        for (std::size_t i = 0; i < _children.size(); ++i)
            if (_children[i]->_activeSelf)
                _children[i]->RunDeactivation();
    }

    void SceneObject::Attach(std::unique_ptr<Component> component)
    {
        // Set before any hook runs, so Awake can already reach its object.
        component->_object = this;
        Component* added = component.get();
        _components.push_back(std::move(component));
        // Kept index for index with _components; RemoveComponent relies on that to erase from
        // both.
        _componentList.push_back(added);
        // Entries are matched by dynamic_cast, so the new component may belong to several cached
        // types, its bases included. All are dropped and refilled on demand.
        _byType.clear();
        StructureChanged();
        TreeChanged();
        // _awoken stays false here, which leaves Awake and OnEnable to a later RunActivation.
        if (!HooksLive() || !ActiveInHierarchy())
            return;
        added->_awoken = true;
        Log::Guarded([&] { added->Awake(); });
        if (added->_enabled && !added->_enabledCalled && ActiveInHierarchy() && !added->_destroyQueued)
        {
            added->_enabledCalled = true;
            Log::Guarded([&] { added->OnEnable(); });
        }
    }

    void SceneObject::Destroy(SceneObject& object)
    {
        // An object below one that is already queued goes with it, so it is not queued again.
        for (const SceneObject* o = &object; o != nullptr; o = o->_parent)
            if (o->_destroyQueued)
                return;
        object._destroyQueued = true;
        object._scene->_manager->QueueDestroy(object);
    }

    void SceneObject::Destroy(Component& component)
    {
        if (component._destroyQueued)
            return;
        for (const SceneObject* o = component._object; o != nullptr; o = o->_parent)
            if (o->_destroyQueued)
                return;
        component._destroyQueued = true;
        component._object->_scene->_manager->QueueDestroy(component);
    }

    void SceneObject::TearDown()
    {
        // Everything below is going: later Destroy calls on it do nothing.
        std::vector<SceneObject*> subtree{this};
        // The list grows while it is walked, hence the index: push_back may move the storage under
        // an iterator. Parents end up ahead of their children.
        for (std::size_t i = 0; i < subtree.size(); ++i)
        {
            subtree[i]->_destroyQueued = true;
            for (const auto& component : subtree[i]->_components)
                component->_destroyQueued = true;
            for (const auto& child : subtree[i]->_children)
                subtree.push_back(child.get());
        }
        // Runs over the whole active subtree first, so each OnDisable comes before the first
        // OnDestroy.
        if (HooksLive() && ActiveInHierarchy())
            RunDeactivation();
        for (SceneObject* object : subtree)
        {
            for (const auto& component : object->_components)
            {
                // Needed even after RunDeactivation, which skips inactive children and is not run
                // at all when the scene is not live.
                component->StopAllRoutines();
                component->_scope.Cancel();
                // A component that never woke gets no OnDestroy.
                if (component->_awoken)
                    Log::Guarded([&] { component->OnDestroy(); });
            }
        }
    }

    void SceneObject::RemoveComponent(Component& component)
    {
        if (component._enabledCalled)
        {
            component._enabledCalled = false;
            Log::Guarded([&] { component.OnDisable(); });
        }
        component.StopAllRoutines();
        component._scope.Cancel();
        if (component._awoken)
            Log::Guarded([&] { component.OnDestroy(); });
        // Looked up only after the hooks, since a hook that adds a component can move the vector's
        // storage.
        auto it =
            std::find_if(_components.begin(), _components.end(), [&](const auto& c) { return c.get() == &component; });
        if (it != _components.end())
        {
            // Must come before the erase below, which invalidates the iterator that the index is
            // computed from. That erase also frees the component, so the reference must not be
            // used after it.
            _componentList.erase(_componentList.begin() + (it - _components.begin()));
            _components.erase(it);
            _byType.clear();
            StructureChanged();
            TreeChanged();
        }
    }
}
