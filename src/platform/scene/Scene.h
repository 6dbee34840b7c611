#pragma once

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/di/DiContainer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    class SceneObject;
    class Component;
    class SceneManager;

    // A loaded scene: the roots of an object tree. Its objects wake when the scene has been
    // built; objects made in a live scene wake at once.
    class Scene
    {
    public:
        Scene(const Scene&) = delete;
        Scene& operator=(const Scene&) = delete;
        ~Scene();

        const std::string& Name() const { return _name; }
        // Built and not unloaded.
        bool IsLoaded() const { return _live; }
        SceneManager& Manager() const { return *_manager; }

        SceneObject& CreateObject(std::string name, bool active = true);
        std::vector<SceneObject*> RootObjects() const;
        // Makes a copy-like object: the object is built inactive by build, then activated, so
        // its components wake after their references are set.
        SceneObject& Instantiate(std::string name, const std::function<void(SceneObject&)>& build,
                                 SceneObject* parent = nullptr);

    private:
        friend class SceneManager;
        friend class SceneObject;

        Scene(SceneManager& manager, std::string name);
        void Wake();
        void DestroyAll();

        SceneManager* _manager;
        std::string _name;
        bool _live = false;
        std::vector<std::unique_ptr<SceneObject>> _roots;
    };

    // Additive: beside the loaded scenes; Single: every loaded scene is unloaded first.
    enum class LoadSceneMode
    {
        Additive,
        Single,
    };

    // Scenes by name: each name has a builder that makes its objects. Loads are additive
    // unless asked otherwise.
    class SceneManager
    {
    public:
        using Builder = std::function<void(Scene&)>;

        SceneManager() = default;
        SceneManager(const SceneManager&) = delete;
        SceneManager& operator=(const SceneManager&) = delete;
        ~SceneManager();

        void Register(std::string name, Builder builder);
        bool IsRegistered(std::string_view name) const;

        // Builds and wakes the scene now. Throws ArgumentException for an unknown name.
        Scene& LoadScene(const std::string& name);
        // Builds the scene in a later frame; the task completes with it then. An unknown name
        // gives a failed task at once.
        Task<Scene*> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
        // Destroys the scene's objects in a later frame; the task completes then.
        Task<> UnloadSceneAsync(Scene& scene);
        // Nothing to release: everything is made by code; completes at once.
        Task<> UnloadUnusedAssets() { return CompletedTask(); }

        Scene* GetSceneByName(std::string_view name) const;
        Scene* GetActiveScene() const { return _active; }
        bool SetActiveScene(Scene& scene);
        std::vector<Scene*> LoadedScenes() const;

        // Engine steps: requests made before this frame; the end-of-frame destroys.
        void ProcessRequests(std::uint64_t frame);
        void FlushDestroyed();
        void UnloadAll();

        // Every component on an active object, in scene and tree order; only the enabled ones
        // unless includeDisabled.
        std::vector<Component*> ActiveComponents(bool includeDisabled = false) const;
        // The same into out, which is emptied first.
        void CollectActiveComponents(std::vector<Component*>& out, bool includeDisabled) const;

        // The container every scene context resolves from last: the platform's parts that
        // the engine binds (application, clock, input, preferences, resources, scenes).
        DiContainer& Root() { return _root; }

    private:
        friend class SceneObject;

        struct LoadRequest
        {
            std::string Name;
            std::uint64_t Frame;
            TaskCompletionSource<Scene*> Source;
            LoadSceneMode Mode = LoadSceneMode::Additive;
        };
        struct UnloadRequest
        {
            Scene* Target;
            std::uint64_t Frame;
            TaskCompletionSource<> Source;
        };

        Scene& Build(const std::string& name);
        void Remove(Scene& scene);
        void QueueDestroy(SceneObject& object);
        void QueueDestroy(Component& component);

        DiContainer _root;
        std::vector<std::pair<std::string, Builder>> _builders;
        std::vector<std::unique_ptr<Scene>> _scenes;
        Scene* _active = nullptr;
        std::vector<LoadRequest> _loads;
        std::vector<UnloadRequest> _unloads;
        std::vector<SceneObject*> _destroyObjects;
        std::vector<Component*> _destroyComponents;
    };
}
