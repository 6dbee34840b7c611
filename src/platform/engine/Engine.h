#pragma once

#include "platform/async/Scheduler.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "platform/scene/Scene.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
    class IBackend;
    class Animator;

    struct EngineOptions
    {
        // Seconds per frame; 0 runs on real time.
        double FixedDelta = 0;
        // The persistent data folder; empty takes NUMBERS_DATA_DIR from the environment.
        std::filesystem::path DataDir;
        // The resources folder; empty finds it (AssetsFolder::Find).
        std::filesystem::path AssetsDir;
        AppPlatform Platform = AppPlatform::Android;
        std::string Version = "0.1.0";
    };

    // The engine: clock, task scheduler, scenes, input, storage, and the frame loop. One
    // frame: clock; input and app events; scene loads and unloads asked for earlier; posted
    // work and task waits; Start and Update; routines; LateUpdate; animators; end-of-frame
    // destroys; drawing. The newest live engine is Current().
    class Engine
    {
    public:
        explicit Engine(EngineOptions options = {});
        Engine(const Engine&) = delete;
        Engine& operator=(const Engine&) = delete;
        // Unloads every scene (their objects' hooks run), then cancels the waits still pending.
        ~Engine();

        static Engine* Current();
        // Throws InvalidOperationException when no engine runs.
        static Engine& Get();

        Clock& GetClock() { return _clock; }
        Scheduler& GetScheduler() { return _scheduler; }
        SceneManager& GetScenes() { return _scenes; }
        Input& GetInput() { return _input; }
        Application& GetApplication() { return _application; }
        // Opened on first use; throws InvalidOperationException when no data folder is set.
        PreferenceStore& GetPrefs();
        ResourceStore& GetResources() { return _resources; }

        // Window events come from backend each frame, and it presents each drawn frame.
        // The window's design height becomes the screen's at once and after every poll.
        void SetBackend(IBackend* backend);
        // The drawing step of each frame; answers whether it drew a frame for the backend to present.
        void SetRenderer(std::function<bool()> draw) { _draw = std::move(draw); }

        void RunFrame();
        void RunFrames(int count);
        // Runs frames until done() holds after one (checked first before any), at most
        // maxFrames; returns whether it held.
        bool RunUntil(const std::function<bool()>& done, int maxFrames);

        bool QuitRequested() const { return _quit; }
        // Whether the last frame was drawn and presented (a frame showing what the one before it
        // did is not).
        bool LastFrameDrawn() const { return _drawn; }

    private:
        void PollBackend();
        void DeliverInput();
        template <class Hook>
        void ForEachActive(bool includeDisabled, Hook hook);
        // The active components (only the enabled ones unless includeDisabled), gathered again
        // only when the scenes' objects or components changed since the last gathering.
        const std::vector<Component*>& Gathered(bool includeDisabled);
        const std::vector<Animator*>& GatheredAnimators();

        Engine* _previous;
        EngineOptions _options;
        Clock _clock;
        Scheduler _scheduler;
        Application _application;
        ResourceStore _resources;
        Preferences _prefs;
        Input _input;
        SceneManager _scenes;
        IBackend* _backend = nullptr;
        std::function<bool()> _draw;
        bool _quit = false;
        bool _drawn = false;
        struct Gathering
        {
            std::vector<Component*> Components;
            std::uint64_t Version = 0;
        };
        Gathering _enabled;
        Gathering _all;
        std::vector<Animator*> _animators;
        std::uint64_t _animatorsVersion = 0;
    };
}
