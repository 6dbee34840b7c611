#pragma once

#include "TempFolders.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneObject.h"
#include "services/BuildInfo.h"
#include "services/ConfigService.h"
#include "services/ICampaignSdk.h"
#include "services/IRemoteConfigProvider.h"
#include "services/ModulesHistory.h"
#include "services/Service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace DeviceTest
{
    class FakeCampaignSdk : public Korvane::Orlath::ICampaignSdk
    {
    public:
        void InitializeSdk(const std::string& appName, const std::string& configPath,
                           Platform::AppPlatform platform) override
        {
            Calls.push_back(appName + "|" + configPath + "|" + std::string(Platform::ToString(platform)));
            _initialised = true;
        }
        std::optional<std::string> ClientId() const override
        {
            return _initialised ? Client : std::optional<std::string>();
        }

        std::optional<std::string> Client = "client-7";
        std::vector<std::string> Calls;

    private:
        bool _initialised = false;
    };

    // No remote values: every fetch answers at once that nothing came.
    class NoRemoteConfig : public Korvane::Orlath::Configs::IRemoteConfigProvider
    {
    public:
        Platform::Task<> Initialize(std::int16_t, std::uint64_t, const Korvane::Orlath::Configs::GameConfig&) override
        {
            return Platform::CompletedTask();
        }
        void FetchConfig(std::function<void(bool)> callback) override { callback(false); }
        std::int32_t GetInt(const std::string&, std::int32_t value) override { return value; }
        float GetFloat(const std::string&, float value) override { return value; }
        std::string GetString(const std::string&, const std::string& value) override { return value; }
        bool GetBool(const std::string&, bool value) override { return value; }
    };

    // The game's shipped configuration text.
    inline std::string ShippedConfig()
    {
        std::ifstream in(std::filesystem::path(NUMBERS_ASSETS_DIR) / "game-config.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    class Installer : public Platform::Component, public Platform::IInstaller
    {
    public:
        std::vector<std::function<void(Platform::DiContainer&)>> Bindings;
        void InstallBindings(Platform::DiContainer& container) override
        {
            for (auto& bind : Bindings)
                bind(container);
        }
    };

    inline std::filesystem::path FreshFolder()
    {
        return TestSupport::FreshTempFolder("devices");
    }

    // A headless root scene on one platform, with its own data folder and a development build.
    struct Root
    {
        explicit Root(Platform::AppPlatform platform = Platform::AppPlatform::Android,
                      std::filesystem::path dataDir = FreshFolder())
            : folder(dataDir), engine(Options(platform, dataDir))
        {
            Selvin::Core::BuildInfo::Use({});
            engine.GetScenes().Register("Starter", [](Platform::Scene&) {});
            scene = &engine.GetScenes().LoadScene("Starter");
            auto& object = scene->CreateObject("Root");
            context = &object.AddComponent<Platform::SceneContext>();
            installer = &object.AddComponent<Installer>();
            context->AddInstaller(*installer);
            installer->Bindings.push_back(
                [this](Platform::DiContainer& c) { c.Bind<Korvane::Orlath::ICampaignSdk>(sdk); });
        }
        ~Root() { Selvin::Core::BuildInfo::Reset(); }

        static Platform::EngineOptions Options(Platform::AppPlatform platform, const std::filesystem::path& dataDir)
        {
            Platform::EngineOptions options;
            options.FixedDelta = 1.0 / 64.0;
            options.DataDir = dataDir;
            options.AssetsDir = "/game/assets";
            options.Platform = platform;
            return options;
        }

        // Added on an object of its own, bound under its type.
        template <class T>
        T& Add()
        {
            T& service = scene->CreateObject("Service").AddComponent<T>();
            installer->Bindings.push_back([&service](Platform::DiContainer& c) { c.Bind<T>(service); });
            return service;
        }

        // The configuration service on the shipped configuration, without remote values.
        Korvane::Orlath::ConfigService& AddConfig()
        {
            Bind<Korvane::Orlath::Modules::ModulesHistory>(history);
            Bind<Korvane::Orlath::Configs::IRemoteConfigProvider>(remote);
            auto& config = Add<Korvane::Orlath::ConfigService>();
            config.SetConfigText(ShippedConfig());
            return config;
        }

        template <class T>
        void Bind(T& object)
        {
            installer->Bindings.push_back([&object](Platform::DiContainer& c) { c.Bind<T>(object); });
        }

        void Load(Korvane::Utilities::Services::Service& service)
        {
            if (!context->HasRun())
                context->Run();
            auto load = service.Load();
            engine.RunUntil([&] { return load.IsCompleted(); }, 10);
            ASSERT_TRUE(load.IsCompleted());
        }

        std::filesystem::path folder;
        Platform::LogCapture log;
        FakeCampaignSdk sdk;
        Korvane::Orlath::Modules::ModulesHistory history;
        NoRemoteConfig remote;
        Platform::Engine engine;
        Platform::Scene* scene = nullptr;
        Platform::SceneContext* context = nullptr;
        Installer* installer = nullptr;
    };
}
