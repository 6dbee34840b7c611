/*
 * Looks up the clip and configured volume for a sound type and has AudioService play them. Awake()
 * turns the sound list into a lookup table and starts a ClipPreparer on the clips, so it has to
 * run before anything is played. Volumes are read from the configuration at each play, not stored
 * here.
 */
#include "services/AudioManager.h"

#include "platform/audio/SoundSynth.h"
#include "services/AudioService.h"
#include "services/ConfigService.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Audio
{
    using Korvane::Utilities::EnumExtensions::ToString;

    void AudioManager::Construct(AudioService& audioService, ConfigService& configService)
    {
        _audioService = &audioService;
        _configService = &configService;
    }

    std::vector<SoundInfo> AudioManager::SynthesisedSounds()
    {
        std::vector<SoundInfo> sounds;
        for (const auto& member : Korvane::Utilities::EnumTraits<SoundType>::Members)
        {
            // None stands for no sound, and Play() ignores it, so no clip is made for it.
            if (member.Value != SoundType::None)
            {
                sounds.push_back({member.Value, Platform::SoundSynth::Get(member.Name)});
            }
        }
        return sounds;
    }

    void AudioManager::Awake()
    {
        _dict.clear();
        for (const auto& info : _sounds)
        {
            // If a type is listed twice, the later entry wins.
            _dict[info._type] = info._sound;
        }
        // The theme plays first, as the menu opens; the effects follow in catalogue order.
        std::vector<std::shared_ptr<const Platform::AudioClip>> clips;
        // A missing theme is no error here; PlayMainTheme() reports it when asked to play.
        if (const auto theme = _dict.find(SoundType::ZarnMainMusic); theme != _dict.end())
        {
            clips.push_back(theme->second);
        }
        for (const auto& [type, clip] : _dict)
        {
            if (type != SoundType::ZarnMainMusic)
            {
                clips.push_back(clip);
            }
        }
        // Destroys the old preparer before the new one is built; the assignment alone would have
        // both alive for a moment.
        _preparer.reset();
        _preparer = std::make_unique<Platform::ClipPreparer>(std::move(clips));
    }

    float AudioManager::VolumeOf(SoundType type) const
    {
        const auto& volumes = _configService->Config().Audio().SoundVolumes;
        const auto found = volumes.find(type);
        // A type without an entry plays at 0, not at the default of 1 that AudioConfig gives to
        // every member.
        return found == volumes.end() ? 0.0f : found->second;
    }

    void AudioManager::Play(SoundType type, bool backward)
    {
        // None is a silent no-op, unlike a type whose clip is missing or null, which throws below.
        if (type == SoundType::None)
        {
            return;
        }
        const auto found = _dict.find(type);
        if (found == _dict.end() || !found->second)
        {
            throw Korvane::Utilities::InvalidOperationException("No sound added for " + ToString(type) + " type");
        }
        _audioService->PlayOneShot(found->second, VolumeOf(type), backward);
    }

    void AudioManager::PlayMainTheme()
    {
        const auto found = _dict.find(SoundType::ZarnMainMusic);
        if (found == _dict.end() || !found->second)
        {
            throw Korvane::Utilities::InvalidOperationException("No sound added for main theme");
        }
        _audioService->PlayMusicLooped(found->second, VolumeOf(SoundType::ZarnMainMusic));
    }
}
