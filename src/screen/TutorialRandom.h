#pragma once

#include "utilities/Coordinate.h"
#include "utilities/Random.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Korvane::Orlath::Tutorial
{
    // Where the lessons draw their random picks and orders from: the game's seeded generator
    // here, a scripted one in tests.
    class TutorialRandom
    {
    public:
        explicit TutorialRandom(std::int32_t seed) : _random(seed) {}
        virtual ~TutorialRandom() = default;

        // A key in 0..2147483646.
        virtual std::int32_t Next() { return _random.Next(); }
        // An index in [0, count); count is above 0.
        virtual std::int32_t Next(std::int32_t count) { return _random.Next(count); }

        // Sorts items by a key drawn for each in turn; equal keys keep their order. keyed is
        // the caller's scratch list.
        void Order(std::vector<Utilities::Coordinate>& items,
                   std::vector<std::pair<std::int32_t, Utilities::Coordinate>>& keyed);

    private:
        Utilities::Random _random;
    };
}
