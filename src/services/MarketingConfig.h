/*
 * Holds the marketing settings with the values that apply until configuration replaces them.
 * Fields() exposes the members by key, so a new setting needs both a member with a sensible
 * default here and a row in that table. AdjustSecret and MaxConfig are held by value, which is why
 * their full definitions are included.
 */
#pragma once

#include "services/AdjustSecret.h"
#include "services/ConfigField.h"
#include "services/MaxConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // Monetisation, store and attribution settings. Keys and secrets are empty here: they are
    // settings of the machine (see ConfigService), never part of the shipped configuration.
    struct MarketingConfig
    {
        std::int16_t CountGivenForAd = 2;
        float RetryTimeout = 5.0f;
        float ReviveBtnFadeTime = 7.0f;
        // The default of 0 is the lower end of the range 0 to 300 given in Fields().
        std::int32_t InGameAdPeriodSeconds = 0;
        std::int32_t QteShowTimeSeconds = 10;
        std::int32_t QteTimeout = 45;
        std::int32_t CheckConnectionTimeSecs = 5;
        std::int32_t QteBoosterCount = 3;
        bool SkipAd = false;
        std::string AdSdkKey;
        std::string TermOfUseLink = "https://www.example.com/numbers/terms-of-use";
        std::string PrivacyPolicyLink = "https://www.example.com/numbers/privacy-policy";
        std::string RateUsLinkIosPattern = "https://apps.apple.com/app/id{0}";
        std::string AppIdIos = "0";
        std::string RateUsLinkAndroidPattern = "https://play.google.com/store/apps/details?id={0}";
        std::string RevenueCatAndroid;
        std::string RevenueCatIPhone;
        std::string AppsFlyerDevKey;
        std::string AppsFlyerAppId = "0";
        std::string AdjustAppGPS;
        AdjustSecret AdjustSecretGPS;
        std::string AdjustAppIOS;
        AdjustSecret AdjustSecretIOS;
        std::string CommonAppLink = "https://www.example.com/numbers";
        std::int32_t MaxInitRetries = 10;
        // The type is qualified because the member has the same name: inside the struct, plain
        // MaxConfig would otherwise change its meaning from type to member.
        Configs::MaxConfig MaxConfig;

        static const std::vector<ConfigField<MarketingConfig>>& Fields();
    };
}
