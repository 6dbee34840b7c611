#pragma once

#include "services/ConfigField.h"
#include "services/SoundType.h"

#include <map>
#include <vector>

namespace Korvane::Orlath::Configs
{
    struct AudioConfig
    {
        // Every sound type, None included, starts at 1.
        AudioConfig();

        std::map<Audio::SoundType, float> SoundVolumes;

        static const std::vector<ConfigField<AudioConfig>>& Fields();
    };
}
