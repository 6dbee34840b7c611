/*
 * Ties the configuration keys of a number range to its private members, some with an allowed
 * range.
 */
#include "services/NumbersRangeParamsConfig.h"

namespace Korvane::Orlath::Configs
{
    const std::vector<ConfigField<NumbersRangeParamsConfig>>& NumbersRangeParamsConfig::Fields()
    {
        using C = NumbersRangeParamsConfig;
        using Utils::ValueRangeAttribute;
        // Being a member function, Fields() may point at private members directly. Keys are
        // separate texts, so renaming a member leaves its key unchanged, and HightestPot must keep
        // its spelling to match existing configuration.
        static const std::vector<ConfigField<C>> fields = {
            {"LowestPot", &C::_lowestPot, ValueRangeAttribute(1, 70)},
            {"HightestPot", &C::_hightestPot, ValueRangeAttribute(5, 70)},
            {"MaxFreezeLevel", &C::_maxFreezeLevel},
            {"MovesLimit", &C::_movesLimit, ValueRangeAttribute(10, 100)},
            {"FreezeIncCorrector", &C::_freezeIncCorrector, ValueRangeAttribute(-10, 10)},
            {"CanMagnetSpawn", &C::_canMagnetSpawn},
            {"RequiredFreezeCountMin", &C::_requiredFreezeCountMin},
            {"RequiredFreezeCountMax", &C::_requiredFreezeCountMax},
            {"FreezeIncStep", &C::_freezeIncStep},
        };
        return fields;
    }
}
