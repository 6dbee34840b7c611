/*
 * Manages the root overlays: it hands out the curtain and the splash, and in permitted builds runs
 * a header, the debug menu and the log console through the debug GUI. Start registers OnGUI as a
 * window callback. Each Update turns a long press into _headerShown, then SyncDebugGui opens or
 * closes the GUI to match what should be visible. OnGUI draws from the same state, and its buttons
 * swap the header for the menu or the console.
 */
#include "shell/SystemUI.h"

#include "platform/scene/Clock.h"
#include "platform/ui/DebugGui.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "services/BuildInfo.h"
#include "services/FramesPerSecondCounter.h"
#include "services/GUITools.h"
#include "shell/ConfigMenu.h"
#include "shell/Loading.h"
#include "shell/LogConsole.h"
#include "shell/Splash.h"

namespace Korvane::Orlath::UI
{
    using Korvane::Utilities::GUITools;

    namespace
    {
        constexpr float HeaderHeight = 45;
    }

    void SystemUI::SetOverlays(Loading* loading, Splash* splash)
    {
        _loading = loading;
        _splash = splash;
        // The weak reference lets GetSplash notice that the object is gone without touching the
        // raw _splash pointer.
        _splashObject = splash ? splash->Object().WeakRef() : std::weak_ptr<Platform::SceneObject*>();
    }

    void SystemUI::SetDeveloperOverlay(ConfigMenu* config, LogConsole* console,
                                       Korvane::Utilities::Diagnostics::FramesPerSecondCounter* fps)
    {
        _config = config;
        _console = console;
        _fps = fps;
    }

    Splash* SystemUI::GetSplash() const
    {
        // The order matters: _splash may dangle once its object is freed, so the weak reference is
        // tested before anything is called through the pointer.
        if (_splash == nullptr || _splashObject.expired() || _splash->IsDestroyed() || _splash->Object().IsDestroyed())
            return nullptr;
        return _splash;
    }

    void SystemUI::DestroySplash()
    {
        if (Splash* splash = GetSplash())
            Platform::SceneObject::Destroy(splash->Object());
        // Cleared in either case, so a second call finds no splash and destroys nothing.
        _splash = nullptr;
        _splashObject.reset();
    }

    bool SystemUI::OverlayAllowed()
    {
        return Selvin::Core::BuildInfo::IsValid() &&
               Selvin::Core::BuildInfo::Type() != Selvin::Core::BuildType::Release;
    }

    void SystemUI::OpenConfig()
    {
        if (_config != nullptr)
            _config->Open();
        _headerShown = false;
    }

    void SystemUI::OpenConsole()
    {
        if (_console != nullptr)
            _console->Show();
        _headerShown = false;
    }

    void SystemUI::Start()
    {
        Platform::DebugGui::SetEnabled(OverlayAllowed());
        if (OverlayAllowed())
            _window = Platform::DebugGui::AddWindow([this] { OnGUI(); });
    }

    void SystemUI::OnDestroy()
    {
        // The callback captured this, so it must not stay registered after the component is gone.
        Platform::DebugGui::RemoveWindow(_window);
        _window = 0;
    }

    void SystemUI::Update()
    {
        if (!OverlayAllowed())
        {
            _headerShown = false;
            Platform::DebugGui::SetEnabled(false);
            return;
        }
        const auto& input = Root().Resolve<Platform::Input>();
        const double now = Platform::Clock::Current() ? Platform::Clock::Current()->UnscaledTime() : 0.0;
        const bool pressed = input.IsPrimaryPointerPressed();
        // Only the frame in which the press begins sets the time, so holding does not restart the
        // count: pressed at 10.0 s, the header shows in the first update after 11.5 s.
        if (pressed && !_wasPressed)
            _lastTapTime = now;
        if (pressed && now - _lastTapTime > LongPressSeconds)
        {
            // A long press while the menu or the console is open must not bring the header up as
            // well.
            const bool busy =
                (_console != nullptr && _console->IsVisible()) || (_config != nullptr && _config->IsOpen());
            if (!busy)
                _headerShown = true;
        }
        if (!pressed && _wasPressed)
            _lastTapTime = 0;
        _wasPressed = pressed;
        SyncDebugGui();
    }

    // _guiOpen holds the state left by the previous call, so a difference from IsOpen() means that
    // the GUI was toggled elsewhere in between.
    void SystemUI::SyncDebugGui()
    {
        const bool menuOpen = _config != nullptr && _config->IsOpen();
        const bool consoleOpen = _console != nullptr && _console->IsVisible();
        // The debug GUI's own toggle key: opening it shows the header, closing it closes all.
        if (Platform::DebugGui::IsOpen() && !_guiOpen && !menuOpen && !consoleOpen)
            _headerShown = true;
        else if (!Platform::DebugGui::IsOpen() && _guiOpen)
        {
            _headerShown = false;
            if (menuOpen)
                _config->Close();
            if (consoleOpen)
                _console->Hide();
        }
        // Asked afresh, because the branch above may just have closed the menu or the console. A
        // displayed frame counter is enough to keep the GUI open.
        const bool wanted = _headerShown || (_config != nullptr && _config->IsOpen()) ||
                            (_console != nullptr && _console->IsVisible()) || (_fps != nullptr && _fps->Display());
        Platform::DebugGui::SetOpen(wanted);
        // Read back rather than copied from wanted, so the next call compares with the state the
        // GUI really took.
        _guiOpen = Platform::DebugGui::IsOpen();
    }

    void SystemUI::OnGUI()
    {
        if (!OverlayAllowed())
            return;
        if (_headerShown)
        {
            const auto fit =
                ConfigMenu::Fit(Platform::Screen::safeArea(), 0, static_cast<float>(Platform::Screen::height()));
            const Platform::Rect rect(fit.Rect.x, fit.Rect.y, fit.Rect.width, HeaderHeight);
            GUITools::BeginWindow("Header", fit.ToScreen(rect), fit.Scale);
            GUITools::BeginHorizontal(2);
            // Clicks are only noted here and acted on after EndWindow, so this window is complete
            // before the menu or the console draws.
            const bool config = GUITools::Button("Config", 30);
            const bool console = GUITools::Button("Console", 30);
            GUITools::EndHorizontal();
            GUITools::EndWindow();
            if (config)
                OpenConfig();
            else if (console)
                OpenConsole();
        }
        if (_config != nullptr)
            _config->OnGUI();
        if (_console != nullptr)
            _console->OnGUI();
    }
}
