#include "app/GameStartUp.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdCardPresenter.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/FirebaseMessagingStandIn.h"
#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/QuorvexNativeStandIn.h"
#include "platform/sdk/SocialAdSdkStandIn.h"
#include "platform/sdk/StoreSimulator.h"
#include "screen/PuzzleScene.h"
#include "shell/MenuScene.h"
#include "shell/StarterScene.h"

namespace Korvane::Orlath
{
    // Ties each name to the function that builds the scene; nothing is built here. LoadScene goes
    // by these names, so this has to run before the first load.
    void RegisterGameScenes(Platform::SceneManager& scenes)
    {
        scenes.Register("Starter", &BuildStarterScene);
        scenes.Register("Menu", &Modules::Menu::BuildMenuScene);
        scenes.Register("Puzzle", &Modules::Puzzle::BuildPuzzleScene);
    }

    GameStartUp::GameStartUp(Platform::Engine& engine, bool playerDialogs)
        : _buildInfo(std::make_unique<Selvin::Core::BuildInfo::Source>(engine.GetResources(),
                                                                       engine.GetApplication().Version()))
    {
        // Read now, while the engine's resources are there for certain.
        Selvin::Core::BuildInfo::Info();
        // The native SDKs of a new run know nothing yet and read their scripts again.
        Platform::Attribution::AttributionSdkStandIn::DefaultInstance().Reset();
        Platform::FirebaseMessagingStandIn::DefaultInstance().Reset();
        // On other platforms _java and _quorvexNative stay null, which the destructor checks for.
        if (engine.GetApplication().Platform() == Platform::AppPlatform::Android)
        {
            try
            {
                _quorvexNative = Platform::QuorvexNativeStandIn::FromAssets(engine.GetResources().Folder());
                _java = std::make_shared<Platform::JavaEnvironment>();
                _quorvexNative->Install(_java);
                if (playerDialogs)
                    _quorvexNative->ShowCreatives(engine.GetScenes());
                Platform::SocialAdSdkStandIn::Install(*_java);
                // Made current only after both installs have succeeded, so a throw above never
                // leaves a half-filled environment as the current one.
                Platform::JavaEnvironment::SetCurrent(_java);
            }
            catch (const std::exception& error)
            {
                // The game still runs; the campaign SDK reports that it has no native side.
                Platform::Log::Error(std::string("The Java side's stand-in could not start: ") + error.what());
                // The throw may have come after one or both were made. Clearing them gives the
                // same state as a platform without a Java side.
                _quorvexNative.reset();
                _java.reset();
            }
        }
        try
        {
            const auto& application = engine.GetApplication();
            _store =
                Platform::StoreSimulator::FromAssets(engine.GetResources().Folder(), application.PersistentDataPath(),
                                                     application.Platform() == Platform::AppPlatform::IPhone);
            // The package gets a plain pointer; _store keeps the ownership.
            Platform::Purchasing::PurchasingPackage::SetCurrent(_store.get());
            if (playerDialogs)
                _store->ShowDialogs(engine);
        }
        catch (const std::exception& error)
        {
            // The store then fails to initialise; the game runs on.
            Platform::Log::Error(std::string("The store simulator could not start: ") + error.what());
        }
        try
        {
            const auto folder = engine.GetResources().Folder();
            auto script = Platform::AdSimScript::Parse(Platform::AdMediationSdk::ReadScript(folder));
            // ShowSeconds has to be read before the next line moves the script into the SDK.
            auto presenter = std::make_shared<Platform::AdCardPresenter>(engine.GetScenes(), script.ShowSeconds);
            _ads = std::make_shared<Platform::AdMediationSdk>(std::move(script), std::move(presenter));
            Platform::AdMediationSdk::SetCurrent(_ads);
        }
        catch (const std::exception& error)
        {
            // The game runs without ads.
            Platform::Log::Error(std::string("The ad network's stand-in could not start: ") + error.what());
        }
        RegisterGameScenes(engine.GetScenes());
        engine.GetScenes().LoadScene("Starter");
    }

    // Each service is withdrawn only if it is still the current one. If a second GameStartUp has
    // put its own in place before the first is destroyed, the comparison fails and the newer one
    // stays. This body runs before the members are released, so both pointers are still valid
    // here.
    GameStartUp::~GameStartUp()
    {
        if (_ads != nullptr && Platform::AdMediationSdk::Current() == _ads)
            Platform::AdMediationSdk::SetCurrent(nullptr);
        if (_java != nullptr && Platform::JavaEnvironment::Current() == _java)
            Platform::JavaEnvironment::SetCurrent(nullptr);
    }
}
