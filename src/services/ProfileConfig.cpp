/*
 * Ties each config key to the member that receives it; the table is built once, on the first call,
 * and shared by reference afterwards.
 */
#include "services/ProfileConfig.h"

namespace Korvane::Orlath::Configs
{
    const std::vector<ConfigField<ProfileConfig>>& ProfileConfig::Fields()
    {
        using C = ProfileConfig;
        static const std::vector<ConfigField<C>> fields = {
            {"DefaultShufflesCount", &C::DefaultShufflesCount},
            {"DefaultSwitchesCount", &C::DefaultSwitchesCount},
            {"DefaultBombsCount", &C::DefaultBombsCount},
            {"DefaultUndoCount", &C::DefaultUndoCount},
        };
        return fields;
    }
}
