#pragma once

#include "monetisation/AdService.h"
#include "platform/di/DiContainer.h"
#include "platform/scene/Component.h"
#include "platform/storage/Preferences.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "services/ConfigService.h"
#include "services/FramesPerSecondCounter.h"
#include "services/NetworkService.h"
#include "services/Prefs.h"
#include "services/ProfileService.h"
#include "services/Service.h"
#include "services/VibrationService.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Korvane::Orlath::Configs
{
    class GameConfigGUI;
}

namespace Korvane::Orlath::UI
{
    // The developer's menu over the game: the services' start-up state until all have
    // loaded, then the configuration editor and the diagnostics, crash tests, campaign
    // environment, boosters, advertisement and haptics tabs, with "Close" and "Restart".
    class ConfigMenu : public Platform::Component
    {
    public:
        static constexpr float Width = 380;
        static constexpr const char* PrefsPrefix = "ConfigMenu";
        static constexpr const char* ScrollPositionKey = "ScrollPosition";
        static constexpr const char* RestartScene = "Starter";

        // The menu fitted to the screen: GUI units are Scale screen units; Rect is in GUI units.
        struct Layout
        {
            float Scale = 1;
            Platform::Rect Rect;

            // A rectangle of GUI units in screen units.
            Platform::Rect ToScreen(Platform::Rect gui) const
            {
                return {gui.x * Scale, gui.y * Scale, gui.width * Scale, gui.height * Scale};
            }
        };
        // The safe area is bottom-up in screen units; a banner of that height at the bottom
        // takes its height off the menu.
        static Layout Fit(Platform::Rect safeArea, float bannerHeight, float screenHeight);

        ConfigMenu();
        ~ConfigMenu() override;

        void Construct(std::vector<Korvane::Utilities::Services::Service*> services, ProfileService* profile,
                       ConfigService* config, NetworkService* network,
                       Korvane::Utilities::Diagnostics::FramesPerSecondCounter* fps, Ad::AdService* ad,
                       VibrationService* vibration);

        void Open();
        void Close();
        bool IsOpen() const;

        // Every injected service has ended its load (loaded or failed).
        bool AllServicesLoaded() const;
        // The GUI pass; nothing while the menu is closed.
        void OnGUI();

        Platform::Vector2 ScrollPosition() { return _prefs.GetVector2(ScrollPositionKey, {}); }
        // Where the last pass drew the menu.
        const Layout& LastLayout() const { return _layout; }

    private:
        void DrawInitialization();
        void DrawEditor();
        void DrawDiagnostics();
        void DrawCrashTests();
        void DrawQuorvex();
        void DrawBoosters();
        void DrawAdvertisement();
        void DrawVibration();
        void UnfreezeBoard();
        void Restart();
        float BannerHeight() const;

        Korvane::Utilities::Prefs _prefs{PrefsPrefix, [this]() -> Platform::PreferenceStore& {
                                             return Root().Resolve<Platform::Preferences>().Store();
                                         }};
        std::unique_ptr<Configs::GameConfigGUI> _gui;
        bool _blocking = false;
        Layout _layout;
        std::vector<Korvane::Utilities::Services::Service*> _services;
        ProfileService* _profile = nullptr;
        ConfigService* _config = nullptr;
        NetworkService* _network = nullptr;
        Ad::AdService* _ads = nullptr;
        VibrationService* _vibration = nullptr;
        Korvane::Utilities::Diagnostics::FramesPerSecondCounter* _fps = nullptr;
        std::jthread _crashTest;
    };
}
