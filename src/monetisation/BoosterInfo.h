/*
 * Pairs a booster type with a count as a small value: both are set at construction, have no
 * setters, and together decide equality.
 */
#pragma once

#include "services/BoosterType.h"

#include <cstdint>

namespace Korvane::Orlath::Quorvex
{
    // One bonus of a product.
    class BoosterInfo
    {
    public:
        BoosterInfo(Profile::BoosterType booster, std::int32_t count) : _booster(booster), _count(count) {}

        Profile::BoosterType Booster() const { return _booster; }
        std::int32_t Count() const { return _count; }

        bool operator==(const BoosterInfo&) const = default;

    private:
        Profile::BoosterType _booster;
        std::int32_t _count;
    };
}
