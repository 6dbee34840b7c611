#pragma once

#include "monetisation/QuorvexService.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/Task.h"
#include "platform/di/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneContext.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsService.h"
#include "services/ModulesHistory.h"
#include "services/ProfileService.h"
#include "services/RequireServiceAttribute.h"
#include "shell/Loading.h"
#include "shell/SceneExtensions.h"
#include "shell/SystemUI.h"
#include "utilities/Exceptions.h"

#include <exception>
#include <string>
#include <vector>

namespace Korvane::Orlath
{
    // Starts the app and runs its two screens as modules, one after the other, for the whole
    // life of the process: the menu until the player presses play, the puzzle until it ends
    // with Restart, Lose or Home, and so on.
    class GameManager : public Platform::Component
    {
    public:
        using Service = Korvane::Utilities::Services::Service;

        static constexpr const char* DefaultMenuScene = "Menu";
        static constexpr const char* DefaultPuzzleScene = "Puzzle";
        static constexpr const char* PuzzleModuleName = "PuzzleModule";

        // Set by the scene builder: the root context (run here, not by itself) and the system UI.
        void SetReferences(Platform::SceneContext* context, UI::SystemUI* systemUI)
        {
            _context = context;
            _systemUI = systemUI;
        }
        void SetScenes(std::string menuScene, std::string puzzleScene)
        {
            _menuScene = std::move(menuScene);
            _puzzleScene = std::move(puzzleScene);
        }

        void Construct(AnalyticsService& analytics, QuorvexService& quorvex, std::vector<Service*> services,
                       Modules::ModulesHistory& history, ProfileService& profile);

        // Runs one module from the load of its scene to its unload; moduleName is what the
        // history records (the module's class name by default).
        template <class TModule, class TResult>
        Platform::Task<TResult> PlayModule(std::string scene, std::string moduleName = {});

        // Loads a scene on top of the others and returns its first T, inactive objects included.
        template <class T>
        Platform::Task<T*> LoadScene(std::string sceneName, bool activeAfterLoad, std::string typeName = {});

        Platform::Task<> UnloadScene(Platform::Scene& scene);

        // Navigation steps: each runs one module and then starts the next step.
        void OpenMenu();
        void PlayPuzzle();

    protected:
        void Awake() override;
        void Start() override;

    private:
        Platform::Task<> StartUp();
        Platform::Task<> ShowSplashWhileLoading();
        Platform::Task<> OpenMenuAsync();
        Platform::Task<> PlayPuzzleAsync();
        Platform::Task<> RequestCampaign(std::string eventName);

        bool IsLoaded(const Platform::Scene* scene) const;

        Platform::SceneContext* _context = nullptr;
        UI::SystemUI* _systemUI = nullptr;
        std::string _puzzleScene = DefaultPuzzleScene;
        std::string _menuScene = DefaultMenuScene;

        AnalyticsService* _analytics = nullptr;
        QuorvexService* _quorvex = nullptr;
        std::vector<Service*> _services;
        Modules::ModulesHistory* _history = nullptr;
        ProfileService* _profile = nullptr;
    };

    template <class T>
    Platform::Task<T*> GameManager::LoadScene(std::string sceneName, bool activeAfterLoad, std::string typeName)
    {
        Platform::SceneManager& scenes = GetScene().Manager();
        Platform::Scene* scene = co_await scenes.LoadSceneAsync(sceneName);
        if (!IsLoaded(scene))
            throw Korvane::Utilities::InvalidOperationException("Can't load scene " + sceneName);
        T* found = Korvane::Utilities::SceneExtensions::FindFirstComponentOfType<T>(scene, true);
        if (found == nullptr)
        {
            if (typeName.empty())
                typeName = Korvane::Utilities::Services::ShortTypeName(Platform::TypeName<T>());
            // A scene that cannot be used does not stay behind.
            co_await UnloadScene(*scene);
            throw Korvane::Utilities::InvalidOperationException("Can't find component of type " + typeName +
                                                                " in scene " + sceneName);
        }
        if (activeAfterLoad)
            scenes.SetActiveScene(*scene);
        co_return found;
    }

    template <class TModule, class TResult>
    Platform::Task<TResult> GameManager::PlayModule(std::string scene, std::string moduleName)
    {
        if (moduleName.empty())
            moduleName = Korvane::Utilities::Services::ShortTypeName(Platform::TypeName<TModule>());
        _history->TrackModule(moduleName);
        TModule* module = co_await LoadScene<TModule>(scene, true, moduleName);
        Platform::Scene* moduleScene = &module->GetScene();
        bool curtainUp = false;
        std::exception_ptr failure;
        try
        {
            Platform::DiContainer& root = _context->Container();
            module->SetParentContainer(&root);
            for (Service* service : module->Services())
                if (service != nullptr)
                    root.Inject(*service);
            co_await module->Init();
            co_await _systemUI->GetLoading().FadeOutAsync();
            curtainUp = true;
            co_await module->Begin();
            TResult result = co_await module->WaitForResult();
            co_await _systemUI->GetLoading().FadeInAsync(UI::Loading::Type::Sprite);
            curtainUp = false;
            co_await UnloadScene(*moduleScene);
            co_return result;
        }
        catch (const Platform::OperationCanceledException&)
        {
            throw;
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        // A failed run leaves no scene behind and the curtain down, so the next module starts
        // as after any other run.
        if (curtainUp)
            co_await _systemUI->GetLoading().FadeInAsync(UI::Loading::Type::Sprite);
        if (IsLoaded(moduleScene))
            co_await UnloadScene(*moduleScene);
        std::rethrow_exception(failure);
    }
}
