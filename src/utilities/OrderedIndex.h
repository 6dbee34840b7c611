#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace Korvane::Utilities::Detail
{
    // Finds the position of a key among a container's items. Small containers are searched
    // linearly; from LinearLimit items on, a hash index is kept.
    template <typename TKey, typename THash>
    class OrderedIndex
    {
    public:
        static constexpr std::size_t LinearLimit = 16;

        template <typename TKeyAt>
        std::optional<std::size_t> Find(const TKey& key, std::size_t count, TKeyAt keyAt) const
        {
            if (count < LinearLimit)
            {
                for (std::size_t i = 0; i < count; ++i)
                {
                    if (keyAt(i) == key)
                    {
                        return i;
                    }
                }
                return std::nullopt;
            }
            const auto found = _positions.find(key);
            if (found == _positions.end())
            {
                return std::nullopt;
            }
            return found->second;
        }

        // Call after an item was appended at position count - 1.
        template <typename TKeyAt>
        void Appended(std::size_t count, TKeyAt keyAt)
        {
            if (count == LinearLimit)
            {
                Rebuild(count, keyAt);
            }
            else if (count > LinearLimit)
            {
                _positions.emplace(keyAt(count - 1), count - 1);
            }
        }

        // Call after items were removed; count is the new number of items.
        template <typename TKeyAt>
        void Rebuild(std::size_t count, TKeyAt keyAt)
        {
            _positions.clear();
            if (count < LinearLimit)
            {
                return;
            }
            _positions.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
            {
                _positions.emplace(keyAt(i), i);
            }
        }

        void Clear() { _positions.clear(); }

    private:
        std::unordered_map<TKey, std::size_t, THash> _positions;
    };
}
