#pragma once

#include "monetisation/QuorvexService.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneContext.h"
#include "services/AnalyticsService.h"
#include "services/ModulesHistory.h"
#include "services/ProfileService.h"
#include "shell/SystemUI.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvane::Orlath
{
    // Starts the app and runs its two screens as modules, one after the other, for the whole
    // life of the process: the menu until the player presses play, the puzzle until it ends
    // with Restart, Lose or Home, and so on. The navigation is one loop, started once and
    // ended with this component's scope (the root scene).
    class GameManager : public Platform::Component
    {
    public:
        GameManager();
        ~GameManager() override;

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

    protected:
        void Awake() override;
        void Start() override;

    private:
        // The start-up and the navigation loop; its coroutines belong to this component's scope.
        class Navigation;

        Platform::SceneContext* _context = nullptr;
        UI::SystemUI* _systemUI = nullptr;
        std::string _puzzleScene = DefaultPuzzleScene;
        std::string _menuScene = DefaultMenuScene;

        AnalyticsService* _analytics = nullptr;
        QuorvexService* _quorvex = nullptr;
        std::vector<Service*> _services;
        Modules::ModulesHistory* _history = nullptr;
        ProfileService* _profile = nullptr;
        std::unique_ptr<Navigation> _navigation;
    };
}
