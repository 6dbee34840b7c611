/*
 * Holds switches for purchase loading, restoring and vibration, one per platform, with defaults
 * that stand until the configuration sets them.
 */
#pragma once

#include "services/ConfigField.h"

#include <vector>

namespace Korvane::Orlath::Configs
{
    struct SpecificPlatformConfig
    {
        bool PurchaseLoaderEnabledAndroid = true;
        bool PurchaseLoaderEnabledIos = true;
        bool RestorePurchasesBtnEnabledIos = true;
        /* The one switch that starts off. */
        bool RestorePurchasesBtnEnabledAndroid = false;
        bool VibrationBtnEnabledIos = true;
        bool VibrationBtnEnabledAndroid = true;

        static const std::vector<ConfigField<SpecificPlatformConfig>>& Fields();
    };
}
