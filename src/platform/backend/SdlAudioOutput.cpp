/*
 * Lets SDL pull sound out of an AudioMixer. The constructor starts SDL's audio subsystem, opens a
 * device for stereo floats at the mixer's frequency and unpauses it; from then on SDL calls Fill
 * from its own audio thread. If either start fails, one warning is logged and the object lives on
 * in silence, while a null mixer throws.
 */
#include "platform/backend/SdlAudioOutput.h"

#include "platform/backend/QuietStderr.h"
#include "platform/log/Log.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace Platform
{
    namespace
    {
        void NoSound(const char* why)
        {
            Log::Warning(std::string("The game runs without sound: ") + why + ".");
        }
    }

    SdlAudioOutput::SdlAudioOutput(std::shared_ptr<AudioMixer> mixer) : _mixer(std::move(mixer))
    {
        if (!_mixer)
        {
            throw std::invalid_argument("SdlAudioOutput needs a mixer");
        }
        // Sound libraries (ALSA's above all) write their own lines when they find no sound card;
        // the game says in one line why there is no sound.
        std::optional<QuietStderr> quiet(std::in_place);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            // Brings stderr back before the warning is logged; SDL_GetError still holds the
            // reason.
            quiet.reset();
            NoSound(SDL_GetError());
            return;
        }
        // Remembered separately from the device, so the destructor gives the subsystem back even
        // when no device opened.
        _subsystem = true;
        SDL_AudioSpec wanted{};
        wanted.freq = _mixer->OutputFrequency();
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = &SdlAudioOutput::Fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the device plays.
        _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        quiet.reset();
        if (_device == 0)
        {
            NoSound(SDL_GetError());
            return;
        }
        // SDL opens devices paused; without this Fill would never be called.
        SDL_PauseAudioDevice(_device, 0);
    }

    SdlAudioOutput::~SdlAudioOutput()
    {
        if (_device != 0)
        {
            // Closing ends the callbacks, so Fill no longer runs when the members are destroyed.
            SDL_CloseAudioDevice(_device);
        }
        if (_subsystem)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void SdlAudioOutput::Fill(void* self, Uint8* stream, int length)
    {
        auto* output = static_cast<SdlAudioOutput*>(self);
        // SDL counts bytes and Mix is given stereo frames of 2 * 4 = 8 bytes: 8192 bytes are 1024
        // frames.
        output->_mixer->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
    }
}
