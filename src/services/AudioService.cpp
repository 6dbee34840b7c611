/*
 * Plays music and sounds through three audio sources and keeps their mutes in step with the
 * profile's switches. Construct stores the profile and OnInitialize makes the sources; both must
 * come before InitializeAsync, which turns the saved switches into mutes. From then on the mute is
 * the live state: the getters read it, and the setters write it and then the profile.
 */
#include "services/AudioService.h"

#include "platform/scene/SceneObject.h"
#include "services/ProfileService.h"

namespace Korvane::Orlath
{
    void AudioService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &AudioService::Construct);
    }

    void AudioService::Construct(ProfileService& profile)
    {
        _profile = &profile;
    }

    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> AudioService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<ProfileService>();
    }

    void AudioService::OnInitialize()
    {
        _music = &Object().AddComponent<Platform::AudioSource>();
        _sound = &Object().AddComponent<Platform::AudioSource>();
        _backward = &Object().AddComponent<Platform::AudioSource>();
        for (auto* source : {_music, _sound, _backward})
        {
            source->SetVolume(1);
        }
        _backward->SetPitch(-1);
    }

    Platform::Task<> AudioService::InitializeAsync()
    {
        const auto& profile = _profile->Current();
        const bool sound = profile.IsSoundEnabled();
        _sound->SetMute(!sound);
        // The sound switch covers both sources; with only one muted, reversed sounds would still
        // be heard.
        _backward->SetMute(!sound);
        _music->SetMute(!profile.IsMusicEnabled());
        return Platform::CompletedTask();
    }

    bool AudioService::IsSoundEnabled() const
    {
        return !_sound->Mute();
    }

    void AudioService::SetIsSoundEnabled(bool enabled)
    {
        _sound->SetMute(!enabled);
        _backward->SetMute(!enabled);
        _profile->Current().UpdateSoundState(enabled);
    }

    bool AudioService::IsMusicEnabled() const
    {
        return !_music->Mute();
    }

    void AudioService::SetIsMusicEnabled(bool enabled)
    {
        _music->SetMute(!enabled);
        // Listeners run after the source has changed but before the profile has, and also when the
        // value is the same as before.
        OnMusicStateChanged.Raise(enabled);
        _profile->Current().UpdateMusicState(enabled);
    }

    void AudioService::PlayMusicLooped(const Clip& clip, float volume)
    {
        // While music plays, the new clip and the new volume are both dropped.
        if (_music->IsPlaying())
        {
            return;
        }
        _music->SetLoop(true);
        _music->SetClip(clip);
        _music->SetVolume(volume);
        _music->Play();
    }

    void AudioService::PlayOneShot(const Clip& clip, float volume, bool backward)
    {
        if (!clip)
        {
            return;
        }
        if (!backward)
        {
            _sound->PlayOneShot(clip, volume);
            return;
        }
        // One clip at a time, unlike the forward source: a new reversed sound takes the place of
        // the last. A clip of 1000 samples starts at 999 and runs down.
        _backward->SetClip(clip);
        _backward->SetTimeSamples(clip->samples() - 1);
        _backward->SetVolume(volume);
        _backward->Play();
    }
}
