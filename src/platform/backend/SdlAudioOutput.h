#pragma once

#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <memory>

namespace Platform
{
    // Plays an AudioMixer on SDL's default audio device (any driver, "dummy" and "disk"
    // included). When no device opens, the game goes on silent: IsOpen() is false.
    class SdlAudioOutput
    {
    public:
        explicit SdlAudioOutput(std::shared_ptr<AudioMixer> mixer);
        ~SdlAudioOutput();
        SdlAudioOutput(const SdlAudioOutput&) = delete;
        SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

        bool IsOpen() const { return _device != 0; }

    private:
        static void Fill(void* self, Uint8* stream, int length);

        std::shared_ptr<AudioMixer> _mixer;
        SDL_AudioDeviceID _device = 0;
        bool _subsystem = false;
    };
}
