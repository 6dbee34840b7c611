#pragma once

#include "platform/audio/AudioClip.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform
{
    // Mixes the sounds of audio sources into stereo. A source has one main voice (its clip,
    // started by Play at its play position, optionally looped) and any number of overlapping
    // one-shot voices; volume and mute apply to all of them. A negative pitch plays backwards.
    // A muted source keeps playing silently. Thread-safe: the audio device mixes on its own
    // thread while the game changes sources.
    class AudioMixer
    {
    public:
        using SourceId = int;

        explicit AudioMixer(int outputFrequency = 44100);

        int OutputFrequency() const { return _outputFrequency; }

        SourceId CreateSource();
        void DestroySource(SourceId source);

        // Setting a clip stops the main voice and puts the play position at 0.
        void SetClip(SourceId source, std::shared_ptr<const AudioClip> clip);
        std::shared_ptr<const AudioClip> Clip(SourceId source) const;
        void SetVolume(SourceId source, float volume);
        float Volume(SourceId source) const;
        void SetMute(SourceId source, bool mute);
        bool Mute(SourceId source) const;
        void SetLoop(SourceId source, bool loop);
        bool Loop(SourceId source) const;
        void SetPitch(SourceId source, float pitch);
        float Pitch(SourceId source) const;
        // The main voice's position in samples of its clip; 0 when stopped.
        void SetTimeSamples(SourceId source, int samples);
        int TimeSamples(SourceId source) const;

        void Play(SourceId source);
        void Stop(SourceId source);
        // Whether the main voice plays.
        bool IsPlaying(SourceId source) const;
        void PlayOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
        // Voices of a source that are sounding, the main voice included.
        int ActiveVoices(SourceId source) const;

        // Writes `frames` stereo frames (left, right) of the mix.
        void Mix(float* stereo, int frames);
        // Moves every voice on by `frames` without producing sound (headless runs).
        void Advance(int frames);

        // While paused the mix is silent and no voice moves on; each resumes where it stopped.
        void SetPaused(bool paused) { _paused = paused; }
        bool Paused() const { return _paused; }

    private:
        struct Voice
        {
            std::shared_ptr<const AudioClip> Clip;
            double Position = 0;
            float Gain = 1;
        };

        struct Source
        {
            std::shared_ptr<const AudioClip> Clip;
            float Volume = 1;
            bool Mute = false;
            bool Loop = false;
            float Pitch = 1;
            double Position = 0;
            bool Playing = false;
            std::vector<Voice> OneShots;
        };

        Source& Get(SourceId source);
        const Source& Get(SourceId source) const;
        template <typename T>
        T Read(SourceId source, T Source::*field) const
        {
            std::lock_guard lock(_mutex);
            return Get(source).*field;
        }
        template <typename T>
        void Write(SourceId source, T Source::*field, T value)
        {
            std::lock_guard lock(_mutex);
            Get(source).*field = std::move(value);
        }
        // Moves a voice on by one output frame; false when it ran off its clip.
        bool Step(double& position, const AudioClip& clip, float pitch, bool loop) const;
        void Run(float* stereo, int frames);

        int _outputFrequency;
        mutable std::mutex _mutex;
        std::atomic<bool> _paused{false};
        std::map<SourceId, Source> _sources;
        SourceId _next = 1;
    };
}
