/*
 * Builds the tables that tie configuration keys to the members of AdjustSecret, MaxConfig and
 * MarketingConfig. Each Fields() call returns the same static list, built on the first call, whose
 * rows give a key, a target and, where needed, an allowed range and a mask mark. Plain settings
 * are bound by member pointer, while nested objects use a lambda that passes the member to
 * ConfigReader::ReadObject. A member without a row here cannot be reached through its table.
 */
#include "services/MarketingConfig.h"

namespace Korvane::Orlath
{
    const std::vector<Configs::ConfigField<AdjustSecret>>& AdjustSecret::Fields()
    {
        using C = AdjustSecret;
        // The std::nullopt fills the place of the range, so that true lands in the fourth place,
        // the one MarketingConfig's table fills with Masked.
        static const std::vector<Configs::ConfigField<C>> fields = {
            {"SecretId", &C::SecretId, std::nullopt, true}, {"Info1", &C::Info1, std::nullopt, true},
            {"Info2", &C::Info2, std::nullopt, true},       {"Info3", &C::Info3, std::nullopt, true},
            {"Info4", &C::Info4, std::nullopt, true},
        };
        return fields;
    }
}

namespace Korvane::Orlath::Configs
{
    using Json = nlohmann::json;

    const std::vector<ConfigField<MaxConfig>>& MaxConfig::Fields()
    {
        using C = MaxConfig;
        static const std::vector<ConfigField<C>> fields = {
            {"VerboseLogging", &C::VerboseLogging},       {"BannerAdUnitIdGp", &C::BannerAdUnitIdGp},
            {"InterAdUnitIdGp", &C::InterAdUnitIdGp},     {"RewardAdUnitIdGp", &C::RewardAdUnitIdGp},
            {"BannerAdUnitIdIos", &C::BannerAdUnitIdIos}, {"InterAdUnitIdIos", &C::InterAdUnitIdIos},
            {"RewardAdUnitIdIos", &C::RewardAdUnitIdIos},
        };
        return fields;
    }

    const std::vector<ConfigField<MarketingConfig>>& MarketingConfig::Fields()
    {
        using C = MarketingConfig;
        using Utils::ValueRangeAttribute;
        constexpr bool Masked = true;
        // Rows with a range state inclusive-looking bounds as (low, high), and the defaults in the
        // header lie within them: QteTimeout starts at 45 for 30 to 300. The two Adjust secrets
        // are masked here as whole objects, besides the mark on each field in AdjustSecret's own
        // table. The MaxConfig row needs neither range nor mask, so it stops after the lambda.
        static const std::vector<ConfigField<C>> fields = {
            {"CountGivenForAd", &C::CountGivenForAd},
            {"RetryTimeout", &C::RetryTimeout},
            {"ReviveBtnFadeTime", &C::ReviveBtnFadeTime},
            {"InGameAdPeriodSeconds", &C::InGameAdPeriodSeconds, ValueRangeAttribute(0, 300)},
            {"QteShowTimeSeconds", &C::QteShowTimeSeconds, ValueRangeAttribute(10, 60)},
            {"QteTimeout", &C::QteTimeout, ValueRangeAttribute(30, 300)},
            {"CheckConnectionTimeSecs", &C::CheckConnectionTimeSecs, ValueRangeAttribute(1, 20)},
            {"QteBoosterCount", &C::QteBoosterCount},
            {"SkipAd", &C::SkipAd},
            {"AdSdkKey", &C::AdSdkKey, std::nullopt, Masked},
            {"TermOfUseLink", &C::TermOfUseLink},
            {"PrivacyPolicyLink", &C::PrivacyPolicyLink},
            {"RateUsLinkIosPattern", &C::RateUsLinkIosPattern},
            {"AppIdIos", &C::AppIdIos},
            {"RateUsLinkAndroidPattern", &C::RateUsLinkAndroidPattern},
            {"RevenueCatAndroid", &C::RevenueCatAndroid, std::nullopt, Masked},
            {"RevenueCatIPhone", &C::RevenueCatIPhone, std::nullopt, Masked},
            {"AppsFlyerDevKey", &C::AppsFlyerDevKey, std::nullopt, Masked},
            {"AppsFlyerAppId", &C::AppsFlyerAppId},
            {"AdjustAppGPS", &C::AdjustAppGPS, std::nullopt, Masked},
            {"AdjustSecretGPS", [](C& c, const Json& v, ConfigReader& r) { r.ReadObject(c.AdjustSecretGPS, v); },
             std::nullopt, Masked},
            {"AdjustAppIOS", &C::AdjustAppIOS, std::nullopt, Masked},
            {"AdjustSecretIOS", [](C& c, const Json& v, ConfigReader& r) { r.ReadObject(c.AdjustSecretIOS, v); },
             std::nullopt, Masked},
            {"CommonAppLink", &C::CommonAppLink},
            {"MaxInitRetries", &C::MaxInitRetries},
            {"MaxConfig", [](C& c, const Json& v, ConfigReader& r) { r.ReadObject(c.MaxConfig, v); }},
        };
        return fields;
    }
}
