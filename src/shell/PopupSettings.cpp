/*
 * Connects the settings popup's switches and buttons to the services behind them. Start loads the
 * stored audio and vibration settings into the switches and picks the rows to show for the
 * platform; from then on each switch change gives click feedback and writes its value back. The
 * buttons open links, share the app or restore purchases. The _init flag separates the initial
 * loading from changes made by the player.
 */
#include "shell/PopupSettings.h"

#include "monetisation/PurchaseService.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/Button.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/localisation/TextFormat.h"
#include "services/AudioService.h"
#include "services/GameConfig.h"
#include "services/SharingService.h"
#include "shell/Switch.h"

#include <cmath>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::AppPlatform;

    void PopupSettings::InjectDependencies(Platform::DiContainer& container)
    {
        // The base receives its dependencies through a separate call, because Construct below sets
        // only this class's own.
        container.Call(*this, &PopupBase::Construct);
        container.Call(*this, &PopupSettings::Construct);
    }

    void PopupSettings::Construct(AudioService& audioService, PurchaseService& purchases, Configs::GameConfig& config,
                                  VibrationService& vibrationService, SharingService& sharingService)
    {
        _audioService = &audioService;
        _purchases = &purchases;
        _config = &config;
        _vibrationService = &vibrationService;
        _sharingService = &sharingService;
    }

    void PopupSettings::Awake()
    {
        PopupBaseGeneric::Awake();
        // Slots 0, 1 and 2 hold the music, sound and vibration subscriptions, and OnDestroy
        // disposes of the whole array.
        if (_musicSwitch != nullptr)
            _switchChanges[0] = _musicSwitch->OnChanged.Subscribe([this](bool on) { OnMusicSwitchChanged(on); });
        if (_soundSwitch != nullptr)
            _switchChanges[1] = _soundSwitch->OnChanged.Subscribe([this](bool on) { OnSoundSwitchChanged(on); });
        if (_vibrationSwitch != nullptr)
            _switchChanges[2] =
                _vibrationSwitch->OnChanged.Subscribe([this](bool on) { OnVibrationSwitchChanged(on); });
        // This order must match both the handler list and the array in OnDestroy, since the index
        // alone ties a button to its listener id.
        Platform::Button* buttons[4] = {_terms, _rateUs, _restorePurchases, _share};
        void (PopupSettings::*handlers[4])() = {&PopupSettings::ShowTermsOfUse, &PopupSettings::OpenMarket,
                                                &PopupSettings::RestoreButtonClickHandler, &PopupSettings::ShareApp};
        for (int i = 0; i < 4; ++i)
            if (buttons[i] != nullptr)
                _listeners[i] =
                    buttons[i]->onClick().AddListener([this, handler = handlers[i]] { (this->*handler)(); });
    }

    void PopupSettings::OnDestroy()
    {
        PopupBaseGeneric::OnDestroy();
        for (auto& subscription : _switchChanges)
            subscription.Dispose();
        Platform::Button* buttons[4] = {_terms, _rateUs, _restorePurchases, _share};
        // An id of 0 marks a button that never got a listener.
        for (int i = 0; i < 4; ++i)
            if (buttons[i] != nullptr && _listeners[i] != 0)
                buttons[i]->onClick().RemoveListener(_listeners[i]);
    }

    void PopupSettings::Start()
    {
        // Setting a switch from code may raise the same change event as a tap. While this flag is
        // set, OnSwitchChanged returns early, so opening the popup causes no click or haptic. The
        // handlers would still write the value back, which is harmless as it was just read from
        // the same service.
        _init = true;
        if (_audioService != nullptr)
        {
            if (_musicSwitch != nullptr)
                _musicSwitch->SetState(_audioService->IsMusicEnabled());
            if (_soundSwitch != nullptr)
                _soundSwitch->SetState(_audioService->IsSoundEnabled());
        }
        if (_vibration != nullptr)
            _vibration->SetActive(false);
        if (_restorePurchases != nullptr)
            _restorePurchases->Object().SetActive(false);

        // Both rows start hidden and appear only if a platform case below enables them. A missing
        // config, or a platform such as the editor that falls to the default case, leaves them
        // hidden.
        bool vibrationShown = false;
        bool restoreShown = false;
        if (_config != nullptr)
        {
            const auto& platform = _config->SpecificPlatform();
            switch (Root().Resolve<Platform::Application>().Platform())
            {
            case AppPlatform::IPhone:
                vibrationShown = platform.VibrationBtnEnabledIos;
                restoreShown = platform.RestorePurchasesBtnEnabledIos;
                break;
            case AppPlatform::Android:
                // Android needs hardware support as well as the config flag: with the flag on but
                // no haptics, the row stays hidden. The iPhone case goes by its flag alone.
                vibrationShown = platform.VibrationBtnEnabledAndroid && _vibrationService != nullptr &&
                                 _vibrationService->IsHapticsSupported();
                restoreShown = platform.RestorePurchasesBtnEnabledAndroid;
                break;
            default:
                break;
            }
        }
        if (_vibration != nullptr)
            _vibration->SetActive(vibrationShown);
        if (_restorePurchases != nullptr)
            _restorePurchases->Object().SetActive(restoreShown);
        // The vibration switch is loaded only when its row is shown.
        if (vibrationShown && _vibrationSwitch != nullptr && _vibrationService != nullptr)
            _vibrationSwitch->SetState(_vibrationService->IsEnabled());
        // Cleared last, after every SetState call, so that later changes count as the player's.
        _init = false;
    }

    void PopupSettings::OnSwitchChanged()
    {
        if (_init)
            return;
        // Feedback goes through _audio, while the stored settings are changed through
        // _audioService.
        if (_audio != nullptr)
            _audio->Play(Audio::SoundType::ButtonClick);
        // The qualifier selects the pointer held by PopupBase, whatever the plain name would
        // resolve to in this class.
        if (PopupBase::_vibrationService != nullptr)
            PopupBase::_vibrationService->PerformHaptic(HapticTypes::LightImpact);
    }

    void PopupSettings::OnMusicSwitchChanged(bool state)
    {
        OnSwitchChanged();
        if (_audioService != nullptr)
            _audioService->SetIsMusicEnabled(state);
    }

    void PopupSettings::OnSoundSwitchChanged(bool state)
    {
        // Feedback is requested before the new value is stored, so switching sound off still asks
        // for its click under the old setting.
        OnSwitchChanged();
        if (_audioService != nullptr)
            _audioService->SetIsSoundEnabled(state);
    }

    void PopupSettings::OnVibrationSwitchChanged(bool state)
    {
        // The order matters here too: the haptic for switching vibration off is requested before
        // the service is told to disable it.
        OnSwitchChanged();
        if (_vibrationService != nullptr)
            _vibrationService->SetIsEnabled(state);
    }

    void PopupSettings::OpenMarket()
    {
        auto& application = Root().Resolve<Platform::Application>();
        // Each store link is a pattern with one value filled in. On iPhone that is the app id from
        // the config, on Android the application's own identifier. The editor only logs a warning,
        // and other platforms do nothing.
        switch (application.Platform())
        {
        case AppPlatform::Editor:
            Platform::Log::Warning("Rate us feature doesn't work in editor mode");
            break;
        case AppPlatform::IPhone:
            if (_config != nullptr)
                application.OpenURL(
                    Platform::FormatText(_config->Marketing().RateUsLinkIosPattern, {_config->Marketing().AppIdIos}));
            break;
        case AppPlatform::Android:
            if (_config != nullptr)
                application.OpenURL(
                    Platform::FormatText(_config->Marketing().RateUsLinkAndroidPattern, {application.Identifier()}));
            break;
        default:
            break;
        }
    }

    void PopupSettings::ShowTermsOfUse()
    {
        if (_config != nullptr)
            Root().Resolve<Platform::Application>().OpenURL(_config->Marketing().TermOfUseLink);
    }

    void PopupSettings::ShareApp()
    {
        if (_sharingService != nullptr)
            _sharingService->Share();
    }

    void PopupSettings::RestoreButtonClickHandler()
    {
        Scope().Start(Restore());
    }

    Platform::Task<> PopupSettings::Restore()
    {
        // Disabling the button keeps a second restore from starting while this one waits, and the
        // loader takes the place of the text.
        if (_restorePurchases != nullptr)
            _restorePurchases->SetInteractable(false);
        if (_restoreLoader != nullptr)
            _restoreLoader->SetActive(true);
        if (_restoreText != nullptr)
            _restoreText->SetActive(false);
        // Nothing is awaited or read back from this call. The loader runs for the fixed
        // _restoreTime instead, converted from seconds to whole milliseconds, so 2.5 becomes 2500.
        if (_purchases != nullptr)
            _purchases->RestorePurchases();
        // Game time, and on even while the popup is closed, so the button always comes back.
        co_await Platform::Delay(static_cast<int>(std::lround(_restoreTime * 1000)), DestroyCancellationToken());
        // Reverses the three changes made before the wait, each with its own null check because
        // any of the widgets may be absent from the scene.
        if (_restorePurchases != nullptr)
            _restorePurchases->SetInteractable(true);
        if (_restoreLoader != nullptr)
            _restoreLoader->SetActive(false);
        if (_restoreText != nullptr)
            _restoreText->SetActive(true);
    }
}
