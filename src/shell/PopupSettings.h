/*
 * Holds what a settings popup works with: three switches, four buttons, the two objects that show
 * a restore, and the services, each kept as a raw pointer that is null until supplied. Scene
 * values come in through the inline setters, which only store what they are given, while the
 * services are parameters of Construct. The public handlers work on the same members as the
 * protected Awake, Start and OnDestroy overrides. With NoAnswer as its answer type, the popup has
 * no choice to report to whoever shows it.
 */
#pragma once

#include "shell/PopupBaseGeneric.h"
#include "platform/reactive/Subscription.h"

namespace Platform
{
    class DiContainer;
}

namespace Korvane::Orlath
{
    class AudioService;
    class PurchaseService;
    class SharingService;
}

namespace Korvane::Orlath::Configs
{
    class GameConfig;
}

namespace Korvane::Utilities
{
    class Switch;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The menu's settings: music, sound and vibration switches, rate us, terms of use, share
    // and restore purchases.
    class PopupSettings : public PopupBaseGeneric<NoAnswer>
    {
    public:
        static constexpr float DefaultRestoreTime = 2.5f;

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(AudioService& audioService, PurchaseService& purchases, Configs::GameConfig& config,
                       VibrationService& vibrationService, SharingService& sharingService);

        // Scene-set values.
        void SetSwitches(Korvane::Utilities::Switch* music, Korvane::Utilities::Switch* sound,
                         Korvane::Utilities::Switch* vibration, Platform::SceneObject* vibrationRow)
        {
            // Stored as given, with no null check, so a later call simply replaces the pointers.
            // The vibration row is a scene object of its own, kept apart from the switch, so the
            // two can be handled separately.
            _musicSwitch = music;
            _soundSwitch = sound;
            _vibrationSwitch = vibration;
            _vibration = vibrationRow;
        }
        void SetButtons(Platform::Button* terms, Platform::Button* rateUs, Platform::Button* share,
                        Platform::Button* restorePurchases)
        {
            _terms = terms;
            _rateUs = rateUs;
            _share = share;
            _restorePurchases = restorePurchases;
        }
        void SetRestoreLook(Platform::SceneObject* loader, Platform::SceneObject* text)
        {
            _restoreLoader = loader;
            _restoreText = text;
        }
        // Replaces the 2.5 that DefaultRestoreTime supplies; nothing is clamped here, so zero or a
        // negative value is kept as it is.
        void SetRestoreTime(float seconds) { _restoreTime = seconds; }

        void OnMusicSwitchChanged(bool state);
        void OnSoundSwitchChanged(bool state);
        void OnVibrationSwitchChanged(bool state);
        // The switches' click, unless they are being set from the stored settings.
        void OnSwitchChanged();
        void ShowTermsOfUse();
        void OpenMarket();
        void ShareApp();
        void RestoreButtonClickHandler();

    protected:
        void Awake() override;
        // Sets the switches from the stored settings, once, at the first show.
        void Start() override;
        void OnDestroy() override;

    private:
        Platform::Task<> Restore();

        Korvane::Utilities::Switch* _musicSwitch = nullptr;
        Korvane::Utilities::Switch* _soundSwitch = nullptr;
        Korvane::Utilities::Switch* _vibrationSwitch = nullptr;
        Platform::SceneObject* _vibration = nullptr;
        Platform::Button* _terms = nullptr;
        Platform::Button* _rateUs = nullptr;
        Platform::Button* _share = nullptr;
        Platform::Button* _restorePurchases = nullptr;
        Platform::SceneObject* _restoreLoader = nullptr;
        Platform::SceneObject* _restoreText = nullptr;
        float _restoreTime = DefaultRestoreTime;
        AudioService* _audioService = nullptr;
        VibrationService* _vibrationService = nullptr;
        PurchaseService* _purchases = nullptr;
        Configs::GameConfig* _config = nullptr;
        bool _init = false;
        SharingService* _sharingService = nullptr;

        Platform::Subscription _switchChanges[3];
        // Every entry starts at zero, and there are as many entries as buttons passed to
        // SetButtons.
        int _listeners[4] = {};
    };
}
