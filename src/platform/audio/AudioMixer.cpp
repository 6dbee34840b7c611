/*
 * Keeps a table of sources under one mutex and renders their voices into a stereo buffer.
 * Per-source calls look their entry up by id; Mix and Advance both hand over to Run, which moves
 * each voice with Step, so a soundless run passes through the same positions as an audible one.
 * Run relies on the state the other methods leave behind: a playing source has a non-empty clip
 * and a position inside it.
 */
#include "platform/audio/AudioMixer.h"

#include "utilities/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Platform
{
    AudioMixer::AudioMixer(int outputFrequency) : _outputFrequency(outputFrequency)
    {
        if (outputFrequency <= 0)
        {
            throw Korvane::Utilities::ArgumentOutOfRangeException("outputFrequency", outputFrequency);
        }
    }

    // Ids count up from 1 and are not reused, so the id of a destroyed source does not come to
    // mean a newer one.
    AudioMixer::SourceId AudioMixer::CreateSource()
    {
        std::lock_guard lock(_mutex);
        const SourceId id = _next++;
        _sources.emplace(id, Source{});
        return id;
    }

    // Drops the source with its voices; an unknown id is ignored here, whereas Get throws for it.
    void AudioMixer::DestroySource(SourceId source)
    {
        std::lock_guard lock(_mutex);
        _sources.erase(source);
    }

    // The caller must hold _mutex, which is not recursive, and keep it while using the reference,
    // since DestroySource may erase the entry.
    AudioMixer::Source& AudioMixer::Get(SourceId source)
    {
        const auto it = _sources.find(source);
        if (it == _sources.end())
        {
            throw Korvane::Utilities::KeyNotFoundException("There is no audio source " + std::to_string(source));
        }
        return it->second;
    }

    const AudioMixer::Source& AudioMixer::Get(SourceId source) const
    {
        return const_cast<AudioMixer*>(this)->Get(source);
    }

    void AudioMixer::SetClip(SourceId source, std::shared_ptr<const AudioClip> clip)
    {
        if (clip)
        {
            // Samples are made here, never on the audio thread.
            clip->data();
        }
        // Taken only after the samples exist, so a slow generator does not hold up Mix. One-shots
        // already sounding are left alone.
        std::lock_guard lock(_mutex);
        Source& s = Get(source);
        s.Clip = std::move(clip);
        s.Playing = false;
        s.Position = 0;
    }

    std::shared_ptr<const AudioClip> AudioMixer::Clip(SourceId source) const
    {
        return Read(source, &Source::Clip);
    }

    void AudioMixer::SetVolume(SourceId source, float volume)
    {
        Write(source, &Source::Volume, std::clamp(volume, 0.0f, 1.0f));
    }

    float AudioMixer::Volume(SourceId source) const
    {
        return Read(source, &Source::Volume);
    }

    void AudioMixer::SetMute(SourceId source, bool mute)
    {
        Write(source, &Source::Mute, mute);
    }

    bool AudioMixer::Mute(SourceId source) const
    {
        return Read(source, &Source::Mute);
    }

    void AudioMixer::SetLoop(SourceId source, bool loop)
    {
        Write(source, &Source::Loop, loop);
    }

    bool AudioMixer::Loop(SourceId source) const
    {
        return Read(source, &Source::Loop);
    }

    void AudioMixer::SetPitch(SourceId source, float pitch)
    {
        Write(source, &Source::Pitch, pitch);
    }

    float AudioMixer::Pitch(SourceId source) const
    {
        return Read(source, &Source::Pitch);
    }

    void AudioMixer::SetTimeSamples(SourceId source, int samples)
    {
        std::lock_guard lock(_mutex);
        Source& s = Get(source);
        // The last valid index keeps Run's lookup inside the clip: for 100 samples a request of
        // 250 becomes 99. Without a clip the position is 0.
        const int last = s.Clip ? std::max(0, s.Clip->samples() - 1) : 0;
        s.Position = std::clamp(samples, 0, last);
    }

    int AudioMixer::TimeSamples(SourceId source) const
    {
        std::lock_guard lock(_mutex);
        // The position can be fractional when the clip's rate differs from the output's; 10.5
        // reads as 10.
        return static_cast<int>(std::floor(Get(source).Position));
    }

    void AudioMixer::Play(SourceId source)
    {
        std::lock_guard lock(_mutex);
        Source& s = Get(source);
        // Run dereferences the clip and indexes its data without checking, so a missing or empty
        // clip must not count as playing. The position is kept: Play goes on from where it stands.
        s.Playing = s.Clip && s.Clip->samples() > 0;
    }

    void AudioMixer::Stop(SourceId source)
    {
        std::lock_guard lock(_mutex);
        Source& s = Get(source);
        s.Playing = false;
        s.Position = 0;
        s.OneShots.clear();
    }

    bool AudioMixer::IsPlaying(SourceId source) const
    {
        std::lock_guard lock(_mutex);
        return Get(source).Playing;
    }

    void AudioMixer::PlayOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volumeScale)
    {
        if (!clip || clip->samples() == 0)
        {
            return;
        }
        // Generates the samples before the lock is taken, as in SetClip.
        clip->data();
        std::lock_guard lock(_mutex);
        Source& s = Get(source);
        // Backward playback starts at the last sample, 99 of 100; starting at 0 it would run off
        // the clip after one step.
        const double start = s.Pitch < 0 ? clip->samples() - 1 : 0;
        s.OneShots.push_back({std::move(clip), start, std::max(0.0f, volumeScale)});
    }

    int AudioMixer::ActiveVoices(SourceId source) const
    {
        std::lock_guard lock(_mutex);
        const Source& s = Get(source);
        // Finished one-shots are removed before Run returns, so under the lock the list holds only
        // voices still sounding.
        return static_cast<int>(s.OneShots.size()) + (s.Playing ? 1 : 0);
    }

    bool AudioMixer::Step(double& position, const AudioClip& clip, float pitch, bool loop) const
    {
        // The ratio of rates resamples by picking the nearest earlier sample: a 22050 Hz clip at
        // 44100 Hz output moves 0.5 per frame, so each sample is used twice. Pitch contributes its
        // sign alone.
        const double step = static_cast<double>(clip.frequency()) / _outputFrequency * (pitch < 0 ? -1 : 1);
        position += step;
        const double end = clip.samples();
        if (position >= 0 && position < end)
        {
            return true;
        }
        if (!loop)
        {
            return false;
        }
        // fmod keeps the sign of its argument, hence the added end: with 100 samples, -0.5 becomes
        // 99.5 and 100.5 becomes 0.5. The outer fmod brings a sum of 100 or more back into range.
        position = std::fmod(std::fmod(position, end) + end, end);
        return true;
    }

    // The caller must hold _mutex. Voices are added to what the buffer already holds, so it must
    // be cleared first; a null buffer moves the voices without writing.
    void AudioMixer::Run(float* stereo, int frames)
    {
        for (auto& [id, s] : _sources)
        {
            const float gain = s.Mute ? 0.0f : s.Volume;
            // A pitch of 0 is played as 1, so a voice does not stand still.
            const float pitch = s.Pitch == 0 ? 1 : s.Pitch;
            if (s.Playing)
            {
                const std::vector<float>& data = s.Clip->data();
                for (int f = 0; f < frames; ++f)
                {
                    if (stereo)
                    {
                        const float v = data[static_cast<std::size_t>(s.Position)] * gain;
                        stereo[2 * f] += v;
                        stereo[2 * f + 1] += v;
                    }
                    if (!Step(s.Position, *s.Clip, pitch, s.Loop))
                    {
                        s.Playing = false;
                        s.Position = 0;
                        break;
                    }
                }
            }
            for (Voice& voice : s.OneShots)
            {
                const std::vector<float>& data = voice.Clip->data();
                for (int f = 0; f < frames; ++f)
                {
                    if (stereo)
                    {
                        const float v = data[static_cast<std::size_t>(voice.Position)] * gain * voice.Gain;
                        stereo[2 * f] += v;
                        stereo[2 * f + 1] += v;
                    }
                    if (!Step(voice.Position, *voice.Clip, pitch, false))
                    {
                        // An empty clip marks the voice as finished. It is erased after the loop,
                        // because erasing here would invalidate the iteration.
                        voice.Clip.reset();
                        break;
                    }
                }
            }
            std::erase_if(s.OneShots, [](const Voice& v) { return !v.Clip; });
        }
    }

    void AudioMixer::Mix(float* stereo, int frames)
    {
        // Cleared before the pause check, so that a paused mixer delivers silence instead of the
        // buffer's old content.
        std::fill(stereo, stereo + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
        if (_paused)
            return;
        std::lock_guard lock(_mutex);
        Run(stereo, frames);
        // Limits the finished sum, not the single voices: two voices at 0.8 add up to 1.6 and come
        // out as 1.
        for (int i = 0; i < 2 * frames; ++i)
        {
            stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
        }
    }

    void AudioMixer::Advance(int frames)
    {
        if (_paused)
            return;
        std::lock_guard lock(_mutex);
        Run(nullptr, frames);
    }
}
