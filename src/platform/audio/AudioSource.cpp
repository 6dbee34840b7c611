/*
 * Connects scene components to a mixer shared by the process. Each AudioSource takes the current
 * mixer when it is built, registers a source there and forwards its calls with that id. It holds
 * on to that mixer, so a later SetMixer affects new sources and leaves existing ones where they
 * are.
 */
#include "platform/audio/AudioSource.h"

#include <mutex>

namespace Platform
{
    namespace
    {
        struct Current
        {
            std::mutex Mutex;
            std::shared_ptr<AudioMixer> Mixer = std::make_shared<AudioMixer>();
        };

        // Built on first use, which the language makes thread-safe, so it is ready however early a
        // source is created.
        Current& TheCurrent()
        {
            static Current current;
            return current;
        }
    }

    std::shared_ptr<AudioMixer> Audio::Mixer()
    {
        Current& c = TheCurrent();
        std::lock_guard lock(c.Mutex);
        // Returns a shared copy made under the lock, so the caller's mixer stays alive if another
        // thread replaces it.
        return c.Mixer;
    }

    void Audio::SetMixer(std::shared_ptr<AudioMixer> mixer)
    {
        Current& c = TheCurrent();
        std::lock_guard lock(c.Mutex);
        // Null installs a fresh mixer, so Mixer() never returns null and callers need no check.
        c.Mixer = mixer ? std::move(mixer) : std::make_shared<AudioMixer>();
    }

    // _mixer is declared before _source and so is set first; the id comes from that same mixer.
    AudioSource::AudioSource() : _mixer(Audio::Mixer()), _source(_mixer->CreateSource())
    {
    }

    AudioSource::~AudioSource()
    {
        _mixer->DestroySource(_source);
    }

    void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip)
    {
        // Copied before the move below; clip() can then return a reference without taking the
        // mixer's lock.
        _clip = clip;
        _mixer->SetClip(_source, std::move(clip));
    }

    float AudioSource::Volume() const
    {
        return _mixer->Volume(_source);
    }

    void AudioSource::SetVolume(float volume)
    {
        _mixer->SetVolume(_source, volume);
    }

    bool AudioSource::Mute() const
    {
        return _mixer->Mute(_source);
    }

    void AudioSource::SetMute(bool mute)
    {
        _mixer->SetMute(_source, mute);
    }

    bool AudioSource::Loop() const
    {
        return _mixer->Loop(_source);
    }

    void AudioSource::SetLoop(bool loop)
    {
        _mixer->SetLoop(_source, loop);
    }

    float AudioSource::Pitch() const
    {
        return _mixer->Pitch(_source);
    }

    void AudioSource::SetPitch(float pitch)
    {
        _mixer->SetPitch(_source, pitch);
    }

    int AudioSource::TimeSamples() const
    {
        return _mixer->TimeSamples(_source);
    }

    void AudioSource::SetTimeSamples(int samples)
    {
        _mixer->SetTimeSamples(_source, samples);
    }

    bool AudioSource::IsPlaying() const
    {
        return _mixer->IsPlaying(_source);
    }

    void AudioSource::Play()
    {
        _mixer->Play(_source);
    }

    void AudioSource::Stop()
    {
        _mixer->Stop(_source);
    }

    // The one-shot's clip goes to the mixer alone; clip() keeps returning the main one.
    void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale)
    {
        _mixer->PlayOneShot(_source, std::move(clip), volumeScale);
    }
}
