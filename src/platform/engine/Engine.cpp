/*
 * Drives the game frame by frame and owns the services it runs on. RunFrame takes backend events
 * into the input queue, turns them into component hooks, then steps scenes, tasks, components,
 * animators and drawing in a fixed order. The hook passes walk component lists that Gathered
 * caches against SceneObject's structure version, so a frame in which nothing changed needs no new
 * search. The constructor makes the new engine current and remembers the one before it, which the
 * destructor puts back.
 */
#include "platform/engine/Engine.h"

#include "platform/scene/Animator.h"
#include "platform/storage/AssetsFolder.h"
#include "platform/engine/Backend.h"
#include "platform/log/Log.h"
#include "platform/scene/Screen.h"
#include "platform/scene/SceneObject.h"
#include "utilities/Exceptions.h"

#include <cstdlib>

namespace Platform
{
    namespace
    {
        Engine* g_engine = nullptr;

        // An explicit path wins, then a variable that is set and not empty, then the fallback:
        // with no path given and the variable set to /data, the result is /data.
        std::filesystem::path FromEnvironment(const std::filesystem::path& given, const char* variable,
                                              const char* fallback)
        {
            if (!given.empty())
                return given;
            if (const char* value = std::getenv(variable); value && *value)
                return value;
            return fallback;
        }

        ResourceStore FindResources(const std::filesystem::path& given)
        {
            std::filesystem::path folder = AssetsFolder::Find(given);
            // Derived from the folder found above, so it has to come before that folder is moved
            // from.
            std::filesystem::path generated = AssetsFolder::GeneratedFor(folder);
            return ResourceStore(std::move(folder), std::move(generated));
        }
    }

    // Members initialise in the order the header declares them: _options before those that read
    // it, since the parameter has been moved from by then, and _application before _prefs, which
    // takes its data path.
    Engine::Engine(EngineOptions options)
        : _previous(g_engine), _options(std::move(options)), _clock(_options.FixedDelta), _scheduler(0.0),
          _application(_options.Platform, _options.Version, FromEnvironment(_options.DataDir, "NUMBERS_DATA_DIR", "")),
          _resources(FindResources(_options.AssetsDir)), _prefs(_application.PersistentDataPath())
    {
        g_engine = this;
        Clock::SetCurrent(&_clock);
        // What the game's contexts are injected with from the platform.
        DiContainer& root = _scenes.Root();
        root.Bind(_application);
        root.Bind(_clock);
        root.Bind(_scheduler);
        root.Bind(_input);
        root.Bind(_resources);
        root.Bind(_prefs);
        root.Bind(_scenes);
    }

    Engine::~Engine()
    {
        // Scenes unload while this engine and its clock are still the current ones, so hooks that
        // run during the unload can reach them.
        _scenes.UnloadAll();
        g_engine = _previous;
        Clock::SetCurrent(_previous ? &_previous->_clock : nullptr);
    }

    Engine* Engine::Current()
    {
        return g_engine;
    }

    Engine& Engine::Get()
    {
        if (g_engine == nullptr)
            throw Korvane::Utilities::InvalidOperationException("No engine is running");
        return *g_engine;
    }

    PreferenceStore& Engine::GetPrefs()
    {
        return _prefs.Store();
    }

    const std::vector<Component*>& Engine::Gathered(bool includeDisabled)
    {
        Gathering& gathering = includeDisabled ? _all : _enabled;
        const std::uint64_t now = SceneObject::StructureVersion();
        // Each list keeps the version it was gathered at, so refreshing the enabled one does not
        // make the full one pass for fresh.
        if (gathering.Version != now)
        {
            _scenes.CollectActiveComponents(gathering.Components, includeDisabled);
            gathering.Version = now;
        }
        return gathering.Components;
    }

    const std::vector<Animator*>& Engine::GatheredAnimators()
    {
        // Comes first because it may move _enabled.Version on, which the test below compares; the
        // dynamic_cast pass then runs only after a new gathering.
        const std::vector<Component*>& enabled = Gathered(false);
        if (_animatorsVersion != _enabled.Version)
        {
            _animators.clear();
            for (Component* component : enabled)
                if (auto* animator = dynamic_cast<Animator*>(component))
                    _animators.push_back(animator);
            _animatorsVersion = _enabled.Version;
        }
        return _animators;
    }

