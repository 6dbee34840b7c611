#pragma once

#include "services/BuildInfo.h"

#include <filesystem>
#include <memory>

namespace Platform
{
    class AdMediationSdk;
    class Engine;
    class JavaEnvironment;
    class QuorvexNativeStandIn;
    class SceneManager;
    class StoreSimulator;
}

namespace Korvane::Orlath
{
    // The game's scenes by name: "Starter", "Menu" and "Puzzle".
    void RegisterGameScenes(Platform::SceneManager& scenes);

    // What the executable does before its first frame: on Android the Java side is played by
    // the desktop stand-in, the purchasing package is the store simulator, the ad-mediation SDK's
    // stand-in starts (drawing its ads as cards), the scenes are registered, and the root scene is
    // loaded. The Java side, the store and the SDK stay current while this lives; it must outlive
    // the engine's teardown.
    class GameStartUp
    {
    public:
        // With playerDialogs the player answers the store's purchase dialog and the campaign
        // SDK's creatives in the window; otherwise the stand-ins answer as their scripts say.
        explicit GameStartUp(Platform::Engine& engine, bool playerDialogs = false);
        ~GameStartUp();
        GameStartUp(const GameStartUp&) = delete;
        GameStartUp& operator=(const GameStartUp&) = delete;

    private:
        std::unique_ptr<Selvin::Core::BuildInfo::Source> _buildInfo;
        std::shared_ptr<Platform::JavaEnvironment> _java;
        std::unique_ptr<Platform::QuorvexNativeStandIn> _quorvexNative;
        std::unique_ptr<Platform::StoreSimulator> _store;
        std::shared_ptr<Platform::AdMediationSdk> _ads;
    };
}
