#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

#include <memory>

namespace Platform
{
    // The mixer audio sources play on: the running backend's (set by the Presenter), else
    // one of the process's own that nothing plays out.
    class Audio
    {
    public:
        static std::shared_ptr<AudioMixer> Mixer();
        static void SetMixer(std::shared_ptr<AudioMixer> mixer);
        // The engine's audio as a whole: paused, every source falls silent where it is.
        static bool Paused() { return Mixer()->Paused(); }
        static void SetPaused(bool paused) { Mixer()->SetPaused(paused); }
    };

    // A sound source on a scene object: a clip with volume, mute, loop, pitch (negative plays
    // backwards) and play position, plus overlapping one-shots.
    class AudioSource : public Component
    {
    public:
        AudioSource();
        ~AudioSource() override;

        const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
        void SetClip(std::shared_ptr<const AudioClip> clip);
        float Volume() const;
        void SetVolume(float volume);
        bool Mute() const;
        void SetMute(bool mute);
        bool Loop() const;
        void SetLoop(bool loop);
        float Pitch() const;
        void SetPitch(float pitch);
        int TimeSamples() const;
        void SetTimeSamples(int samples);
        bool IsPlaying() const;

        void Play();
        void Stop();
        void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    private:
        std::shared_ptr<AudioMixer> _mixer;
        AudioMixer::SourceId _source;
        std::shared_ptr<const AudioClip> _clip;
    };
}