    template <class Hook>
    void Engine::ForEachActive(bool includeDisabled, Hook hook)
    {
        for (Component* component : Gathered(includeDisabled))
            Log::Guarded([&] { hook(*component); });
    }

    void Engine::SetBackend(IBackend* backend)
    {
        _backend = backend;
        // Without a backend the design height is cleared rather than left at the last window's.
        Screen::SetDesignHeight(backend ? std::optional(backend->Screen().Height) : std::nullopt);
    }

    void Engine::PollBackend()
    {
        if (_backend == nullptr)
            return;
        for (const auto& event : _backend->PollEvents())
            _input.Queue(event);
        // Read after the poll and before DeliverInput, so hooks run this frame see the height the
        // poll left.
        Screen::SetDesignHeight(_backend->Screen().Height);
    }

    void Engine::DeliverInput()
    {
        using Kind = WindowEventType;
        for (const auto& event : _input.TakePending())
        {
            switch (event.Type)
            {
            case Kind::PointerDown:
            case Kind::PointerMove:
            case Kind::PointerUp:
                _input.DeliverPointer(event);
                break;
            case Kind::Back:
                _input._backDown = true;
                break;
            case Kind::FocusGained:
            case Kind::FocusLost:
            {
                bool focus = event.Type == Kind::FocusGained;
                ForEachActive(false, [&](Component& c) { c.OnApplicationFocus(focus); });
                break;
            }
            case Kind::Background:
            case Kind::Foreground:
            {
                bool paused = event.Type == Kind::Background;
                ForEachActive(false, [&](Component& c) { c.OnApplicationPause(paused); });
                break;
            }
            case Kind::Quit:
                // Only records the request for QuitRequested(); the rest of the frame still runs.
                _quit = true;
                ForEachActive(false, [&](Component& c) { c.OnApplicationQuit(); });
                break;
            default:
                // Window matters (resizes, the debug GUI) are the backend's.
                break;
            }
        }
    }

    void Engine::RunFrame()
    {
        _clock.BeginFrame();
        const auto frame = _clock.FrameCount();

        _input.BeginFrame();
        PollBackend();
        DeliverInput();

        _scenes.ProcessRequests(frame);
        // Task waits go by unscaled time, while the routines further down are given the clock's
        // Time().
        _scheduler.Tick(_clock.UnscaledTime());

        // Both passes below share this one list, so the Starts due in it come before any Update in
        // it, and a component added by a hook waits for a later gathering.
        const std::vector<Component*>& updating = Gathered(false);
        for (Component* component : updating)
            if (!component->_started && component->IsActiveAndEnabled())
            {
                // Set before the call, so a Start that throws still counts as run and is not
                // repeated next frame. The activity test is made here as well because an earlier
                // hook may have switched the component off since the gathering.
                component->_started = true;
                Log::Guarded([&] { component->Start(); });
            }
        for (Component* component : updating)
            if (component->_started && component->IsActiveAndEnabled())
                Log::Guarded([&] { component->Update(); });

        // Routines run on disabled components too; deactivation is what stops them.
        for (Component* component : Gathered(true))
            component->RunRoutines(frame, _clock.Time());

        // Gathers anew if the structure changed, so the list can hold components added since the
        // Start pass; the _started test keeps LateUpdate from reaching one before its Start.
        ForEachActive(false, [](Component& c) {
            if (c._started)
                c.LateUpdate();
        });

        const double delta = _clock.DeltaTime();
        for (Animator* animator : GatheredAnimators())
            Log::Guarded([&] { animator->Advance(delta); });

        // Comes after the frame's last pass over the gathered lists, which hold raw component
        // pointers.
        _scenes.FlushDestroyed();

        // With no renderer set the frame counts as drawn and the backend still presents; a
        // renderer that returns false skips Present.
        _drawn = _draw ? _draw() : true;
        if (_backend && _drawn)
            _backend->Present();
    }

    void Engine::RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }

    // With maxFrames 3 and a condition that stays false, done() is asked four times: once up front
    // and once after each of the three frames.
    bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames)
    {
        if (done())
            return true;
        for (int i = 0; i < maxFrames; ++i)
        {
            RunFrame();
            if (done())
                return true;
        }
        return false;
    }
}
