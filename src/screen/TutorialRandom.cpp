/*
 * Shuffles a list by drawing a random key for each item and sorting by those keys.
 */
#include "screen/TutorialRandom.h"

#include <algorithm>

namespace Korvane::Orlath::Tutorial
{
    void TutorialRandom::Order(std::vector<Utilities::Coordinate>& items,
                               std::vector<std::pair<std::int32_t, Utilities::Coordinate>>& keyed)
    {
        keyed.clear();
        for (const Utilities::Coordinate item : items)
            keyed.emplace_back(Next(), item);
        // Keys 5, 2, 9 for a, b, c give b, a, c. Only the keys are compared, so coordinates need
        // no ordering.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            items[i] = keyed[i].second;
    }
}
