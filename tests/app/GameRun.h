#pragma once

// The whole game as the executable starts it, for the tests and benchmarks that play it.
#include "ScreenshotSupport.h"
#include "shell/StartUpSupport.h"

#include "app/GameStartUp.h"
#include "platform/engine/Backend.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "screen/BoardSettings.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleCamera.h"
#include "screen/PuzzleTutorialBase.h"
#include "screen/TutorialController.h"
#include "services/ProfileService.h"
#include "monetisation/QuorvexService.h"
#include "shell/MenuModule.h"
#include "shell/PopupBase.h"
#include "shell/PopupConsent.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace WholeGame
{
    using Korvane::Orlath::Modules::Menu::MenuModule;
    using Korvane::Orlath::Modules::Puzzle::BoardSettings;
    using Korvane::Orlath::Modules::Puzzle::NumbersBoard;
    using Korvane::Orlath::Modules::Puzzle::PuzzleCamera;
    using Korvane::Orlath::Tutorial::TutorialController;
    using Korvane::Utilities::Coordinate;
    using ScreenshotTest::Stage;
    using ScreenshotTest::TakeFrame;

    // One run of the game as the executable starts it, on a data folder that outlives the run:
    // drawn in a headless window, drawn through the null backend (every frame's drawing work,
    // nothing shown), or with touches hit-tested against the scenes and nothing drawn, for long
    // plays.
    struct GameRun
    {
        StartUpTest::CampaignSdkReset sdkReset;
        std::optional<Korvane::Orlath::GameStartUp> startUp;
        std::unique_ptr<Platform::IBackend> backend;
        Platform::Engine engine;
        std::optional<Platform::Presenter> presenter;
        Platform::SceneHitTester hitTester{engine.GetScenes()};

        enum class Look
        {
            Drawn,
            NullDrawn,
            Undrawn
        };
        // Whether the player has answered the consent already, as on a later start.
        enum class Consent
        {
            Asked,
            Given
        };

        static Platform::EngineOptions EngineOptionsFor(const std::filesystem::path& folder,
                                                        Platform::AppPlatform platform)
        {
            Platform::EngineOptions options = StartUpTest::Game::Options(folder);
            options.Platform = platform;
            return options;
        }

        // A drawn run's window, and the phone the game behaves as.
        explicit GameRun(const std::filesystem::path& folder, Look look = Look::Drawn, Consent consent = Consent::Asked,
                         int width = Stage::Options().Width, int height = Stage::Options().Height,
                         Platform::AppPlatform platform = Platform::AppPlatform::Android,
                         const std::filesystem::path& assets = {}, bool playerDialogs = false)
            : engine(WithAssets(EngineOptionsFor(folder, platform), assets))
        {
            if (look == Look::Drawn)
            {
                Platform::SdlBackendOptions window = Stage::Options();
                window.Width = width;
                window.Height = height;
                backend = std::make_unique<Platform::SdlBackend>(window);
                presenter.emplace(engine, *backend);
            }
            else if (look == Look::NullDrawn)
            {
                auto null = std::make_unique<Platform::NullBackend>();
                null->SetWindowSize(width, height);
                backend = std::move(null);
                presenter.emplace(engine, *backend);
            }
            else
            {
                engine.GetInput().SetHitTester(&hitTester);
            }
            Selvin::Core::BuildInfo::Use({});
            if (consent == Consent::Given)
                Korvane::Orlath::GdprService::SetConsentState(engine.GetPrefs(),
                                                              Korvane::Orlath::Ad::ConsentState::Applied);
            startUp.emplace(engine, playerDialogs);
        }
        ~GameRun() { Selvin::Core::BuildInfo::Reset(); }

        static Platform::EngineOptions WithAssets(Platform::EngineOptions options, const std::filesystem::path& assets)
        {
            if (!assets.empty())
                options.AssetsDir = assets;
            return options;
        }

        template <class T>
        T* Find(const char* sceneName)
        {
            return StartUpTest::FindIn<T>(engine, sceneName);
        }

        template <class TModule>
        TModule* Running(const char* sceneName)
        {
            return StartUpTest::RunUntilRunning<TModule>(engine, sceneName, 3000);
        }

        void TapAt(Platform::Vector2 at)
        {
            engine.GetInput().PointerDown(at);
            engine.RunFrame();
            engine.GetInput().PointerUp(at);
            engine.RunFrame();
        }

        // A tap in the middle of the named element of a scene.
        void TapElement(const char* sceneName, const char* name)
        {
            Platform::Scene* scene = engine.GetScenes().GetSceneByName(sceneName);
            ASSERT_NE(scene, nullptr);
            Platform::SceneObject* element = nullptr;
            for (auto* root : scene->RootObjects())
                if (!element)
                    element = root->FindChild(name);
            ASSERT_NE(element, nullptr) << name;
            TapAt(element->GetComponent<Platform::RectTransform>()->ScreenRect().center());
        }

        // The screen point of a place on a board cell, in cells from its centre.
        Platform::Vector2 CellPoint(Coordinate cell, Platform::Vector2 offset = {})
        {
            auto* board = Find<NumbersBoard>("Puzzle");
            auto* settings = Find<BoardSettings>("Puzzle");
            auto& camera = *Find<PuzzleCamera>("Puzzle")->GetCamera();
            auto local = settings->GetCellPosition(cell);
            local.x += offset.x;
            local.y += offset.y;
            const auto screen =
                camera.WorldToScreenPoint(Platform::Transform::Of(board->Object()).TransformPoint(local));
            return {screen.x, screen.y};
        }

        // A tap on the view of a board cell.
        void TapCell(Coordinate cell) { TapAt(CellPoint(cell)); }

        // Waits until the board has played its queue; a lesson that shows meanwhile is skipped
        // through its button, as a player in a hurry does.
        bool Settled()
        {
            auto* board = Find<NumbersBoard>("Puzzle");
            auto* lessons = Find<TutorialController>("Puzzle");
            for (int lesson = 0; lesson < 8; ++lesson)
            {
                if (!engine.RunUntil([&] { return !board->Visualizing(); }, 2000))
                    return false;
                engine.RunFrames(2);
                if (lessons == nullptr || lessons->CurrentState() != TutorialController::State::Playing)
                    return true;
                engine.RunFrames(20);
                for (auto* step : lessons->Tutorials())
                    if (step->Object().ActiveSelf())
                        TapBelow(step->Object(), "Skip");
                if (!engine.RunUntil([&] { return lessons->CurrentState() != TutorialController::State::Playing; },
                                     120))
                    return false;
            }
            return false;
        }

        // Accepts the consent asked at the first start and waits for the menu.
        MenuModule* AcceptConsent()
        {
            auto* consent = Find<Korvane::Orlath::Modules::Puzzle::PopupConsent>("Starter");
            if (consent == nullptr || !engine.RunUntil([&] { return consent->IsShown(); }, 1000))
                return nullptr;
            engine.RunFrames(40);
            TapElement("Starter", "Accept");
            return Running<MenuModule>("Menu");
        }

        // The root object of the root scene so named, unless it is going.
        Platform::SceneObject* StarterRoot(std::string_view name)
        {
            for (auto* root : engine.GetScenes().GetSceneByName("Starter")->RootObjects())
                if (root->Name() == name && !root->IsDestroyed())
                    return root;
            return nullptr;
        }

        // The full-screen ad once it is up, within maxFrames; null when none comes.
        Platform::SceneObject* AdCard(int maxFrames)
        {
            Platform::SceneObject* card = nullptr;
            engine.RunUntil([&] { return (card = StarterRoot("AdCard")) != nullptr; }, maxFrames);
            return card;
        }

        // Closes the ad on screen with its button; false when it does not go.
        bool CloseAdCard(Platform::SceneObject& card)
        {
            TapBelow(card, "Close");
            return engine.RunUntil([&] { return StarterRoot("AdCard") == nullptr; }, 10);
        }

        // A tap in the middle of the named element below object.
        void TapBelow(Platform::SceneObject& object, const char* name)
        {
            Platform::SceneObject* element = object.FindChild(name);
            ASSERT_NE(element, nullptr) << name;
            TapAt(element->GetComponent<Platform::RectTransform>()->ScreenRect().center());
        }

        Platform::PixelImage Take(const std::string& name) { return TakeFrame(engine, *presenter, name); }

        // Waits for the popup of an offer, then closes it with its close button.
        void Decline(Korvane::Orlath::Modules::Puzzle::PopupBase& popup)
        {
            ASSERT_TRUE(engine.RunUntil([&] { return popup.IsShown(); }, 64 * 4));
            engine.RunFrames(30);
            TapAt(popup.CloseButton()->Object().GetComponent<Platform::RectTransform>()->ScreenRect().center());
            ASSERT_TRUE(engine.RunUntil([&] { return !popup.IsShown(); }, 120));
        }

        // Waits until the campaign service has played what it was asked for.
        bool CampaignsPlayed(int maxFrames = 64 * 10)
        {
            auto* quorvex = Find<Korvane::Orlath::QuorvexService>("Starter");
            return quorvex != nullptr && engine.RunUntil([&] { return !quorvex->IsPlayingCampaign(); }, maxFrames);
        }

        Korvane::Orlath::ProfileService& Profile() { return *Find<Korvane::Orlath::ProfileService>("Starter"); }
    };
}
