/*
 * Holds a logging switch and separate banner, inter and reward ad units for Gp and Ios, with
 * Fields() exposing them by key.
 */
#pragma once

#include "services/ConfigField.h"

#include <string>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // Ad-unit settings of the ad-mediation SDK: 16 hexadecimal digits per unit.
    struct MaxConfig
    {
        bool VerboseLogging = false;
        // Ids are kept as text because a number would lose the leading zeros.
        std::string BannerAdUnitIdGp = "0000000000000a01";
        std::string InterAdUnitIdGp = "0000000000000a02";
        std::string RewardAdUnitIdGp = "0000000000000a03";
        std::string BannerAdUnitIdIos = "0000000000000b01";
        std::string InterAdUnitIdIos = "0000000000000b02";
        std::string RewardAdUnitIdIos = "0000000000000b03";

        static const std::vector<ConfigField<MaxConfig>>& Fields();
    };
}
