/*
 * Assembles the root scene in code: it creates the objects, adds their components, links them by
 * pointer and registers the services with the installer. The installer comes first because later
 * steps register into it. The system canvas and its views follow, since the consent, splash and
 * purchase services are each given a view built there. The services come last, each on its own
 * child object, with the configuration text loaded along the way. The helpers above the main
 * function build the sound list and the purchase overlay and shorten service registration.
 */
#include "shell/StarterScene.h"

#include "monetisation/AdService.h"
#include "monetisation/AdjustService.h"
#include "monetisation/CatalogService.h"
#include "monetisation/PurchaseService.h"
#include "monetisation/QuorvexCampaignSdk.h"
#include "monetisation/QuorvexService.h"
#include "monetisation/RevenueCatService.h"
#include "platform/ui/Canvas.h"
#include "platform/di/DiContainer.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/audio/SoundSynth.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsService.h"
#include "services/AppService.h"
#include "services/AttService.h"
#include "services/AudioManager.h"
#include "services/AudioService.h"
#include "services/ConfigService.h"
#include "services/ConsentEventsService.h"
#include "services/FirebaseService.h"
#include "services/FramesPerSecondCounter.h"
#include "services/GameNotificationsManager.h"
#include "services/GdprService.h"
#include "services/ICampaignSdk.h"
#include "services/IQuorvexService.h"
#include "services/NetworkService.h"
#include "services/NotificationService.h"
#include "services/ProfileService.h"
#include "services/SharingService.h"
#include "services/SplashService.h"
#include "services/UserConsent.h"
#include "services/VibrationService.h"
#include "shell/ConfigMenu.h"
#include "shell/GameFlowPopupViews.h"
#include "shell/GameInstaller.h"
#include "shell/GameManager.h"
#include "shell/CommonLoader.h"
#include "shell/Loading.h"
#include "shell/LogConsole.h"
#include "shell/OverlayViews.h"
#include "shell/PopupConsent.h"
#include "shell/PopupViews.h"
#include "shell/Splash.h"
#include "shell/SplashScreens.h"
#include "shell/SystemUI.h"
#include "utilities/EnumExtensions.h"

#include <memory>
#include <string>

namespace Korvane::Orlath
{
    using namespace Platform;

    namespace
    {
        // The system UI draws over every module scene.
        constexpr int SystemCanvasOrder = 100;
        // The game configuration the configuration service starts from.
        constexpr const char* GameConfigResource = "game-config";

        // Every game sound, synthesised.
        std::vector<Audio::SoundInfo> SoundCatalogue()
        {
            // Walks the enumeration instead of a handwritten list, so a new SoundType member is
            // picked up as soon as the synthesiser knows its name. None and members without a
            // synthesised sound are skipped, so the list can be shorter than the enumeration.
            std::vector<Audio::SoundInfo> sounds;
            for (const auto& member : Korvane::Utilities::EnumTraits<Audio::SoundType>::Members)
                if (member.Value != Audio::SoundType::None && SoundSynth::Has(member.Name))
                    sounds.push_back({member.Value, SoundSynth::Get(member.Name)});
            return sounds;
        }

        // The purchase service's wait overlay: a shade that blocks touches, with a spinner.
        class PurchaseLoader final : public Component, public IPurchaseLoader
        {
        public:
            // The CommonLoader is looked up on the same object at each call and used directly, so
            // it must be attached before the first Show or Hide.
            void Show() override { Object().GetComponent<UI::CommonLoader>()->Show(); }
            void Hide() override { Object().GetComponent<UI::CommonLoader>()->Hide(); }
        };

        // Puts a shade and a spinner under one stretched root. CommonLoader and PurchaseLoader
        // both go on that root, because PurchaseLoader searches its own object for the other.
        PurchaseLoader& BuildPurchaseLoader(SceneObject& canvas)
        {
            SceneObject& root = Ui::CreateElement(canvas, "PurchaseLoader", RectLayout::Stretch(), false);
            // Created before the spinner, so that the spinner lies over the shade.
            Ui::CreateImage(root, "Backdrop", RectLayout::Stretch(-200, -200, -200, -200), {}, UI::Palette::Backdrop);
            UI::PopupViews::MakeLoader(root, "Loader", RectLayout::At({0.5f, 0.5f}, {0, 0}, {160, 160}), Color::White())
                .SetActive(true);
            root.AddComponent<UI::CommonLoader>();
            return root.AddComponent<PurchaseLoader>();
        }

        // Creates a child object for the service, adds the component and registers it together
        // with the listed interfaces. The returned reference lets the caller chain a setter, as
        // SplashService does with SetSplash, or keep the service for later steps, as is done with
        // ConfigService.
        template <class T, class... Interfaces>
        T& AddService(SceneObject& parent, GameInstaller& installer, std::string name)
        {
            T& service = parent.CreateChild(std::move(name)).AddComponent<T>();
            installer.RegisterService<T, Interfaces...>(service);
            return service;
        }
    }

