#pragma once

#include "platform/scene/Component.h"

#include <memory>

namespace Platform
{
    class SceneObject;
}
namespace Korvane::Utilities::Diagnostics
{
    class FramesPerSecondCounter;
}

namespace Korvane::Orlath::UI
{
    class ConfigMenu;
    class Loading;
    class LogConsole;
    class Splash;

    // The root scene's system canvas: the loading curtain and the start-up splash and, in
    // builds that are not release builds, the developer overlay: a press held on the screen
    // for more than 1.5 s shows a header that opens the debug menu or the log console.
    class SystemUI : public Platform::Component
    {
    public:
        static constexpr double LongPressSeconds = 1.5;

        // Set by the scene builder.
        void SetOverlays(Loading* loading, Splash* splash);
        void SetDeveloperOverlay(ConfigMenu* config, LogConsole* console,
                                 Korvane::Utilities::Diagnostics::FramesPerSecondCounter* fps);

        Loading& GetLoading() const { return *_loading; }
        // Null once the splash has been destroyed.
        Splash* GetSplash() const;
        // Destroys the splash overlay's object; afterwards GetSplash() is null.
        void DestroySplash();

        // The header's buttons.
        void OpenConfig();
        void OpenConsole();
        bool IsHeaderShown() const { return _headerShown; }

        // The overlay needs a valid build record that is not a release build's.
        static bool OverlayAllowed();

        // The GUI pass of the header, the menu and the console.
        void OnGUI();

    protected:
        void Start() override;
        void Update() override;
        void OnDestroy() override;

    private:
        void SyncDebugGui();

        Loading* _loading = nullptr;
        Splash* _splash = nullptr;
        std::weak_ptr<Platform::SceneObject*> _splashObject;
        ConfigMenu* _config = nullptr;
        LogConsole* _console = nullptr;
        Korvane::Utilities::Diagnostics::FramesPerSecondCounter* _fps = nullptr;
        bool _headerShown = false;
        double _lastTapTime = 0;
        bool _wasPressed = false;
        // Whether this overlay last left the debug GUI open.
        bool _guiOpen = false;
        int _window = 0;
    };
}
