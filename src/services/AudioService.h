#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/reactive/Event.h"
#include "services/Service.h"

#include <memory>

namespace Korvane::Orlath
{
    class ProfileService;

    // Three audio sources on the service's object, music, sound and backward (pitch -1, for
    // sounds played in reverse), with the music and sound switches that the profile keeps.
    class AudioService : public Korvane::Utilities::Services::Service
    {
    public:
        using Clip = std::shared_ptr<const Platform::AudioClip>;

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(ProfileService& profile);

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        Platform::Event<bool> OnMusicStateChanged;

        bool IsSoundEnabled() const;
        void SetIsSoundEnabled(bool enabled);
        bool IsMusicEnabled() const;
        void SetIsMusicEnabled(bool enabled);

        // Starts the clip looped on the music source unless that already plays (even muted).
        void PlayMusicLooped(const Clip& clip, float volume);
        // Forwards: once on the sound source, over earlier sounds. Backwards: from the clip's
        // last sample to its first on the backward source.
        void PlayOneShot(const Clip& clip, float volume, bool backward);

        // Null until the container has initialised the service.
        Platform::AudioSource* Music() const { return _music; }
        Platform::AudioSource* Sound() const { return _sound; }
        Platform::AudioSource* Backward() const { return _backward; }

    protected:
        void OnInitialize() override;
        Platform::Task<> InitializeAsync() override;

    private:
        ProfileService* _profile = nullptr;
        Platform::AudioSource* _music = nullptr;
        Platform::AudioSource* _sound = nullptr;
        Platform::AudioSource* _backward = nullptr;
    };
}