    void BuildStarterScene(Scene& scene)
    {
        SceneObject& root = scene.CreateObject("SceneContext");
        auto& context = root.AddComponent<SceneContext>();
        auto& installer = root.AddComponent<GameInstaller>();
        // The installer is attached while still empty; the rest of this function fills it.
        context.AddInstaller(installer);
        // Has no scene object, so it is handed over as a shared instance instead of going through
        // AddService.
        installer.AddInstance<Quorvex::QuorvexCampaignSdk, ICampaignSdk>(
            std::make_shared<Quorvex::QuorvexCampaignSdk>());

        // Created here but linked only further down, once the system UI it refers to exists.
        auto& manager = scene.CreateObject("GameManager").AddComponent<GameManager>();

        // The curtain first, the splash over it, the consent asked over the splash.
        SceneObject& canvas = Ui::CreateCanvas(scene, "SystemUI", SystemCanvasOrder);
        // Sits on the canvas object itself. Its overlays and developer tools are passed in later,
        // after they have been built.
        auto& systemUI = canvas.AddComponent<UI::SystemUI>();
        UI::Loading& loading = UI::OverlayViews::BuildLoading(canvas);
        UI::Splash& splash = UI::OverlayViews::BuildSplash(canvas);
        // Kept in a variable because GdprService is given this popup when it is added below.
        auto& consent = UI::GameFlowPopupViews::BuildPopupConsent(canvas);
        // Comes after the curtain, splash and consent views, so it lies over them. PurchaseService
        // receives it below.
        auto& purchaseLoader = BuildPurchaseLoader(canvas);
        // The campaign service's waiting screens, found when an interstitial campaign plays.
        UI::OverlayViews::BuildSplashScreenPopup(canvas);
        // The result is not kept: SplashScreens finds this view by its type when asked, so no
        // pointer has to be passed on.
        UI::OverlayViews::BuildSplashScreenLoader(canvas);
        // Receives the scene manager instead of the views built above, because it also looks for
        // popups that this function does not build, such as the booster offers.
        installer.AddInstance<UI::SplashScreens, Quorvex::ISplashScreens>(
            std::make_shared<UI::SplashScreens>(scene.Manager()));
        systemUI.SetOverlays(&loading, &splash);
        manager.SetReferences(&context, &systemUI);

        // Created ahead of both the installer's references and the developer overlay, which share
        // this one counter.
        auto& fps = scene.CreateObject("FramesPerSecondCounter")
                        .AddComponent<Korvane::Utilities::Diagnostics::FramesPerSecondCounter>();
        auto& audioManager = scene.CreateObject("AudioManager").AddComponent<Audio::AudioManager>();
        // Filled before the installer receives the audio manager, so the manager is passed on with
        // its sounds in place.
        audioManager.SetSounds(SoundCatalogue());
        installer.SetReferences(&fps, &audioManager);

        // The developer overlay: the menu starts closed, the console hidden.
        SceneObject& configObject = canvas.CreateChild("ConfigMenu");
        auto& configMenu = configObject.AddComponent<UI::ConfigMenu>();
        configObject.SetActive(false);
        auto& console = canvas.CreateChild("Console").AddComponent<UI::LogConsole>();
        // The menu object is inactive by now, so the system UI is given direct pointers and need
        // not search for it.
        systemUI.SetDeveloperOverlay(&configMenu, &console, &fps);

        // One object per global service, in the order of the start graph's levels.
        SceneObject& services = scene.CreateObject("Services");
        AddService<AppService>(services, installer, "AppService");
        auto& config = AddService<ConfigService>(services, installer, "ConfigService");
        // A missing resource does not stop the build: the error is logged, the configuration
        // service gets no text from here, and the remaining services are still added. The loaded
        // text is moved out of the optional, as nothing else uses it.
        if (auto text = scene.Manager().Root().Resolve<ResourceStore>().LoadText(GameConfigResource))
            config.SetConfigText(std::move(*text));
        else
            Log::Error(std::string("The game configuration \"") + GameConfigResource + "\" is missing");
        AddService<SharingService>(services, installer, "SharingService");
        AddService<ProfileService>(services, installer, "ProfileService");
        AddService<NetworkService>(services, installer, "NetworkService");
        AddService<AudioService>(services, installer, "AudioService");
        AddService<VibrationService>(services, installer, "VibrationService");
        // Listed with its interface, so it is registered for IQuorvexService as well as for its
        // own type.
        AddService<QuorvexService, IQuorvexService>(services, installer, "QuorvexService");
        AddService<GdprService>(services, installer, "GdprService").SetPopupConsent(&consent);
        // The same Splash that the system UI received, so both act on one overlay.
        AddService<SplashService>(services, installer, "SplashService").SetSplash(&splash);
        AddService<AttService>(services, installer, "AttService");
        AddService<FirebaseService>(services, installer, "FirebaseService");
        AddService<CatalogService>(services, installer, "CatalogService");
        AddService<RevenueCatService>(services, installer, "RevenueCatService");
        AddService<AnalyticsService>(services, installer, "AnalyticsService");
        AddService<Ad::AdService>(services, installer, "AdService");
        // The overlay has to live on the system canvas to be drawn, so the service gets a pointer
        // to it.
        AddService<PurchaseService>(services, installer, "PurchaseService").SetLoader(&purchaseLoader);
        // Reminders reach the device as they are made; the come-back one is cleared on return.
        using Notifications::OperatingMode;
        // Not registered with the installer; NotificationService receives it through SetManager,
        // so it must exist before that service is added.
        auto& reminders =
            scene.CreateObject("GameNotificationsManager").AddComponent<Notifications::GameNotificationsManager>();
        reminders.SetMode(OperatingMode::ClearOnForegrounding | OperatingMode::RescheduleAfterClearing);
        AddService<Notifications::NotificationService>(services, installer, "NotificationService")
            .SetManager(&reminders);
        AddService<AdjustService>(services, installer, "AdjustService");
        AddService<ConsentEventsService>(services, installer, "ConsentEventsService");
        AddService<UserConsent>(services, installer, "UserConsent");
    }
}
