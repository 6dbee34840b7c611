/*
 * Drives the app from start-up through menu and puzzle as coroutines bound to the manager's scope.
 * Awake configures logging and covers the screen, then Start launches the navigation loop, which
 * runs the root context before it touches the injected services. PlayModule is the common path for
 * both screens: load the scene, initialise the module, lift the curtain, wait for a result, lower
 * the curtain and unload. A module therefore expects to begin with the curtain down. Results come
 * back by value and decide which screen follows.
 */
#include "shell/GameManager.h"

#include "platform/async/Scheduler.h"
#include "platform/async/WhenAll.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/di/TypeName.h"
#include "services/GameContinuedEvent.h"
#include "services/GameRestartEvent.h"
#include "services/GameStartedEvent.h"
#include "services/Service.h"
#include "shell/MenuModule.h"
#include "shell/Module.h"
#include "shell/Loading.h"
#include "shell/PuzzleResult.h"
#include "shell/SceneExtensions.h"
#include "shell/Splash.h"
#include "utilities/Exceptions.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace Korvane::Orlath
{
    using Analytics::Events::GameContinuedEvent;
    using Analytics::Events::GameRestartEvent;
    using Analytics::Events::GameStartedEvent;
    using Korvane::Utilities::ArgumentOutOfRangeException;
    using Modules::Menu::MenuModule;
    using Modules::Menu::MenuResult;
    using Modules::Puzzle::PuzzleResult;
    using Platform::Task;

    class GameManager::Navigation
    {
    public:
        explicit Navigation(GameManager& manager) : _m(manager) {}

        // Its coroutines are the manager's: they end with the manager's scope.
        const Platform::Detail::ScopeCorePtr& BoundScope() const noexcept { return _m.BoundScope(); }

        Task<> Run();

    private:
        Task<> ShowSplashWhileLoading();
        Task<> PlayPuzzles(MenuResult menu);
        Task<PuzzleResult> PlayPuzzle();
        Task<> RequestCampaign(std::string eventName);

        // Runs one module from the load of its scene to its unload; moduleName is what the
        // history records (the module's class name by default).
        template <class TModule, class TResult>
        Task<TResult> PlayModule(std::string scene, std::string moduleName = {});
        // Loads a scene on top of the others and returns its first T, inactive objects included.
        template <class T>
        Task<T*> LoadScene(std::string sceneName, bool activeAfterLoad, std::string typeName);
        Task<> UnloadScene(Platform::Scene& scene);
        bool IsLoaded(const Platform::Scene* scene) const;

        UI::Loading& Curtain() const { return _m._systemUI->GetLoading(); }

        GameManager& _m;
    };

    GameManager::GameManager() = default;

    GameManager::~GameManager()
    {
        // The loop's frames go before the navigation they run on.
        EndScope();
    }

    // Stores addresses only, so the injected objects must outlive the manager's loop. The pointers
    // are null until this runs, and the loop reads them from the splash stage on.
    void GameManager::Construct(AnalyticsService& analytics, QuorvexService& quorvex, std::vector<Service*> services,
                                Modules::ModulesHistory& history, ProfileService& profile)
    {
        _analytics = &analytics;
        _quorvex = &quorvex;
        _services = std::move(services);
        _history = &history;
        _profile = &profile;
    }

    void GameManager::Awake()
    {
        Platform::Application& app = Root().Resolve<Platform::Application>();
        // Outside the editor, plain logs and warnings carry no stack trace, while errors and
        // asserts keep the script part.
        if (!app.IsEditor())
        {
            using Platform::LogType;
            using Platform::StackTraceLogType;
            Platform::Log::SetStackTraceLogType(LogType::Log, StackTraceLogType::None);
            Platform::Log::SetStackTraceLogType(LogType::Warning, StackTraceLogType::None);
            Platform::Log::SetStackTraceLogType(LogType::Error, StackTraceLogType::ScriptOnly);
            Platform::Log::SetStackTraceLogType(LogType::Assert, StackTraceLogType::ScriptOnly);
        }
        // Covers the screen before the first module loads, because PlayModule only lowers the
        // curtain after a run and assumes it is down at the start.
        _systemUI->GetLoading().ForceFadeIn(UI::Loading::Type::White);
        app.SetTargetFrameRate(60);
        app.SetScreenNeverSleeps(true);
    }

    void GameManager::Start()
    {
        // The navigation is stored before its coroutine starts, because the coroutine frames keep
        // using this object for as long as the loop runs.
        _navigation = std::make_unique<Navigation>(*this);
        Scope().Start(_navigation->Run());
    }

    Task<> GameManager::Navigation::Run()
    {
        // Injection of the root scene; the container then initialises every service.
        _m._context->Run();
        try
        {
            co_await ShowSplashWhileLoading();
        }
        catch (...)
        {
            // A broken splash must not keep the player from the game.
            Platform::Log::Exception(std::current_exception());
        }
        // Reached after both a normal and a failed splash, so the splash is gone before the menu
        // loads.
        _m._systemUI->DestroySplash();

        // The menu, then puzzles until the player goes home, again and again. A menu that
        // cannot even be shown ends the loop (its failure is logged by the scope); anything
        // that fails after it is logged and the player lands on the menu.
        for (;;)
        {
            MenuResult menu = co_await PlayModule<MenuModule, MenuResult>(_m._menuScene);
            try
            {
                co_await PlayPuzzles(menu);
            }
            catch (...)
            {
                Platform::Log::Exception(std::current_exception());
            }
        }
    }

    // An exception here skips the fade-out; Run logs it and goes on to the menu. A missing splash
    // is allowed and merely drops the waiting time and the fades.
    Task<> GameManager::Navigation::ShowSplashWhileLoading()
    {
        UI::Splash* splash = _m._systemUI->GetSplash();
        if (splash != nullptr)
            co_await splash->Show(UI::Splash::Type::Logo);

        // Every load starts now; the splash stays at least its minimum time.
        std::vector<Task<>> loading;
        // The minimum time is one more task in the list, so the slowest entry decides: with a
        // minimum of 2000 ms, loads of 500 ms wait until 2000, and loads of 3000 ms end at 3000.
        loading.push_back(Platform::Delay(splash ? splash->MinTimeMs() : 0, _m.DestroyCancellationToken()));
        for (Service* service : _m._services)
            loading.push_back(service->Load());
        co_await Platform::WhenAll(std::move(loading));

        if (splash != nullptr)
            co_await splash->FadeOutAsync(UI::Splash::Type::Splash);
    }

    Task<> GameManager::Navigation::PlayPuzzles(MenuResult menu)
    {
        if (menu.NextState() != MenuResult::Next::PlayPuzzle)
            throw ArgumentOutOfRangeException("result", "Unexpected MenuModule result: " + menu.ToString());
        {
            Profile::UserProfile& profile = _m._profile->Current();
            // Logged before PlayPuzzle, which raises the level when there is no game to continue,
            // so the started event carries the level from before that step.
            if (_m._profile->CanContinueGame())
                _m._analytics->LogEvent(GameContinuedEvent(profile.CurrentLevel(), profile.LastMaxCreatedId()));
            else
                _m._analytics->LogEvent(GameStartedEvent(profile.CurrentLevel()));
        }

        // What a restart does once the next puzzle has started.
        std::function<void()> onNextStarted;
        for (;;)
        {
            Task<PuzzleResult> run = PlayPuzzle();
            // The exchange empties the callback before calling it, so each restart is reported
            // once. PlayPuzzle has already updated the level by then, as it does that within the
            // call itself.
            if (onNextStarted)
                std::exchange(onNextStarted, nullptr)();
            const PuzzleResult result = co_await run;
            // The current profile is fetched again after the wait, so no reference is kept across
            // a whole puzzle.
            Profile::UserProfile& profile = _m._profile->Current();
            switch (result.Type())
            {
            case PuzzleResult::Kind::Restart:
                _m._analytics->LogEvent(GameRestartEvent(GameRestartEvent::Source::PauseScreen, profile.CurrentLevel(),
                                                         profile.LastMaxCreatedId()));
                // The event above reads the level and last id from the profile, so it is logged
                // before this update.
                profile.UpdatePuzzleSate(nullptr, std::nullopt);
                onNextStarted = [this] { _m.Scope().Start(RequestCampaign("gameRestart")); };
                break;
            case PuzzleResult::Kind::Lose:
                // Unlike a restart from the pause screen, the event waits for the next PlayPuzzle
                // call and so reports the level as that call left it. The campaign request starts
                // in the scope and is not awaited, so it does not hold up the puzzle.
                onNextStarted = [this] {
                    Profile::UserProfile& next = _m._profile->Current();
                    _m._analytics->LogEvent(GameRestartEvent(GameRestartEvent::Source::ResultScreen,
                                                             next.CurrentLevel(), next.LastMaxCreatedId()));
                    _m.Scope().Start(RequestCampaign("gameLostRestart"));
                };
                break;
            case PuzzleResult::Kind::Home:
                // Returning hands control to Run, which shows the menu again.
                co_return;
            default:
                throw ArgumentOutOfRangeException("result", static_cast<std::int64_t>(result.Type()));
            }
        }
    }

    // Not a coroutine itself: the level change happens before the call returns, and only the
    // module run is left in the task.
    Task<PuzzleResult> GameManager::Navigation::PlayPuzzle()
    {
        Profile::UserProfile& profile = _m._profile->Current();
        if (!_m._profile->CanContinueGame())
            profile.IncreaseCurrentLevel();
        return PlayModule<Modules::Module<PuzzleResult>, PuzzleResult>(_m._puzzleScene, PuzzleModuleName);
    }

    // The name is taken by value because the coroutine outlives the caller that started it, and
    // its frame keeps the string alive until the request ends.
    Task<> GameManager::Navigation::RequestCampaign(std::string eventName)
    {
        co_await _m._quorvex->RequestCampaign(eventName);
    }

    template <class TModule, class TResult>
    Task<TResult> GameManager::Navigation::PlayModule(std::string scene, std::string moduleName)
    {
        if (moduleName.empty())
            moduleName = Korvane::Utilities::Services::ShortTypeName(Platform::TypeName<TModule>());
        // Tracked before loading, so a module whose scene fails to load still appears in the
        // history.
        _m._history->TrackModule(moduleName);
        // Outside the try block on purpose of order: if loading fails there is no module to clean
        // up, and the curtain is still down.
        TModule* module = co_await LoadScene<TModule>(scene, true, moduleName);
        // Taken now because the module is destroyed with its scene, while the cleanup below still
        // has to identify that scene.
        Platform::Scene* moduleScene = &module->GetScene();
        // True means the curtain is lifted and the scene visible, not that the screen is covered.
        bool curtainUp = false;
        std::exception_ptr failure;
        try
        {
            Platform::DiContainer& root = _m._context->Container();
            module->SetParentContainer(&root);
            // The module's services receive their root dependencies before Init, which may already
            // use them. Empty entries are skipped.
            for (Service* service : module->Services())
                if (service != nullptr)
                    root.Inject(*service);
            co_await module->Init();
            co_await Curtain().FadeOutAsync();
            curtainUp = true;
            co_await module->Begin();
            // The result is held in this coroutine's frame, so it survives the unloading of the
            // module's scene.
            TResult result = co_await module->WaitForResult();
            co_await Curtain().FadeInAsync(UI::Loading::Type::Sprite);
            curtainUp = false;
            co_await UnloadScene(*moduleScene);
            co_return result;
        }
        catch (...)
        {
            // C++ does not allow co_await inside a catch handler, so the exception is kept and the
            // cleanup runs after the block.
            failure = std::current_exception();
        }
        // A failed run leaves no scene behind and the curtain down, so the next module starts
        // as after any other run.
        if (curtainUp)
            co_await Curtain().FadeInAsync(UI::Loading::Type::Sprite);
        // The failure may have come from unloading itself, so the scene is looked up again before
        // a second attempt.
        if (IsLoaded(moduleScene))
            co_await UnloadScene(*moduleScene);
        std::rethrow_exception(failure);
    }

    template <class T>
    Task<T*> GameManager::Navigation::LoadScene(std::string sceneName, bool activeAfterLoad, std::string typeName)
    {
        Platform::SceneManager& scenes = _m.GetScene().Manager();
        Platform::Scene* scene = co_await scenes.LoadSceneAsync(sceneName);
        if (!IsLoaded(scene))
            throw Korvane::Utilities::InvalidOperationException("Can't load scene " + sceneName);
        T* found = Korvane::Utilities::SceneExtensions::FindFirstComponentOfType<T>(scene, true);
        if (found == nullptr)
        {
            // A scene that cannot be used does not stay behind.
            co_await UnloadScene(*scene);
            throw Korvane::Utilities::InvalidOperationException("Can't find component of type " + typeName +
                                                                " in scene " + sceneName);
        }
        // The scene becomes active only after its component is found, so a rejected scene never
        // takes that role.
        if (activeAfterLoad)
            scenes.SetActiveScene(*scene);
        co_return found;
    }

    Task<> GameManager::Navigation::UnloadScene(Platform::Scene& scene)
    {
        Platform::SceneManager& scenes = _m.GetScene().Manager();
        // The scene goes first, because its objects keep their assets in use until they are
        // destroyed.
        co_await scenes.UnloadSceneAsync(scene);
        co_await scenes.UnloadUnusedAssets();
    }

    bool GameManager::Navigation::IsLoaded(const Platform::Scene* scene) const
    {
        if (scene == nullptr)
            return false;
        auto loaded = _m.GetScene().Manager().LoadedScenes();
        // The pointer is compared with the loaded scenes before it is dereferenced, so the address
        // of a scene already destroyed gives false instead of being read. Swapping the two tests
        // would break that.
        return std::find(loaded.begin(), loaded.end(), scene) != loaded.end() && scene->IsLoaded();
    }
}
