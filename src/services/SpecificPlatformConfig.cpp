/*
 * Maps each JSON key to the bool of the same name, so that a configuration reader can fill the
 * struct field by field.
 */
#include "services/SpecificPlatformConfig.h"

namespace Korvane::Orlath::Configs
{
    const std::vector<ConfigField<SpecificPlatformConfig>>& SpecificPlatformConfig::Fields()
    {
        using C = SpecificPlatformConfig;
        // Built on the first call and kept for the run, so the returned reference stays valid.
        static const std::vector<ConfigField<C>> fields = {
            {"PurchaseLoaderEnabledAndroid", &C::PurchaseLoaderEnabledAndroid},
            {"PurchaseLoaderEnabledIos", &C::PurchaseLoaderEnabledIos},
            {"RestorePurchasesBtnEnabledIos", &C::RestorePurchasesBtnEnabledIos},
            {"RestorePurchasesBtnEnabledAndroid", &C::RestorePurchasesBtnEnabledAndroid},
            {"VibrationBtnEnabledIos", &C::VibrationBtnEnabledIos},
            {"VibrationBtnEnabledAndroid", &C::VibrationBtnEnabledAndroid},
        };
        return fields;
    }
}
