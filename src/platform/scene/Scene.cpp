/*
 * Takes scenes from building to unloading. Build runs a registered builder on a new scene and then
 * wakes it, which makes it count as loaded; Remove is the way out for unloads, failed builds and
 * shutdown alike. Asynchronous loads and unloads are queued with their frame number, and
 * ProcessRequests carries them out in a later frame. Queued destroys wait for FlushDestroyed,
 * unless their scene is removed first.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "utilities/Exceptions.h"

#include <algorithm>

namespace Platform
{
    using Korvane::Utilities::ArgumentException;

    namespace
    {
        std::uint64_t CurrentFrame()
        {
            const Clock* clock = Clock::Current();
            return clock ? clock->FrameCount() : 0;
        }

        // The requests made before frame, in the order they came; the rest stay.
        template <class Request>
        std::vector<Request> TakeDue(std::vector<Request>& requests, std::uint64_t frame)
        {
            // Due requests leave the queue first, so a builder or teardown that queues more
            // doesn't disturb the caller's loop.
            std::vector<Request> due;
            for (auto it = requests.begin(); it != requests.end();)
            {
                // A request made in frame 5 is taken from frame 6 on.
                if (it->Frame < frame)
                {
                    due.push_back(std::move(*it));
                    it = requests.erase(it);
                }
                else
                    ++it;
            }
            return due;
        }

        void CollectActive(const SceneObject& object, bool includeDisabled, std::vector<Component*>& out)
        {
            // An inactive object hides its whole subtree, even children that are active
            // themselves.
            if (!object.ActiveSelf())
                return;
            for (auto* component : object.Components())
                if (includeDisabled || component->IsActiveAndEnabled())
                    out.push_back(component);
            for (std::size_t i = 0; i < object.ChildCount(); ++i)
                CollectActive(object.Child(i), includeDisabled, out);
        }
    }

    Scene::Scene(SceneManager& manager, std::string name) : _manager(&manager), _name(std::move(name))
    {
    }

    Scene::~Scene()
    {
        DestroyAll();
    }

    SceneObject& Scene::CreateObject(std::string name, bool active)
    {
        _roots.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, nullptr, std::move(name), active)));
        return *_roots.back();
    }

    std::vector<SceneObject*> Scene::RootObjects() const
    {
        std::vector<SceneObject*> roots;
        for (const auto& root : _roots)
            roots.push_back(root.get());
        return roots;
    }

    SceneObject& Scene::Instantiate(std::string name, const std::function<void(SceneObject&)>& build,
                                    SceneObject* parent)
    {
        SceneObject& object =
            parent ? parent->CreateChild(std::move(name), false) : CreateObject(std::move(name), false);
        build(object);
        object.SetActive(true);
        return object;
    }

    void Scene::Wake()
    {
        // Set before activation, so that code woken here finds the scene loaded.
        _live = true;
        SceneObject::StructureChanged();
        // By index, with the size read each time: activation may create roots, which can move the
        // vector's storage.
        for (std::size_t i = 0; i < _roots.size(); ++i)
            if (_roots[i]->ActiveSelf())
                _roots[i]->RunActivation();
    }

    void Scene::DestroyAll()
    {
        // Every root is torn down before any is freed here, so teardown code can still reach the
        // others.
        for (std::size_t i = 0; i < _roots.size(); ++i)
            _roots[i]->TearDown();
        _live = false;
        SceneObject::StructureChanged();
        _roots.clear();
    }

    SceneManager::~SceneManager()
    {
        UnloadAll();
    }

    void SceneManager::Register(std::string name, Builder builder)
    {
        for (auto& [registered, existing] : _builders)
            if (registered == name)
            {
                // Registering a name again replaces its builder; scenes already built are left
                // alone.
                existing = std::move(builder);
                return;
            }
        _builders.emplace_back(std::move(name), std::move(builder));
    }

    bool SceneManager::IsRegistered(std::string_view name) const
    {
        return std::any_of(_builders.begin(), _builders.end(), [&](const auto& entry) { return entry.first == name; });
    }

    Scene& SceneManager::Build(const std::string& name)
    {
        auto it =
            std::find_if(_builders.begin(), _builders.end(), [&](const auto& entry) { return entry.first == name; });
        if (it == _builders.end())
            throw ArgumentException("Scene '" + name + "' couldn't be loaded because it has not been registered");
        // A copy, because the builder may call Register, which can replace or move the entry being
        // run.
        auto builder = it->second;
        // Listed but not yet loaded: until Wake, GetSceneByName and LoadedScenes pass over it.
        _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, name)));
        Scene& scene = *_scenes.back();
        try
        {
            builder(scene);
        }
        catch (...)
        {
            // Drops what the builder made before it failed; the caller still gets the exception.
            Remove(scene);
            throw;
        }
        // A further additive load leaves the active scene as it is. This precedes Wake, so waking
        // components already find an active scene.
        if (_active == nullptr)
            _active = &scene;
        scene.Wake();
        return scene;
    }

    Scene& SceneManager::LoadScene(const std::string& name)
    {
        return Build(name);
    }

    Task<Scene*> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode)
    {
        // Names are never unregistered, so one that passes here is still known when the load is
        // carried out.
        if (!IsRegistered(name))
            return FromException<Scene*>(std::make_exception_ptr(
                ArgumentException("Scene '" + name + "' couldn't be loaded because it has not been registered")));
        _loads.push_back({name, CurrentFrame(), {}, mode});
        return _loads.back().Source.GetTask();
    }

    Task<> SceneManager::UnloadSceneAsync(Scene& scene)
    {
        auto loaded = LoadedScenes();
        if (std::find(loaded.begin(), loaded.end(), &scene) == loaded.end())
            return FromException(std::make_exception_ptr(ArgumentException("Scene to unload is invalid")));
        _unloads.push_back({&scene, CurrentFrame(), {}});
        return _unloads.back().Source.GetTask();
    }

    Scene* SceneManager::GetSceneByName(std::string_view name) const
    {
        // Several scenes can share a name; the first in the list wins.
        for (const auto& scene : _scenes)
            if (scene->Name() == name && scene->IsLoaded())
                return scene.get();
        return nullptr;
    }

    bool SceneManager::SetActiveScene(Scene& scene)
    {
        if (!scene.IsLoaded())
            return false;
        _active = &scene;
        return true;
    }

    std::vector<Scene*> SceneManager::LoadedScenes() const
    {
        std::vector<Scene*> scenes;
        for (const auto& scene : _scenes)
            if (scene->IsLoaded())
                scenes.push_back(scene.get());
        return scenes;
    }

    void SceneManager::ProcessRequests(std::uint64_t frame)
    {
        // Unloads come before loads, so a scene unloaded and reloaded in one frame is gone before
        // its successor is built.
        for (auto& request : TakeDue(_unloads, frame))
        {
            auto loaded = LoadedScenes();
            // The target may have been removed since, for instance by an earlier request for the
            // same scene, so its address is checked before it is used.
            if (std::find(loaded.begin(), loaded.end(), request.Target) == loaded.end())
            {
                request.Source.TrySetException(
                    std::make_exception_ptr(ArgumentException("Scene to unload is invalid")));
                continue;
            }
            Remove(*request.Target);
            request.Source.TrySetResult();
        }

        for (auto& request : TakeDue(_loads, frame))
        {
            try
            {
                // The old scenes go before the builder runs, and a builder that throws doesn't
                // bring them back.
                if (request.Mode == LoadSceneMode::Single)
                    while (!_scenes.empty())
                        Remove(*_scenes.back());
                Scene& scene = Build(request.Name);
                request.Source.TrySetResult(&scene);
            }
            catch (...)
            {
                // The error goes to this request's task, and the remaining loads still run.
                request.Source.TrySetException(std::current_exception());
            }
        }
    }

    void SceneManager::QueueDestroy(SceneObject& object)
    {
        _destroyObjects.push_back(&object);
    }

    void SceneManager::QueueDestroy(Component& component)
    {
        _destroyComponents.push_back(&component);
    }

    void SceneManager::FlushDestroyed()
    {
        // Teardown may queue further destroys, so this goes round until both queues are empty.
        while (!_destroyComponents.empty() || !_destroyObjects.empty())
        {
            // Taken out first, so new entries don't land in the vector being walked.
            auto components = std::move(_destroyComponents);
            _destroyComponents.clear();
            // Components go before objects: freeing an object first would leave the pointers to
            // its queued components dangling.
            for (Component* component : components)
                component->Object().RemoveComponent(*component);

            auto objects = std::move(_destroyObjects);
            _destroyObjects.clear();
            // An object whose ancestor also goes is freed with it.
            std::erase_if(objects, [](SceneObject* object) {
                // Starts at the parent, so the object's own state doesn't drop it. Of a destroyed
                // parent and its child, both queued, only the parent stays.
                for (const SceneObject* o = object->Parent(); o != nullptr; o = o->Parent())
                    if (o->IsDestroyed())
                        return true;
                return false;
            });
            for (SceneObject* object : objects)
            {
                object->TearDown();
                auto& siblings = object->_parent ? object->_parent->_children : object->_scene->_roots;
                // Searched after TearDown, which may have changed the list; erasing the entry
                // frees the object.
                siblings.erase(
                    std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == object; }));
            }
        }
    }

    void SceneManager::Remove(Scene& scene)
    {
        // Queued destroys inside the scene go with it.
        std::erase_if(_destroyObjects, [&](SceneObject* object) { return &object->GetScene() == &scene; });
        std::erase_if(_destroyComponents, [&](Component* component) { return &component->GetScene() == &scene; });
        scene.DestroyAll();
        if (_active == &scene)
            _active = nullptr;
        std::erase_if(_scenes, [&](const auto& s) { return s.get() == &scene; });
        // The first loaded scene left takes over: with A active and B beside it, removing A makes
        // B active. With none left it stays null.
        if (_active == nullptr)
            for (const auto& s : _scenes)
                if (s->IsLoaded())
                {
                    _active = s.get();
                    break;
                }
    }

    void SceneManager::UnloadAll()
    {
        while (!_scenes.empty())
            Remove(*_scenes.back());
        // Pending requests are dropped without being carried out.
        _loads.clear();
        _unloads.clear();
    }

    std::vector<Component*> SceneManager::ActiveComponents(bool includeDisabled) const
    {
        std::vector<Component*> components;
        CollectActiveComponents(components, includeDisabled);
        return components;
    }

    void SceneManager::CollectActiveComponents(std::vector<Component*>& out, bool includeDisabled) const
    {
        // Clearing keeps the capacity, so a vector reused between calls seldom has to allocate.
        out.clear();
        for (const auto& scene : _scenes)
            if (scene->IsLoaded())
                for (const auto& root : scene->_roots)
                    CollectActive(*root, includeDisabled, out);
    }
}
