#pragma once

#include "platform/audio/AudioClip.h"
#include "services/SoundType.h"

#include <memory>

namespace Korvane::Orlath::Audio
{
    // One entry of the sound catalogue: a sound type and its clip.
    struct SoundInfo
    {
        SoundType _type = SoundType::None;
        std::shared_ptr<const Platform::AudioClip> _sound;
    };
}
