/*
 * Gathers helpers for random picks, bulk actions on sequences and small maps held as vectors of
 * pairs. The generator is taken by reference, so each draw advances the caller's state, and the
 * number and order of draws affect what later calls produce. The random picks size their input
 * through Detail::CountOf, and GetRandomOrDefault builds on GetRandomIndex. The pair functions
 * scan from the front and need only equality on keys, so their cost grows with the list.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>
#include <utility>
#include <vector>

#include "utilities/Exceptions.h"

namespace Korvane::Utilities::ListExtensions
{
    // Fisher-Yates from the end: draws random.Next(n) for n = count .. 2, count - 1 draws in all.
    template <typename TList, typename TRandom>
    void Shuffle(TList& list, TRandom& random)
    {
        using std::swap;
        // n is the length of the front part still to be shuffled; everything from n on is final.
        // Lists of zero or one element draw nothing.
        auto n = static_cast<std::int64_t>(std::size(list));
        while (n > 1)
        {
            // Drawn before n shrinks, so k may be the last open position and an element can stay
            // where it is. With [A,B,C,D] and a draw of 1, positions 1 and 3 swap to give
            // [A,D,C,B], and B is settled.
            const auto k = static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(n)));
            --n;
            swap(list[k], list[static_cast<std::size_t>(n)]);
        }
    }

    namespace Detail
    {
        // Refuses a count above 2147483647 rather than narrowing it to a wrong bound for the
        // generator. A range that does not know its size is walked to count it.
        template <typename TSequence>
        std::int32_t CountOf(const TSequence& sequence)
        {
            const auto count = static_cast<std::size_t>(std::ranges::distance(sequence));
            if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            {
                throw ArgumentOutOfRangeException("count", static_cast<std::int64_t>(count));
            }
            return static_cast<std::int32_t>(count);
        }
    }

    // The element at random.Next(0, count); an empty list is an OutOfRangeException.
    template <std::ranges::random_access_range TList, typename TRandom>
    const auto& GetRandom(const TList& list, TRandom& random)
    {
        if (std::ranges::empty(list))
        {
            throw OutOfRangeException();
        }
        // The generator must treat the upper bound as exclusive: for three elements only 0 to 2
        // are valid. With a container, the returned reference is valid only as long as the element
        // stays in place.
        return std::ranges::begin(list)[random.Next(0, Detail::CountOf(list))];
    }

    // -1 for an empty sequence (nothing drawn), else random.Next(0, count).
    template <std::ranges::forward_range TSequence, typename TRandom>
    std::int32_t GetRandomIndex(const TSequence& sequence, TRandom& random)
    {
        const std::int32_t count = Detail::CountOf(sequence);
        if (count == 0)
        {
            return -1;
        }
        return random.Next(0, count);
    }

    // The element at GetRandomIndex, or the value type's zero value for an empty sequence.
    template <std::ranges::forward_range TSequence, typename TRandom>
    std::ranges::range_value_t<TSequence> GetRandomOrDefault(const TSequence& sequence, TRandom& random)
    {
        const std::int32_t index = GetRandomIndex(sequence, random);
        if (index < 0)
        {
            // An element that equals the zero value looks the same as this result; use
            // GetRandomIndex where the difference matters.
            return {};
        }
        // Stepping with next lets forward-only ranges such as linked lists work, at the cost of a
        // walk up to the index.
        return *std::ranges::next(std::ranges::begin(sequence), index);
    }

    // Relies on insert(item); a std::set or std::unordered_set leaves values it already has
    // unchanged.
    template <typename TSet, typename TSequence>
    void AddRange(TSet& set, const TSequence& items)
    {
        for (const auto& item : items)
        {
            set.insert(item);
        }
    }

    // The action is taken by value, so state it keeps inside itself is lost to the caller; capture
    // by reference to collect results.
    template <typename TSequence, typename TAction>
    void ForEach(const TSequence& sequence, TAction action)
    {
        for (const auto& item : sequence)
        {
            action(item);
        }
    }

    // Key-value lists: ordered (key, value) pairs; each operation acts on the first pair
    // with an equal key.
    template <typename TKey, typename TValue>
    bool ContainsKey(const std::vector<std::pair<TKey, TValue>>& pairs, const TKey& key)
    {
        for (const auto& pair : pairs)
        {
            if (pair.first == key)
            {
                return true;
            }
        }
        return false;
    }

    // Returns a copy, and a default value for a missing key, so ContainsKey is needed to tell a
    // missing key from a stored default.
    template <typename TKey, typename TValue>
    TValue Get(const std::vector<std::pair<TKey, TValue>>& pairs, const TKey& key)
    {
        for (const auto& pair : pairs)
        {
            if (pair.first == key)
            {
                return pair.second;
            }
        }
        return TValue{};
    }

    // Setting b in [(a,1),(b,2)] to 5 gives [(a,1),(b,5)]; a new key goes to the end, so existing
    // order is kept.
    template <typename TKey, typename TValue>
    void Set(std::vector<std::pair<TKey, TValue>>& pairs, const TKey& key, TValue value)
    {
        for (auto& pair : pairs)
        {
            if (pair.first == key)
            {
                pair = {key, std::move(value)};
                return;
            }
        }
        pairs.emplace_back(key, std::move(value));
    }

    template <typename TKey, typename TValue>
    bool Remove(std::vector<std::pair<TKey, TValue>>& pairs, const TKey& key)
    {
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
        {
            if (it->first == key)
            {
                pairs.erase(it);
                // Leaving at once matters because erase invalidates the iterator. Only the first
                // match goes: removing a from [(a,1),(a,2)] leaves (a,2), which Get then finds.
                return true;
            }
        }
        return false;
    }
}
