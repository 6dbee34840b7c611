#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UiFactory.h"
#include "platform/sdk/HapticsStandIn.h"
#include "platform/sdk/ShareSheetStandIn.h"
#include "services/AnalyticsService.h"
#include "services/AppService.h"
#include "services/AudioManager.h"
#include "services/AudioService.h"
#include "services/ConfigService.h"
#include "services/DeviceServicesSupport.h"
#include "services/GameLostEvent.h"
#include "services/GdprService.h"
#include "services/ProfileService.h"
#include "services/SharingService.h"
#include "services/VibrationService.h"

#include <memory>
#include <string>
#include <vector>

namespace ShellTest
{
    // Audio sources made while it lives play on this mixer.
    struct OwnMixer
    {
        // The mixer is a global setting: the newest OwnMixer takes it over, and its end leaves
        // none set. As a base class of Services it is in place before any service creates an audio
        // source, and is cleared only after the members of Services are gone.
        std::shared_ptr<Platform::AudioMixer> Mixer = std::make_shared<Platform::AudioMixer>(100);
        OwnMixer() { Platform::Audio::SetMixer(Mixer); }
        ~OwnMixer() { Platform::Audio::SetMixer(nullptr); }
    };

    // The root scene's services a popup uses, loaded, on one platform: configuration,
    // analytics, sharing, the profile, audio with the game's sounds, and haptics on a device
    // that has them unless told otherwise; and a screen canvas for the popups.
    struct Services : OwnMixer
    {
        DeviceTest::Root root;
        Platform::AnalyticsBackends backends;
        Platform::ShareSheetStandIn sheet;
        Platform::HapticsStandIn haptics;
        Korvane::Orlath::ConfigService& config = root.AddConfig();
        Korvane::Orlath::AppService& app = root.Add<Korvane::Orlath::AppService>();
        Korvane::Orlath::ProfileService& profile = root.Add<Korvane::Orlath::ProfileService>();
        Korvane::Orlath::GdprService& gdpr = root.Add<Korvane::Orlath::GdprService>();
        Korvane::Orlath::AnalyticsService& analytics = root.Add<Korvane::Orlath::AnalyticsService>();
        Korvane::Orlath::SharingService& sharing = root.Add<Korvane::Orlath::SharingService>();
        // Its sources are the mixer's first three: music, sound, backward.
        Korvane::Orlath::AudioService& audioService = root.Add<Korvane::Orlath::AudioService>();
        Korvane::Orlath::VibrationService& vibration = root.Add<Korvane::Orlath::VibrationService>();
        Korvane::Orlath::Audio::AudioManager& audio = AddAudioManager();
        Platform::SceneObject& canvas = Platform::Ui::CreateCanvas(*root.scene, "Canvas");

        explicit Services(Platform::AppPlatform platform = Platform::AppPlatform::Android, bool hapticsSupported = true)
            : root(platform), haptics(hapticsSupported)
        {
            root.Bind(backends);
            root.Bind<Platform::IShareSheet>(sheet);
            root.Bind<Platform::IHaptics>(haptics);
            root.Load(analytics);
            root.Load(sharing);
            root.Load(audioService);
            root.Load(vibration);
        }

        // The second of AudioService's three sources. The number holds only while nothing else
        // creates a source on this mixer before them. Music and backward sounds play on other
        // sources and are not counted.
        static constexpr Platform::AudioMixer::SourceId SoundSource = 2;
        // One-shot sounds playing on the sound source now.
        int SoundsPlaying() const { return Mixer->ActiveVoices(SoundSource); }

        Korvane::Orlath::Audio::AudioManager& AddAudioManager()
        {
            // Created inactive so that the sounds are set before the manager becomes active. This
            // runs as the initialiser of audio, so it may use root but nothing declared after
            // audio, such as canvas.
            auto& object = root.scene->CreateObject("AudioManager", false);
            auto& manager = object.AddComponent<Korvane::Orlath::Audio::AudioManager>();
            manager.SetSounds(Korvane::Orlath::Audio::AudioManager::SynthesisedSounds());
            object.SetActive(true);
            return manager;
        }

        Platform::Engine& engine() { return root.engine; }
        Korvane::Orlath::Configs::GameConfig& Config() { return config.Config(); }
        template <class T>
        T& Add()
        {
            // Every call makes a new object in the root scene, which owns the component, so the
            // reference must not outlive these services. The component is neither bound nor loaded
            // here; tests pass it to the popup themselves.
            return root.scene->CreateObject("Service").AddComponent<T>();
        }

        // "Action Score" of every game-lost event sent.
        std::vector<std::string> GameLost() const
        {
            // Reads the Firebase recorder alone and keeps the order of sending. An event with
            // result "Revive" and score "900" becomes "Revive 900"; a parameter that is absent
            // leaves its half empty, so the entry still appears and the comparison shows the gap.
            std::vector<std::string> lost;
            for (const auto& sent : backends.Firebase->Recorder().Events())
            {
                using Korvane::Orlath::Analytics::Events::GameLostEvent;
                if (sent.Name != GameLostEvent::AnalyticsEventName)
                    continue;
                std::string action, score;
                for (const auto& [key, value] : sent.Parameters)
                {
                    if (key == GameLostEvent::ResultParam)
                        action = value;
                    if (key == GameLostEvent::ScoreParam)
                        score = value;
                }
                lost.push_back(action + " " + score);
            }
            return lost;
        }
    };
}
