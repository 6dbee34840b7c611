#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    // The game's sounds, synthesised by code: one clip per sound of the game's catalogue, named
    // like its members ("ButtonClick", "MergeSmall", ..., "ZarnMainMusic", the looped theme).
    class SoundSynth
    {
    public:
        static constexpr int SampleRate = 44100;

        // The clip of that name, made on first use and shared afterwards. An unknown name throws
        // KeyNotFoundException.
        static std::shared_ptr<const AudioClip> Get(std::string_view name);
        static bool Has(std::string_view name);
        static const std::vector<std::string>& Names();
    };
}
