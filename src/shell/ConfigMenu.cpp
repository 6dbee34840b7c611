/*
 * Draws the developer's menu in immediate mode: each OnGUI pass fits the window to the screen,
 * draws the sections and acts on the buttons pressed in that same pass. Until the services have
 * ended loading it shows only their states; after that the sections read and change the live
 * services directly, with little state of their own. Services arrive through Construct as unowned
 * pointers, and the sections check them for null, so a missing one costs only its own controls.
 * Begin and End calls must pair up, which is why several presses are kept in locals and handled
 * after their group is closed.
 */
#include "shell/ConfigMenu.h"

#include "monetisation/AdService.h"
#include "monetisation/BannerAd.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/FirebaseAppStandIn.h"
#include "services/BoosterType.h"
#include "services/BuildInfo.h"
#include "services/ConfigService.h"
#include "services/FramesPerSecondCounter.h"
#include "services/GameConfigGUI.h"
#include "services/GUITools.h"
#include "services/HapticTypes.h"
#include "services/NetworkService.h"
#include "services/ProfileService.h"
#include "services/QuorvexStatus.h"
#include "services/Service.h"
#include "services/UserProfile.h"
#include "services/VibrationService.h"
#include "shell/INumbersController.h"
#include "utilities/EnumExtensions.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Korvane::Orlath::UI
{
    using Korvane::Utilities::GUITools;
    using Korvane::Utilities::Services::Service;
    using Profile::BoosterType;

    namespace
    {
        constexpr float ButtonHeight = 35;
        constexpr float BottomButtonHeight = 25;
        constexpr float BottomRowSpace = 35;

        const char* Bool(bool value)
        {
            return value ? "True" : "False";
        }

        std::string Format(const char* pattern, const std::string& value)
        {
            std::string text = pattern;
            // The pattern must contain "{0}": without it find gives npos and replace throws
            // std::out_of_range. Only the first placeholder is filled.
            text.replace(text.find("{0}"), 3, value);
            return text;
        }

        // The banner unit the menu reports on; none without the service or before its units exist.
        Ad::BannerAd* BannerOf(const Ad::AdService* ads)
        {
            return ads != nullptr ? ads->BannerAd() : nullptr;
        }
    }

    // Example: a safe area of x 0, y 60, 760 by 1400 on a screen 1600 high with a banner of 100
    // gives a top edge of 1600 - 1400 - 60 = 140 and a height of 1300. The scale is 760 / 380 = 2,
    // so Rect is (0, 70, 380, 650) in GUI units.
    ConfigMenu::Layout ConfigMenu::Fit(Platform::Rect safeArea, float bannerHeight, float screenHeight)
    {
        Platform::Rect area = safeArea;
        // Turns the bottom-up y into a top-down one. It needs the full height, so it comes before
        // the banner is taken off; the other order would push the menu down by the banner's
        // height.
        area.y = screenHeight - area.height - area.y;
        // A negative banner height counts as none, and a banner taller than the area leaves a
        // height of zero, not a negative one.
        area.height = std::max(0.0f, area.height - std::max(0.0f, bannerHeight));
        Layout layout;
        // An area without width falls back to scale 1, which keeps the divisions below from
        // dividing by zero.
        layout.Scale = area.width > 0 ? area.width / Width : 1;
        layout.Rect = Platform::Rect(area.x / layout.Scale, area.y / layout.Scale, Width, area.height / layout.Scale);
        return layout;
    }

    ConfigMenu::ConfigMenu() = default;
    ConfigMenu::~ConfigMenu() = default;

    void ConfigMenu::Construct(std::vector<Service*> services, ProfileService* profile, ConfigService* config,
                               NetworkService* network, Korvane::Utilities::Diagnostics::FramesPerSecondCounter* fps,
                               Ad::AdService* ad, VibrationService* vibration)
    {
        _services = std::move(services);
        _profile = profile;
        _config = config;
        _network = network;
        _fps = fps;
        _ads = ad;
        _vibration = vibration;
    }

    void ConfigMenu::Open()
    {
        Object().SetActive(true);
        // OnGUI draws only with this flag set, so activating the scene object by other means does
        // not open the menu.
        _blocking = true;
    }

    void ConfigMenu::Close()
    {
        _blocking = false;
        Object().SetActive(false);
    }

    bool ConfigMenu::IsOpen() const
    {
        // Both conditions count: a deactivated parent hides the menu even though Close was not
        // called.
        return _blocking && Object().ActiveInHierarchy();
    }

    bool ConfigMenu::AllServicesLoaded() const
    {
        // Null entries count as ended, and an empty list gives true, so neither can hold the menu
        // on the start-up page.
        return std::all_of(_services.begin(), _services.end(),
                           [](const Service* service) { return service == nullptr || service->HasLoadEnded(); });
    }

    float ConfigMenu::BannerHeight() const
    {
        const Ad::BannerAd* banner = BannerOf(_ads);
        return banner != nullptr ? static_cast<float>(banner->Height()) : 0.0f;
    }

    void ConfigMenu::OnGUI()
    {
        if (!IsOpen())
            return;
        // Worked out anew in each pass, so the menu follows a change of screen size, safe area or
        // banner height.
        _layout = Fit(Platform::Screen::safeArea(), BannerHeight(), static_cast<float>(Platform::Screen::height()));
        const auto& rect = _layout.Rect;
        GUITools::BeginWindow("ConfigMenu", _layout.ToScreen(rect), _layout.Scale);
        const Platform::Vector2 stored = ScrollPosition();
        // The scroll view stops short of the window's bottom by BottomRowSpace, leaving room for
        // the row with "Close" and "Restart".
        const Platform::Vector2 scroll = GUITools::BeginScrollView(stored, rect.width, rect.height - BottomRowSpace);
        // Stored only when it moved, so a pass without scrolling writes no preference.
        if (scroll.x != stored.x || scroll.y != stored.y)
            _prefs.SetVector2(ScrollPositionKey, scroll);

        if (!AllServicesLoaded())
        {
            DrawInitialization();
        }
        else
        {
            DrawEditor();
            DrawDiagnostics();
            DrawCrashTests();
            DrawQuorvex();
            DrawBoosters();
            DrawAdvertisement();
            DrawVibration();
        }
        GUITools::EndScrollView();

        GUITools::BeginHorizontal(2);
        // Both presses are only noted here and acted on after EndWindow, so closing the menu or
        // loading a scene cannot happen in the middle of the layout. The row is drawn during
        // start-up too, so the menu can be left while services still load.
        const bool close = GUITools::Button("Close", BottomButtonHeight);
        const bool restart = GUITools::Button("Restart", BottomButtonHeight);
        GUITools::EndHorizontal();
        GUITools::EndWindow();
        if (close)
            Close();
        if (restart)
            Restart();
    }

    void ConfigMenu::DrawInitialization()
    {
        GUITools::BeginSection("Initialization");
        for (const Service* service : _services)
        {
            if (service == nullptr)
                continue;
            GUITools::BeginHorizontal();
            GUITools::Label(service->ClassName() + ":", GUITools::LabelSize);
            // IsLoaded is asked first because a loaded service has also ended its load; what has
            // ended without being loaded is "Failed".
            GUITools::Label(service->IsLoaded() ? "Ready" : service->HasLoadEnded() ? "Failed" : "Loading");
            GUITools::EndHorizontal();
        }
        GUITools::EndSection();
    }

    void ConfigMenu::DrawEditor()
    {
        if (_config == nullptr || !_config->HasConfig())
        {
            // The editor is built on one particular configuration, so it is dropped when there is
            // none and made again once one appears.
            _gui.reset();
            return;
        }
        // Compared by address: a replaced configuration object gets a new editor, while edits
        // within the same object keep the current one.
        if (!_gui || &_gui->Config() != &_config->Config())
            _gui = std::make_unique<Configs::GameConfigGUI>(_config->Config(), _prefs);
        _gui->DrawAllEntries();
    }

    void ConfigMenu::DrawDiagnostics()
    {
        GUITools::BeginSection("Diagnostics");
        // The toggle is given the current value and returns the wanted one, so the setter runs in
        // each pass, changed or not.
        if (_network != nullptr)
            _network->SetForceDisabled(GUITools::Toggle("Emulate Disable Network", _network->ForceDisabled()));
        if (_fps != nullptr)
            _fps->SetDisplay(GUITools::Toggle("Show Current FPS In Game", _fps->Display()));
        auto& application = Root().Resolve<Platform::Application>();
        // The target is written back in each pass as well. The clamp bounds it to -1 to 90, so a
        // rate of 120 set elsewhere becomes 90 once this section is drawn, and the cast drops
        // fractions: 59.7 becomes 59.
        const float target = GUITools::Slider("Target FPS:", static_cast<float>(application.TargetFrameRate()), -1, 90);
        application.SetTargetFrameRate(static_cast<int>(std::clamp(target, -1.0f, 90.0f)));
        if (_fps != nullptr)
            GUITools::Text("Current FPS:", std::to_string(_fps->Current()));
        if (_profile != nullptr && _profile->HasCurrent())
        {
            auto& user = _profile->Current();
            if (GUITools::Button("Reset Tutorial"))
                user.ResetTutorial();
            const bool noAds = GUITools::Toggle("NoAds", user.NoAds(), GUITools::LabelSize);
            // Unlike the toggles above, this one calls the profile only on a real change.
            if (noAds != user.NoAds())
                user.UpdateNoAds(noAds);
        }
        GUITools::EndSection();
    }

    void ConfigMenu::DrawCrashTests()
    {
        GUITools::BeginSection();
        GUITools::BeginHorizontal(2);
        GUITools::BeginSection("Exceptions");
        // The presses are kept so that the groups of this section are closed before a throw or an
        // abort ends the pass.
        const bool simple = GUITools::Button("Simple", ButtonHeight);
        const bool threaded = GUITools::Button("Threaded", ButtonHeight);
        GUITools::EndSection();
        GUITools::BeginSection("Crashes");
        const bool fatal = GUITools::Button("Fatal", ButtonHeight);
        GUITools::EndSection();
        GUITools::EndHorizontal();
        GUITools::EndSection();

        // Crash tests are for builds that are not release builds only, as is the menu.
        if (Selvin::Core::BuildInfo::Type() == Selvin::Core::BuildType::Release)
            return;
        // Thrown on the calling thread and not caught in this class, so it leaves OnGUI.
        if (simple)
            throw std::runtime_error("Simple Exception");
        if (threaded)
        {
            // Waits for the worker of an earlier press, so at most one runs at a time; before the
            // first press there is nothing to join.
            if (_crashTest.joinable())
                _crashTest.join();
            // The worker's top hands what escapes it to the crash reporter.
            _crashTest = std::jthread([] {
                // An exception that escapes a thread's function ends the process through
                // std::terminate, so it is caught and reported inside the worker.
                try
                {
                    throw std::runtime_error("Threaded Exception");
                }
                catch (const std::exception& error)
                {
                    Platform::FirebaseAppStandIn::DefaultInstance().LogException(error.what());
                }
            });
        }
        if (fatal)
            std::abort();
    }

    void ConfigMenu::DrawQuorvex()
    {
        if (_profile == nullptr || !_profile->HasCurrent())
            return;
        auto& user = _profile->Current();
        GUITools::BeginSection("Quorvex");
        // Every environment other than Staging shows as an unticked toggle, and the profile is
        // updated only when the toggle differs from this. Leaving it unticked therefore keeps the
        // current environment, while unticking it selects Production.
        const bool staging = user.Environment() == ::Quorvex::Environment::Staging;
        const bool wanted = GUITools::Toggle("Staging", staging, GUITools::LabelSize);
        GUITools::Label("It is better to restart app to correct environment switching ", GUITools::LabelSize);
        if (wanted && !staging)
            user.UpdateEnvironment(::Quorvex::Environment::Staging);
        else if (!wanted && staging)
            user.UpdateEnvironment(::Quorvex::Environment::Production);
        GUITools::EndSection();
    }

    void ConfigMenu::DrawBoosters()
    {
        GUITools::BeginSection("Boosters");
        if (_profile != nullptr && _profile->HasCurrent())
        {
            auto& user = _profile->Current();
            GUITools::BeginHorizontal(4);
            for (BoosterType type : {BoosterType::Shuffle, BoosterType::Switch, BoosterType::Bomb, BoosterType::Undo})
            {
                const std::int32_t count = user.GetBoosterCount(type);
                GUITools::BeginSection(Korvane::Utilities::EnumExtensions::ToString(type) + " " +
                                       std::to_string(count));
                // Each press changes the profile immediately; the section's title was already
                // built from the earlier count, so it catches up in the next pass.
                for (const std::int32_t step : {1, 10, -10, -1})
                    if (GUITools::Button(step > 0 ? "+" + std::to_string(step) : std::to_string(step), ButtonHeight))
                        user.AddBooster(type, step);
                // The count is read again instead of using the local one, since a step button
                // above may have changed it in this pass. With 7 held, the call adds -7.
                if (GUITools::Button("Remove All", ButtonHeight))
                    user.AddBooster(type, -user.GetBoosterCount(type));
                GUITools::EndSection();
            }
            GUITools::EndHorizontal();
        }
        const bool unfreeze = GUITools::Button("Unfreeze board", ButtonHeight);
        GUITools::EndSection();
        // Run after the section is closed, because a successful unfreeze also closes the menu.
        if (unfreeze)
            UnfreezeBoard();
    }

    void ConfigMenu::UnfreezeBoard()
    {
        using Modules::Puzzle::INumbersController;
        INumbersController* controller = nullptr;
        // Takes the first active component that implements the interface. A failed cast stores
        // null in controller, so it is null after the loop if none matched.
        for (auto* component : GetScene().Manager().ActiveComponents())
            if ((controller = dynamic_cast<INumbersController*>(component)) != nullptr)
                break;
        if (controller == nullptr)
            return;
        try
        {
            controller->UnfreezeGrid();
        }
        catch (const std::exception& error)
        {
            // A failed unfreeze is logged and the menu stays open; only success goes on to close
            // it and reveal the board.
            Platform::Log::Error(Platform::Log::Tagged({"ERROR", "ConfigMenu"}, error.what()));
            return;
        }
        Close();
    }

    void ConfigMenu::DrawAdvertisement()
    {
        GUITools::BeginSection("Advertisement");
        Ad::BannerAd* banner = BannerOf(_ads);
        // The null tests stand before HasAd, so a missing service or unit reads as "False".
        const bool rewarded = _ads != nullptr && _ads->RewardedAd() != nullptr && _ads->RewardedAd()->HasAd();
        // Read once, so the label, the button's caption and the action on a press agree within the
        // pass.
        const bool bannerShown = banner != nullptr && banner->IsShown();
        const bool interstitial =
            _ads != nullptr && _ads->InterstitialAd() != nullptr && _ads->InterstitialAd()->HasAd();
        GUITools::Label(Format("Interstitial Loaded: {0}", Bool(interstitial)));
        GUITools::Label(Format("Rewarded Loaded: {0}", Bool(rewarded)));
        GUITools::Label(Format("Banner Loaded: {0}", Bool(banner != nullptr && banner->IsLoaded())));
        GUITools::Label(Format("Banner Shown: {0}", Bool(bannerShown)));
        GUITools::Label(Format("Banner Height: {0}", std::to_string(banner != nullptr ? banner->Height() : 0)));
        GUITools::BeginHorizontal(2);
        // The button comes before the null test so that it is drawn even without the service; the
        // other way round, short-circuiting would leave a gap in the two-column row.
        if (GUITools::Button("Mediation Debugger", 50) && _ads != nullptr)
            _ads->ShowMediationDebugger();
        if (GUITools::Button(bannerShown ? "Hide banner" : "Show banner", 50) && banner != nullptr)
        {
            if (bannerShown)
                banner->Hide();
            else
                banner->Show();
        }
        GUITools::EndHorizontal();
        GUITools::EndSection();
    }

    void ConfigMenu::DrawVibration()
    {
        GUITools::BeginSection("Vibration");
        const std::pair<const char*, HapticTypes> buttons[] = {{"Light impact", HapticTypes::LightImpact},
                                                               {"Medium impact", HapticTypes::MediumImpact},
                                                               {"Heavy impact", HapticTypes::HeavyImpact},
                                                               {"Warning", HapticTypes::Warning}};
        for (const auto& [text, type] : buttons)
            if (GUITools::Button(text) && _vibration != nullptr)
                _vibration->PerformHaptic(type);
        GUITools::EndSection();
    }

    // Without a current profile there is nothing to save and the scene load is requested straight
    // away.
    void ConfigMenu::Restart()
    {
        // Nothing of the player's progress waits in memory when the game starts afresh.
        if (_profile != nullptr && _profile->HasCurrent())
        {
            _profile->Current().Save();
            _profile->Current().Flush();
        }
        GetScene().Manager().LoadSceneAsync(RestartScene, Platform::LoadSceneMode::Single);
    }
}
