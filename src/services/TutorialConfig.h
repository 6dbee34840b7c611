#pragma once

#include "services/ConfigField.h"
#include "services/TutorialID.h"
#include "utilities/OrderedSet.h"

#include <vector>

namespace Korvane::Orlath::Configs
{
    struct TutorialConfig
    {
        // Seconds after a tutorial shows during which taps on it are ignored.
        float InputBlockTimer = 1.0f;
        // Tutorials switched off.
        Korvane::Utilities::OrderedSet<Tutorial::TutorialID> Ignores;

        static const std::vector<ConfigField<TutorialConfig>>& Fields();
    };
}
