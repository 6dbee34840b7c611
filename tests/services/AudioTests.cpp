/*
 * Checks audio playback by mixing real frames and comparing sample values, with no sound device
 * taking part. The fixture installs a mixer, builds the services and a manager on top of it,
 * stores the two switches in the profile and only then loads the audio service. Tests start sounds
 * through the service or the manager, then pull frames with Mix(), which also moves playback
 * forward. A later Mix() therefore carries on where the last one stopped, and the order of plays
 * and mixes is part of each expectation.
 */
#include "DeviceServicesSupport.h"
#include "services/AudioManager.h"
#include "services/AppService.h"
#include "services/AudioService.h"
#include "services/ConfigService.h"
#include "services/ProfileService.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Korvane::Orlath;
using DeviceTest::Root;
using Korvane::Orlath::Audio::AudioManager;
using Korvane::Orlath::Audio::SoundInfo;
using Korvane::Orlath::Audio::SoundType;

namespace
{
    // Samples 0.1, 0.2, ... at the mixer's rate, so their order shows in the mix.
    std::shared_ptr<const Platform::AudioClip> Ramp(int samples)
    {
        std::vector<float> data;
        for (int i = 1; i <= samples; ++i)
            data.push_back(0.1f * i);
        // The clip's rate of 100 equals the mixer's, so one mixed frame uses up one sample:
        // Ramp(3) is heard as 0.1, 0.2, 0.3 over three frames.
        return std::make_shared<const Platform::AudioClip>("ramp", 100, std::move(data));
    }

    // Audio sources play on this mixer while it lives.
    struct MixerFirst
    {
        std::shared_ptr<Platform::AudioMixer> shared = std::make_shared<Platform::AudioMixer>(100);
        // Bound to the object that shared owns, so shared has to stay declared first.
        Platform::AudioMixer& mixer = *shared;
        MixerFirst() { Platform::Audio::SetMixer(shared); }
        ~MixerFirst() { Platform::Audio::SetMixer(nullptr); }
    };

    // MixerFirst comes first among the bases, so the mixer is installed before Root and the
    // services are built and is taken away only after they are destroyed.
    struct AudioRoot : MixerFirst, Root
    {
        ConfigService& config = AddConfig();
        AppService& app = Add<AppService>();
        ProfileService& profile = Add<ProfileService>();
        AudioService& audio = Add<AudioService>();
        AudioManager* manager = nullptr;
        // Changes of the profile after the switches were stored.
        int changes = 0;
        Platform::Subscription counting;

        explicit AudioRoot(bool sound = true, bool music = true, std::vector<SoundInfo> sounds = {})
        {
            // The object starts inactive so that the manager already has its sounds when
            // SetActive(true) brings it to life.
            auto& object = scene->CreateObject("AudioManager", false);
            manager = &object.AddComponent<AudioManager>();
            manager->SetSounds(std::move(sounds));
            object.SetActive(true);
            Load(profile);
            // The switches are written after the profile is loaded and before the audio service
            // is, because the service takes its mute states from them while loading. Counting
            // starts between the two steps, so these writes don't count, but a write made by
            // loading the audio service would.
            profile.Current().UpdateSoundState(sound);
            profile.Current().UpdateMusicState(music);
            counting = profile.Current().OnProfileChanged().Subscribe([this](auto&) { ++changes; });
            Load(audio);
        }

        std::vector<float> Mix(int frames)
        {
            // The mixer writes interleaved stereo, two floats a frame; index 2 * i picks the left
            // channel.
            std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
            mixer.Mix(stereo.data(), frames);
            std::vector<float> left;
            for (int i = 0; i < frames; ++i)
                left.push_back(stereo[2 * i]);
            return left;
        }
    };

    void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected)
    {
        // The size check ends this helper early, so the loop can't index past the end of expected.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "frame " << i;
    }
}

TEST(AudioService, TheStoredSwitchesMuteTheirSourcesAtLoadWithoutAnEvent)
{
    struct Case
    {
        bool Sound;
        bool Music;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}})
    {
        SCOPED_TRACE(std::string("sound ") + (c.Sound ? "on" : "off") + ", music " + (c.Music ? "on" : "off"));
        // A fresh root for each pair of switches, since they are read at load.
        AudioRoot root(c.Sound, c.Music);
        EXPECT_EQ(root.audio.Sound()->Mute(), !c.Sound);
        EXPECT_EQ(root.audio.Backward()->Mute(), !c.Sound);
        EXPECT_EQ(root.audio.Music()->Mute(), !c.Music);
        EXPECT_EQ(root.audio.Backward()->Pitch(), -1);
        EXPECT_EQ(root.audio.IsSoundEnabled(), c.Sound);
        EXPECT_EQ(root.audio.IsMusicEnabled(), c.Music);
        EXPECT_EQ(root.changes, 0) << "loading changes nothing stored";

        // One sound forwards, one backwards, the theme: only what its switch allows is heard.
        root.audio.PlayOneShot(Ramp(1), 1, false);
        // Mixing one frame finishes the one-sample clip, so the next reading holds only the next
        // sound. The looping theme is started last because it would run on into later readings.
        const float sound = root.Mix(1)[0];
        root.audio.PlayOneShot(Ramp(1), 1, true);
        const float backward = root.Mix(1)[0];
        root.audio.PlayMusicLooped(Ramp(1), 1);
        const float music = root.Mix(1)[0];
        EXPECT_NEAR(sound, c.Sound ? 0.1f : 0, 1e-6f);
        EXPECT_NEAR(backward, c.Sound ? 0.1f : 0, 1e-6f);
        EXPECT_NEAR(music, c.Music ? 0.1f : 0, 1e-6f);
    }
}

