#pragma once

#include "TempFolders.h"
#include "ShellTestSupport.h"

#include "monetisation/QuorvexTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/FirebaseMessagingStandIn.h"
#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/QuorvexNativeStandIn.h"
#include "platform/sdk/SocialAdSdkStandIn.h"
#include "services/BuildInfo.h"
#include "services/GdprService.h"
#include "shell/GameManager.h"
#include "shell/MenuModule.h"
#include "shell/Module.h"
#include "shell/PuzzleResult.h"
#include "shell/PuzzleToken.h"
#include "shell/SceneExtensions.h"
#include "shell/StarterScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace StartUpTest
{
    // The puzzle scene's module without the puzzle: the test finishes it.
    class PuzzleStandIn : public Korvane::Orlath::Modules::Module<Korvane::Orlath::Modules::Puzzle::PuzzleResult,
                                                                  Korvane::Orlath::Modules::Puzzle::PuzzleToken>
    {
    };

    template <class T>
    T* FindIn(Platform::Engine& engine, const char* sceneName)
    {
        return Korvane::Utilities::SceneExtensions::FindFirstComponentOfType<T>(
            engine.GetScenes().GetSceneByName(sceneName), true);
    }

    // Runs frames until the module of the scene is running; null when it does not come.
    template <class TModule>
    TModule* RunUntilRunning(Platform::Engine& engine, const char* sceneName, int maxFrames)
    {
        TModule* module = nullptr;
        engine.RunUntil(
            [&] {
                module = FindIn<TModule>(engine, sceneName);
                return module != nullptr && module->State() == Korvane::Orlath::Modules::ModuleState::Running;
            },
            maxFrames);
        return module && module->State() == Korvane::Orlath::Modules::ModuleState::Running ? module : nullptr;
    }

    inline std::filesystem::path FreshFolder(const char* kind)
    {
        return TestSupport::FreshTempFolder(kind);
    }

    // Held first by a game's harness, so it goes last: the next game starts the campaign SDK's
    // facade anew, as a new process would.
    struct CampaignSdkReset
    {
        ~CampaignSdkReset()
        {
            QuorvexBridgeReset::Reset();
            QuorvexManagerReset::Reset();
            // The tracking SDKs of one run are not the next run's.
            Platform::Attribution::AttributionSdkStandIn::DefaultInstance().Reset();
            Platform::FirebaseMessagingStandIn::DefaultInstance().Reset();
        }
    };

    // The game's root scene on Android with the desktop stand-in of the Java side, a
    // development build and a data folder of its own; "Menu" and "Puzzle" are whatever the
    // test registers.
    struct Game
    {
        CampaignSdkReset sdkReset;
        std::filesystem::path folder;
        std::shared_ptr<Platform::JavaEnvironment> java = std::make_shared<Platform::JavaEnvironment>();
        std::unique_ptr<Platform::QuorvexNativeStandIn> native =
            Platform::QuorvexNativeStandIn::FromAssets(NUMBERS_ASSETS_DIR);
        // The shipped ad network, its ads played out without a screen.
        std::shared_ptr<Platform::ScriptedAdPresenter> adScreen = std::make_shared<Platform::ScriptedAdPresenter>();
        std::shared_ptr<Platform::AdMediationSdk> ads = std::make_shared<Platform::AdMediationSdk>(
            Platform::AdSimScript::Parse(Platform::AdMediationSdk::ReadScript(NUMBERS_ASSETS_DIR)), adScreen);
        Platform::LogCapture log;
        Platform::Engine engine;

        // The player has answered the consent question on an earlier run unless asked.
        explicit Game(std::filesystem::path dataDir = FreshFolder("startup"), bool consentAnswered = true)
            : folder(std::move(dataDir)), engine(Options(folder))
        {
            Selvin::Core::BuildInfo::Use({});
            if (consentAnswered)
                Korvane::Orlath::GdprService::SetConsentState(engine.GetPrefs(),
                                                              Korvane::Orlath::Ad::ConsentState::Applied);
            native->Install(java);
            Platform::SocialAdSdkStandIn::Install(*java);
            Platform::JavaEnvironment::SetCurrent(java);
            Platform::AdMediationSdk::SetCurrent(ads);
            engine.GetScenes().Register("Starter", &Korvane::Orlath::BuildStarterScene);
        }
        ~Game()
        {
            engine.GetScenes().UnloadAll();
            Platform::AdMediationSdk::SetCurrent(nullptr);
            Platform::JavaEnvironment::SetCurrent(nullptr);
            Selvin::Core::BuildInfo::Reset();
        }

        static Platform::EngineOptions Options(const std::filesystem::path& dataDir)
        {
            Platform::EngineOptions options = ShellTest::EngineFixture::MakeOptions();
            options.DataDir = dataDir;
            return options;
        }

        void Start() { engine.GetScenes().LoadScene("Starter"); }

        template <class T>
        T* Find(const char* sceneName)
        {
            return FindIn<T>(engine, sceneName);
        }

        Korvane::Orlath::GameManager& Manager() { return *Find<Korvane::Orlath::GameManager>("Starter"); }

        template <class TModule>
        TModule* RunUntilRunning(const char* sceneName, int maxFrames = 2000)
        {
            return StartUpTest::RunUntilRunning<TModule>(engine, sceneName, maxFrames);
        }

        // The log lines that hold text, in order.
        std::vector<std::string> Lines(const std::string& text) const
        {
            std::vector<std::string> found;
            for (const auto& entry : log.Entries())
                if (entry.Message.find(text) != std::string::npos)
                    found.push_back(entry.Message);
            return found;
        }
    };
}
