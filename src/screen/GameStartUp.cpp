/*
 * Sets up the platform services, then registers the scenes and loads the first one. The Java
 * environment (on Android only) and the store each start in their own try block, so a failure in
 * one is logged and does not stop the other or the game. Both are made current before LoadScene,
 * so that scene code can find them.
 */
#include "screen/GameStartUp.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/QuorvexNativeStandIn.h"
#include "platform/sdk/StoreSimulator.h"
#include "screen/PuzzleScene.h"
#include "shell/MenuScene.h"
#include "shell/StarterScene.h"

namespace Korvane::Orlath
{
    void RegisterGameScenes(Platform::SceneManager& scenes)
    {
        // Scenes are found by these names, so registration has to come before the LoadScene call
        // that asks for "Starter".
        scenes.Register("Starter", &BuildStarterScene);
        scenes.Register("Menu", &Modules::Menu::BuildMenuScene);
        scenes.Register("Puzzle", &Modules::Puzzle::BuildPuzzleScene);
    }

    GameStartUp::GameStartUp(Platform::Engine& engine, bool storeDialogs)
    {
        if (engine.GetApplication().Platform() == Platform::AppPlatform::Android)
        {
            try
            {
                _quorvexNative = Platform::QuorvexNativeStandIn::FromAssets(engine.GetResources().Folder());
                _java = std::make_shared<Platform::JavaEnvironment>();
                // Installing comes before SetCurrent, so a throw from loading or installing leaves
                // no half-built environment current.
                _quorvexNative->Install(_java);
                Platform::JavaEnvironment::SetCurrent(_java);
            }
            catch (const std::exception& error)
            {
                // The game still runs; the campaign SDK reports that it has no native side.
                Platform::Log::Error(std::string("The Java side's stand-in could not start: ") + error.what());
                // Both are dropped together; with _java null the destructor then leaves the
                // current environment alone.
                _quorvexNative.reset();
                _java.reset();
            }
        }
        try
        {
            const auto& application = engine.GetApplication();
            _store = Platform::StoreSimulator::FromAssets(engine.GetResources().Folder(), application.PersistentDataPath(),
                                                          application.Platform() == Platform::AppPlatform::IPhone);
            // Only a raw pointer is handed over; _store keeps the ownership.
            Platform::Purchasing::PurchasingPackage::SetCurrent(_store.get());
            if (storeDialogs)
                _store->ShowDialogs(engine);
        }
        catch (const std::exception& error)
        {
            // The store then fails to initialise; the game runs on.
            Platform::Log::Error(std::string("The store simulator could not start: ") + error.what());
        }
        RegisterGameScenes(engine.GetScenes());
        engine.GetScenes().LoadScene("Starter");
    }

    GameStartUp::~GameStartUp()
    {
        // The current environment is cleared only if it is still the one made here, so one set
        // later by other code survives.
        if (_java != nullptr && Platform::JavaEnvironment::Current() == _java)
            Platform::JavaEnvironment::SetCurrent(nullptr);
    }
}
