#pragma once

#include <cstdint>

namespace Korvane::Puzzles::Numbers
{
    // The parameters that apply while the highest level made lies in one range. Read live:
    // the level configuration may change between two reads.
    class INumbersRangeParams
    {
    public:
        virtual ~INumbersRangeParams() = default;

        virtual std::int32_t LowestPot() const = 0;
        virtual std::int32_t HightestPot() const = 0;
        virtual std::int16_t MaxFreezeLevel() const = 0;
        virtual std::int16_t MovesLimit() const = 0;
        virtual std::int16_t FreezeIncCorrector() const = 0;
        virtual bool CanMagnetSpawn() const = 0;
        virtual std::int16_t RequiredFreezeCountMin() const = 0;
        virtual std::int16_t RequiredFreezeCountMax() const = 0;
        virtual std::int16_t FreezeIncStep() const = 0;
    };
}
