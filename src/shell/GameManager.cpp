#include "shell/GameManager.h"

#include "platform/async/Scheduler.h"
#include "platform/async/WhenAll.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/GameContinuedEvent.h"
#include "services/GameRestartEvent.h"
#include "services/GameStartedEvent.h"
#include "services/Service.h"
#include "shell/MenuModule.h"
#include "shell/Module.h"
#include "shell/PuzzleResult.h"
#include "shell/Splash.h"

#include <algorithm>

namespace Korvane::Orlath
{
    using Analytics::Events::GameContinuedEvent;
    using Analytics::Events::GameRestartEvent;
    using Analytics::Events::GameStartedEvent;
    using Korvane::Utilities::ArgumentOutOfRangeException;
    using Modules::Menu::MenuModule;
    using Modules::Menu::MenuResult;
    using Modules::Puzzle::PuzzleResult;
    using Platform::OperationCanceledException;
    using Platform::Task;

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
        Platform::Application& app = Platform::Engine::Get().GetApplication();
        if (!app.IsEditor())
        {
            using Platform::LogType;
            using Platform::StackTraceLogType;
            Platform::Log::SetStackTraceLogType(LogType::Log, StackTraceLogType::None);
            Platform::Log::SetStackTraceLogType(LogType::Warning, StackTraceLogType::None);
            Platform::Log::SetStackTraceLogType(LogType::Error, StackTraceLogType::ScriptOnly);
            Platform::Log::SetStackTraceLogType(LogType::Assert, StackTraceLogType::ScriptOnly);
        }
        _systemUI->GetLoading().ForceFadeIn(UI::Loading::Type::White);
        app.SetTargetFrameRate(60);
        app.SetScreenNeverSleeps(true);
    }

    void GameManager::Start()
    {
        StartUp().Forget();
    }

    Task<> GameManager::StartUp()
    {
        auto alive = Object().WeakRef();
        // Injection of the root scene; the container then initialises every service.
        _context->Run();
        try
        {
            co_await ShowSplashWhileLoading();
        }
        catch (const OperationCanceledException&)
        {
            co_return;
        }
        catch (...)
        {
            if (alive.expired())
                co_return;
            // A broken splash must not keep the player from the game.
            Platform::Log::Exception(std::current_exception());
        }
        _systemUI->DestroySplash();
        OpenMenu();
    }

    Task<> GameManager::ShowSplashWhileLoading()
    {
        UI::Splash* splash = _systemUI->GetSplash();
        if (splash != nullptr)
            co_await splash->Show(UI::Splash::Type::Logo);

        // Every load starts now; the splash stays at least its minimum time.
        std::vector<Task<>> loading;
        loading.push_back(Platform::Delay(splash ? splash->MinTimeMs() : 0, DestroyCancellationToken()));
        for (Service* service : _services)
            loading.push_back(service->Load());
        co_await Platform::WhenAll(std::move(loading));

        if (splash != nullptr)
            co_await splash->FadeOutAsync(UI::Splash::Type::Splash);
    }

    void GameManager::OpenMenu() { OpenMenuAsync().Forget(); }

    void GameManager::PlayPuzzle() { PlayPuzzleAsync().Forget(); }

    Task<> GameManager::OpenMenuAsync()
    {
        auto alive = Object().WeakRef();
        bool menuRan = false;
        try
        {
            MenuResult result = co_await PlayModule<MenuModule, MenuResult>(_menuScene);
            menuRan = true;
            if (result.NextState() != MenuResult::Next::PlayPuzzle)
                throw ArgumentOutOfRangeException("result", "Unexpected MenuModule result: " + result.ToString());
            Profile::UserProfile& profile = _profile->Current();
            if (_profile->CanContinueGame())
                _analytics->LogEvent(GameContinuedEvent(profile.CurrentLevel(), profile.LastMaxCreatedId()));
            else
                _analytics->LogEvent(GameStartedEvent(profile.CurrentLevel()));
        }
        catch (const OperationCanceledException&)
        {
            co_return;
        }
        catch (...)
        {
            if (alive.expired())
                co_return;
            Platform::Log::Exception(std::current_exception());
            // A menu that cannot even be shown is not tried again; anything later goes back to it.
            if (menuRan)
                OpenMenu();
            co_return;
        }
        PlayPuzzle();
    }

    Task<> GameManager::PlayPuzzleAsync()
    {
        auto alive = Object().WeakRef();
        bool nextStarted = false;
        try
        {
            Profile::UserProfile& profile = _profile->Current();
            if (!_profile->CanContinueGame())
                profile.IncreaseCurrentLevel();
            PuzzleResult result =
                co_await PlayModule<Modules::Module<PuzzleResult>, PuzzleResult>(_puzzleScene, PuzzleModuleName);
            switch (result.Type())
            {
            case PuzzleResult::Kind::Restart:
                _analytics->LogEvent(GameRestartEvent(GameRestartEvent::Source::PauseScreen, profile.CurrentLevel(),
                                                      profile.LastMaxCreatedId()));
                profile.UpdatePuzzleSate(nullptr, std::nullopt);
                nextStarted = true;
                PlayPuzzle();
                co_await RequestCampaign("gameRestart");
                break;
            case PuzzleResult::Kind::Lose:
                nextStarted = true;
                PlayPuzzle();
                _analytics->LogEvent(GameRestartEvent(GameRestartEvent::Source::ResultScreen, profile.CurrentLevel(),
                                                      profile.LastMaxCreatedId()));
                co_await RequestCampaign("gameLostRestart");
                break;
            case PuzzleResult::Kind::Home:
                nextStarted = true;
                OpenMenu();
                break;
            default:
                throw ArgumentOutOfRangeException("result", static_cast<std::int64_t>(result.Type()));
            }
        }
        catch (const OperationCanceledException&)
        {
            co_return;
        }
        catch (...)
        {
            if (alive.expired())
                co_return;
            Platform::Log::Exception(std::current_exception());
            // Whatever failed, the player lands on the menu rather than a frozen curtain.
            if (!nextStarted)
                OpenMenu();
        }
    }

    Task<> GameManager::RequestCampaign(std::string eventName)
    {
        co_await _quorvex->RequestCampaign(eventName);
    }

    Task<> GameManager::UnloadScene(Platform::Scene& scene)
    {
        Platform::SceneManager& scenes = GetScene().Manager();
        co_await scenes.UnloadSceneAsync(scene);
        co_await scenes.UnloadUnusedAssets();
    }

    bool GameManager::IsLoaded(const Platform::Scene* scene) const
    {
        if (scene == nullptr)
            return false;
        auto loaded = GetScene().Manager().LoadedScenes();
        return std::find(loaded.begin(), loaded.end(), scene) != loaded.end() && scene->IsLoaded();
    }
}
