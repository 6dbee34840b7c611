#pragma once

#include "platform/di/DiContainer.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform
{
    class Scene;

    // A named node of a scene: ordered children, components, an active flag and a render
    // layer. Made by Scene::CreateObject or CreateChild; owned by its scene or parent.
    // Destroy() takes effect at the end of the frame.
    class SceneObject
    {
    public:
        SceneObject(const SceneObject&) = delete;
        SceneObject& operator=(const SceneObject&) = delete;
        ~SceneObject();

        const std::string& Name() const { return _name; }
        void SetName(std::string name) { _name = std::move(name); }
        Scene& GetScene() const { return *_scene; }

        SceneObject* Parent() const { return _parent; }
        std::size_t ChildCount() const { return _children.size(); }
        SceneObject& Child(std::size_t index) const { return *_children.at(index); }
        std::vector<SceneObject*> Children() const;
        SceneObject& CreateChild(std::string name, bool active = true);
        // Moves the object under parent (null: a root of its scene), last among its siblings.
        void SetParent(SceneObject* parent);
        // The first descendant with this name, depth first; inactive ones included.
        SceneObject* FindChild(std::string_view name) const;

        bool ActiveSelf() const { return _activeSelf; }
        bool ActiveInHierarchy() const;
        // Runs Awake and OnEnable, or OnDisable, on the objects whose hierarchy state changes.
        void SetActive(bool active);

        int Layer() const { return _layer; }
        void SetLayer(int layer) { _layer = layer; }

        template <class T, class... Args>
        T& AddComponent(Args&&... args)
        {
            static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
            auto component = std::make_unique<T>(std::forward<Args>(args)...);
            T& result = *component;
            component->_injector = [](DiContainer& container, Component& self) {
                DiContainer::InjectAs<T>(container, static_cast<T&>(self));
            };
            Attach(std::move(component));
            return result;
        }

        // The components of a type are looked up once and kept until a component is added or
        // removed.
        template <class T>
        T* GetComponent() const
        {
            const std::vector<void*>& found = OfType<T>();
            return found.empty() ? nullptr : static_cast<T*>(found.front());
        }

        template <class T>
        std::vector<T*> GetComponents() const
        {
            const std::vector<void*>& found = OfType<T>();
            std::vector<T*> result;
            result.reserve(found.size());
            for (void* match : found)
                result.push_back(static_cast<T*>(match));
            return result;
        }

        // Calls visit with each component that is a T, in order, without a copy; visit must not
        // add or remove components.
        template <class T, class Visit>
        void ForEachComponent(Visit&& visit) const
        {
            for (void* match : OfType<T>())
                visit(static_cast<T*>(match));
        }

        // This object first, then its descendants depth first; inactive ones only when asked.
        template <class T>
        T* GetComponentInChildren(bool includeInactive = false) const
        {
            if (!includeInactive && !ActiveInHierarchy())
                return nullptr;
            if (auto* found = GetComponent<T>())
                return found;
            for (const auto& child : _children)
                if (includeInactive || child->_activeSelf)
                    if (auto* found = child->GetComponentInChildren<T>(includeInactive))
                        return found;
            return nullptr;
        }

        template <class T>
        std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
        {
            std::vector<T*> found;
            CollectInChildren<T>(found, includeInactive);
            return found;
        }

        // This object first, then its ancestors.
        template <class T>
        T* GetComponentInParent() const
        {
            for (const SceneObject* object = this; object != nullptr; object = object->_parent)
                if (auto* found = object->GetComponent<T>())
                    return found;
            return nullptr;
        }

        // The components in the order they were added; read it before adding or removing any.
        const std::vector<Component*>& Components() const { return _componentList; }

        // Grows whenever an object or component is made, freed, moved, activated, deactivated,
        // enabled or disabled anywhere: what was gathered at one value still holds while it stays.
        static std::uint64_t StructureVersion();
        static void StructureChanged();
        // Grows whenever an object moves to another parent or gains or loses a component.
        static std::uint64_t TreeVersion();
        static void TreeChanged();

        bool IsDestroyed() const { return _destroyQueued; }
        // Expires when the object is freed; a safe way to hold on to an object.
        std::weak_ptr<SceneObject*> WeakRef() const { return _alive; }
        static void Destroy(SceneObject& object);
        static void Destroy(Component& component);

    private:
        friend class Scene;
        friend class SceneManager;
        friend class Component;

        SceneObject(Scene& scene, SceneObject* parent, std::string name, bool active);

        void Attach(std::unique_ptr<Component> component);

        // One key per component type, told apart by address.
        template <class T>
        struct TypeKey
        {
            static constexpr char Key = 0;
        };
        struct TypeEntry
        {
            const void* Key;
            std::vector<void*> Found;
        };

        template <class T>
        const std::vector<void*>& OfType() const
        {
            const void* key = &TypeKey<std::remove_cv_t<T>>::Key;
            for (const TypeEntry& entry : _byType)
                if (entry.Key == key)
                    return entry.Found;
            TypeEntry& entry = _byType.emplace_back();
            entry.Key = key;
            for (const auto& component : _components)
                if (auto* match = dynamic_cast<T*>(component.get()))
                    entry.Found.push_back(const_cast<void*>(static_cast<const void*>(match)));
            return entry.Found;
        }
        template <class T>
        void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
        {
            if (!includeInactive && !ActiveInHierarchy())
                return;
            for (auto* match : GetComponents<T>())
                found.push_back(match);
            for (const auto& child : _children)
                if (includeInactive || child->_activeSelf)
                    child->CollectInChildren<T>(found, includeInactive);
        }

        // Hooks of this object and its active descendants when their hierarchy state changed.
        void RunActivation();
        void RunDeactivation();
        // End of frame: OnDisable, OnDestroy, cancellation, then the memory.
        void TearDown();
        void RemoveComponent(Component& component);
        bool HooksLive() const;

        Scene* _scene;
        SceneObject* _parent;
        std::string _name;
        bool _activeSelf;
        bool _destroyQueued = false;
        int _layer = 0;
        std::vector<std::unique_ptr<Component>> _components;
        std::vector<Component*> _componentList;
        mutable std::vector<TypeEntry> _byType;
        std::vector<std::unique_ptr<SceneObject>> _children;
        std::shared_ptr<SceneObject*> _alive = std::make_shared<SceneObject*>(this);
    };
}
