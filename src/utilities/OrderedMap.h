/*
 * Keeps the entries in one vector, in insertion order, and leaves finding a key's position to an
 * index that hashes only once the map holds 16 entries. Lookups ask the index for a position and
 * then read the vector. The two must agree, so whatever changes the vector's length also tells the
 * index: Append after adding, Remove by a rebuild, Clear by emptying both. Values may be changed
 * in place, since the index knows only keys and positions.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "utilities/Exceptions.h"
#include "utilities/OrderedIndex.h"

namespace Korvane::Utilities
{
    // A map that enumerates its entries in the order their keys were first added.
    template <typename TKey, typename TValue, typename THash = std::hash<TKey>>
    class OrderedMap
    {
    public:
        using value_type = std::pair<TKey, TValue>;
        using const_iterator = typename std::vector<value_type>::const_iterator;
        using iterator = typename std::vector<value_type>::iterator;

        OrderedMap() = default;
        // A key listed twice keeps its first position but takes its last value.
        OrderedMap(std::initializer_list<value_type> entries)
        {
            for (const auto& [key, value] : entries)
            {
                Set(key, value);
            }
        }

        // Adds the entry unless the key is present; true when it was added.
        bool TryAdd(const TKey& key, TValue value)
        {
            if (ContainsKey(key))
            {
                return false;
            }
            Append(key, std::move(value));
            return true;
        }

        // Replaces the value of a present key in place, else appends the entry.
        void Set(const TKey& key, TValue value)
        {
            if (TValue* existing = Find(key))
            {
                *existing = std::move(value);
                return;
            }
            Append(key, std::move(value));
        }

        // The value of the key, added with a default value when absent.
        TValue& operator[](const TKey& key)
        {
            if (TValue* existing = Find(key))
            {
                return *existing;
            }
            Append(key, TValue{});
            // Append put the new entry last, so back() is the value just added. The reference
            // holds only until an entry is added or removed.
            return _entries.back().second;
        }

        // Null when the key is absent. The pointer leads into the vector, so adding or removing an
        // entry can leave it dangling.
        TValue* Find(const TKey& key)
        {
            const auto position = _index.Find(key, _entries.size(), KeyAt());
            return position ? &_entries[*position].second : nullptr;
        }

        const TValue* Find(const TKey& key) const
        {
            const auto position = _index.Find(key, _entries.size(), KeyAt());
            return position ? &_entries[*position].second : nullptr;
        }

        const TValue& At(const TKey& key) const
        {
            if (const TValue* value = Find(key))
            {
                return *value;
            }
            throw KeyNotFoundException("The given key was not present in the dictionary.");
        }

        bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }

        bool Remove(const TKey& key)
        {
            const auto position = _index.Find(key, _entries.size(), KeyAt());
            if (!position)
            {
                return false;
            }
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(*position));
            // Erasing moves each later entry down by one, which makes their indexed positions
            // stale. Going from 16 entries to 15 leaves the index empty, and lookups scan the
            // vector again.
            _index.Rebuild(_entries.size(), KeyAt());
            return true;
        }

        void Clear()
        {
            _entries.clear();
            _index.Clear();
        }

        std::size_t Count() const { return _entries.size(); }
        std::size_t size() const { return _entries.size(); }
        bool Empty() const { return _entries.empty(); }

        const_iterator begin() const { return _entries.begin(); }
        const_iterator end() const { return _entries.end(); }

        // Order counts: {a, b} and {b, a} differ even when their values match.
        friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a._entries == b._entries; }

    private:
        // The key must be absent, as the callers check first; a second entry for it would be
        // enumerated but never found.
        void Append(const TKey& key, TValue value)
        {
            _entries.emplace_back(key, std::move(value));
            // This has to follow the insertion, because the index reads the new key back from
            // position size - 1.
            _index.Appended(_entries.size(), KeyAt());
        }

        auto KeyAt() const
        {
            // Captures this map, so it is made anew for each call and not stored; a stored one
            // would still read the old map after a copy.
            return [this](std::size_t i) -> const TKey& { return _entries[i].first; };
        }

        std::vector<value_type> _entries;
        Detail::OrderedIndex<TKey, THash> _index;
    };
}
