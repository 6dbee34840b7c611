/*
 * Maps config keys to the members of AnalyticsConfig. Switches and strings are bound by member
 * pointer, while the ignore lists go through ReadNames.
 */
#include "services/AnalyticsConfig.h"

namespace Korvane::Orlath::Configs
{
    namespace
    {
        // The set is a template argument, so each list gets a plain function of the same signature
        // whose address fits in the table.
        template <AnalyticsConfig::Names AnalyticsConfig::*Set>
        void ReadNames(AnalyticsConfig& c, const nlohmann::json& v, ConfigReader& r)
        {
            r.ReadArray(v, [&](const nlohmann::json& item) { (c.*Set).Add(r.Text(item)); });
        }
    }

    const std::vector<ConfigField<AnalyticsConfig>>& AnalyticsConfig::Fields()
    {
        using C = AnalyticsConfig;
        // Names the flag in the two API key rows, where std::nullopt only fills the place before
        // it.
        constexpr bool Masked = true;
        // Built on the first call and shared by later ones, so the returned reference stays valid.
        static const std::vector<ConfigField<C>> fields = {
            {"DiagnosticEnabled", &C::DiagnosticEnabled},
            {"DiagnosticIgnores", &ReadNames<&C::DiagnosticIgnores>},
            {"GameAnalyticsEnabled", &C::GameAnalyticsEnabled},
            {"GameAnalyticsIgnores", &ReadNames<&C::GameAnalyticsIgnores>},
            {"FirebaseEnabled", &C::FirebaseEnabled},
            {"FirebaseIgnores", &ReadNames<&C::FirebaseIgnores>},
            {"FlurryAndroidApiKey", &C::FlurryAndroidApiKey, std::nullopt, Masked},
            {"FlurryIosApiKey", &C::FlurryIosApiKey, std::nullopt, Masked},
            {"FlurryEnabled", &C::FlurryEnabled},
            {"FlurryIgnores", &ReadNames<&C::FlurryIgnores>},
            {"FacebookEnabled", &C::FacebookEnabled},
            {"FacebookIgnores", &ReadNames<&C::FacebookIgnores>},
        };
        return fields;
    }
}