TEST(AudioService, SwitchingMusicRaisesTheEventBeforeTheProfileIsUpdated)
{
    AudioRoot root;
    // A listener that reads the profile still finds the old value: switching off records (false,
    // true), switching on records (true, false).
    std::vector<std::pair<bool, bool>> seen; // (event value, profile value at that moment)
    auto subscription = root.audio.OnMusicStateChanged.Subscribe(
        [&](bool on) { seen.emplace_back(on, root.profile.Current().IsMusicEnabled()); });

    root.audio.SetIsMusicEnabled(false);
    root.audio.SetIsMusicEnabled(true);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}));
    EXPECT_TRUE(root.profile.Current().IsMusicEnabled());

    // Forward and backward sounds have separate sources, and the sound switch has to mute both
    // while leaving the music alone.
    root.audio.SetIsSoundEnabled(false);
    EXPECT_EQ(seen.size(), 2u) << "the sound switch raises nothing";
    EXPECT_FALSE(root.profile.Current().IsSoundEnabled());
    EXPECT_TRUE(root.audio.Sound()->Mute());
    EXPECT_TRUE(root.audio.Backward()->Mute());
    EXPECT_FALSE(root.audio.Music()->Mute());
}

TEST(AudioManager, TheMainThemeLoopsAndIsNotRestartedWhilePlayingEvenMuted)
{
    AudioRoot root(true, false, {{SoundType::ZarnMainMusic, Ramp(4)}});
    root.config.Config().Audio().SoundVolumes[SoundType::ZarnMainMusic] = 1;
    root.manager->PlayMainTheme();
    EXPECT_TRUE(root.audio.Music()->IsPlaying());
    EXPECT_TRUE(root.audio.Music()->Loop());
    // A muted source still advances. Three frames bring the four-sample theme to position 3, and a
    // restart by the second call would show as 0.
    root.Mix(3);
    root.manager->PlayMainTheme();
    EXPECT_EQ(root.audio.Music()->TimeSamples(), 3) << "still where it was";

    root.audio.SetIsMusicEnabled(true);
    // Unmuting picks up at index 3, giving 0.4, and then the loop wraps round to 0.1 and 0.2.
    ExpectSamples(root.Mix(3), {0.4f, 0.1f, 0.2f});
}

TEST(AudioManager, PlaysEachTypeAtItsConfiguredVolumeAndBackwardsFromTheLastSample)
{
    AudioRoot root(true, true, {{SoundType::MergeSmall, Ramp(3)}, {SoundType::Freeze, Ramp(2)}});
    root.config.Config().Audio().SoundVolumes[SoundType::MergeSmall] = 0.5f;
    // Erased so that the type surely has no entry, whatever the config starts with.
    root.config.Config().Audio().SoundVolumes.erase(SoundType::Freeze);

    root.manager->Play(SoundType::MergeSmall, false);
    // Volume 0.5 halves 0.1, 0.2, 0.3, and the fourth frame is silent because the clip has ended.
    ExpectSamples(root.Mix(4), {0.05f, 0.1f, 0.15f, 0});
    root.manager->Play(SoundType::MergeSmall, true);
    ExpectSamples(root.Mix(4), {0.15f, 0.1f, 0.05f, 0});

    root.manager->Play(SoundType::Freeze, false);
    // A type without a volume entry plays at 0.
    ExpectSamples(root.Mix(2), {0, 0});
}

TEST(AudioManager, NonePlaysNothingAndAMissingClipIsNamed)
{
    AudioRoot root(true, true, {});
    EXPECT_NO_THROW(root.manager->Play(SoundType::None, false));
    ExpectSamples(root.Mix(1), {0});

    struct Case
    {
        // Holds the call back until the loop runs it inside the try block.
        std::function<void()> Call;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {[&] { root.manager->Play(SoundType::MergeSmall, false); }, "No sound added for MergeSmall type"},
        {[&] { root.manager->Play(SoundType::ButtonClick, true); }, "No sound added for ButtonClick type"},
        {[&] { root.manager->PlayMainTheme(); }, "No sound added for main theme"},
    };
    for (const auto& c : cases)
    {
        try
        {
            c.Call();
            ADD_FAILURE() << "no error for: " << c.Message;
        }
        catch (const std::exception& error)
        {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}

TEST(AudioManager, TheSynthesisedCatalogueHasEverySoundButNone)
{
    const auto sounds = AudioManager::SynthesisedSounds();
    // Members counts None as well, hence one less.
    EXPECT_EQ(sounds.size(), std::size(Korvane::Utilities::EnumTraits<SoundType>::Members) - 1);
    for (const auto& info : sounds)
    {
        EXPECT_NE(info._type, SoundType::None);
        // Stops the test on a null clip before the next line dereferences it.
        ASSERT_NE(info._sound, nullptr);
        EXPECT_GT(info._sound->samples(), 0);
    }
}
