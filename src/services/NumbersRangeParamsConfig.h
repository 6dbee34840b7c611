/*
 * Stores the parameters of one number range and offers them to the puzzle rules through the
 * INumbersRangeParams interface. Values start from the defaults below and can be changed by the
 * setters or through the table from Fields(), which writes to the members themselves. The rules
 * need only the read-only interface and so do not depend on how the values were configured.
 */
#pragma once

#include "rules/INumbersRangeParams.h"
#include "services/ConfigField.h"

#include <cstdint>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // One number range of a level, as configured.
    class NumbersRangeParamsConfig final : public Korvane::Puzzles::Numbers::INumbersRangeParams
    {
    public:
        std::int32_t LowestPot() const override { return _lowestPot; }
        std::int32_t HightestPot() const override { return _hightestPot; }
        std::int16_t MaxFreezeLevel() const override { return _maxFreezeLevel; }
        std::int16_t MovesLimit() const override { return _movesLimit; }
        std::int16_t FreezeIncCorrector() const override { return _freezeIncCorrector; }
        bool CanMagnetSpawn() const override { return _canMagnetSpawn; }
        std::int16_t RequiredFreezeCountMin() const override { return _requiredFreezeCountMin; }
        std::int16_t RequiredFreezeCountMax() const override { return _requiredFreezeCountMax; }
        std::int16_t FreezeIncStep() const override { return _freezeIncStep; }

        // The setters store what they are given: the ranges listed in Fields() are not applied
        // here, so a caller must keep to them itself, for example 1 to 70 for LowestPot.
        void SetLowestPot(std::int32_t value) { _lowestPot = value; }
        void SetHightestPot(std::int32_t value) { _hightestPot = value; }
        void SetMaxFreezeLevel(std::int16_t value) { _maxFreezeLevel = value; }
        void SetMovesLimit(std::int16_t value) { _movesLimit = value; }
        void SetFreezeIncCorrector(std::int16_t value) { _freezeIncCorrector = value; }
        void SetCanMagnetSpawn(bool value) { _canMagnetSpawn = value; }
        void SetRequiredFreezeCountMin(std::int16_t value) { _requiredFreezeCountMin = value; }
        void SetRequiredFreezeCountMax(std::int16_t value) { _requiredFreezeCountMax = value; }
        void SetFreezeIncStep(std::int16_t value) { _freezeIncStep = value; }

        static const std::vector<ConfigField<NumbersRangeParamsConfig>>& Fields();

    private:
        // These defaults lie within the ranges in Fields(), where one is given: 5 is the lowest
        // value allowed for HightestPot, and 20 moves fall between 10 and 100.
        std::int32_t _lowestPot = 1;
        std::int32_t _hightestPot = 5;
        std::int16_t _maxFreezeLevel = 2;
        std::int16_t _movesLimit = 20;
        std::int16_t _freezeIncCorrector = 0;
        bool _canMagnetSpawn = true;
        std::int16_t _requiredFreezeCountMin = 1;
        std::int16_t _requiredFreezeCountMax = 2;
        std::int16_t _freezeIncStep = 5;
    };
}
