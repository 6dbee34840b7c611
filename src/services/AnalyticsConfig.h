#pragma once

#include "services/ConfigField.h"
#include "utilities/OrderedSet.h"

#include <string>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // Per analytics driver: whether it runs and the event names it does not send.
    struct AnalyticsConfig
    {
        using Names = Korvane::Utilities::OrderedSet<std::string>;

        bool DiagnosticEnabled = true;
        Names DiagnosticIgnores;
        bool GameAnalyticsEnabled = true;
        Names GameAnalyticsIgnores;
        bool FirebaseEnabled = true;
        Names FirebaseIgnores;
        // Keys of the further analytics SDK: settings of the machine, empty here.
        std::string FlurryAndroidApiKey;
        std::string FlurryIosApiKey;
        bool FlurryEnabled = true;
        Names FlurryIgnores;
        bool FacebookEnabled = true;
        Names FacebookIgnores;

        static const std::vector<ConfigField<AnalyticsConfig>>& Fields();
    };
}
