#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

#include "utilities/Exceptions.h"
#include "utilities/OrderedIndex.h"

namespace Korvane::Utilities
{
    // A set that enumerates its members in the order they were first added.
    template <typename T, typename THash = std::hash<T>>
    class OrderedSet
    {
    public:
        using value_type = T;
        using const_iterator = typename std::vector<T>::const_iterator;

        OrderedSet() = default;
        OrderedSet(std::initializer_list<T> items)
        {
            for (const T& item : items)
            {
                Add(item);
            }
        }

        // True when the item was not yet a member.
        bool Add(const T& item)
        {
            if (Contains(item))
            {
                return false;
            }
            _items.push_back(item);
            _index.Appended(_items.size(), KeyAt());
            return true;
        }

        template <typename TSequence>
        void AddRange(const TSequence& items)
        {
            for (const auto& item : items)
            {
                Add(item);
            }
        }

        bool Contains(const T& item) const { return _index.Find(item, _items.size(), KeyAt()).has_value(); }

        // Removes the member and keeps the order of the others; true when it was a member.
        bool Remove(const T& item)
        {
            const auto position = _index.Find(item, _items.size(), KeyAt());
            if (!position)
            {
                return false;
            }
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(*position));
            _index.Rebuild(_items.size(), KeyAt());
            return true;
        }

        void Clear()
        {
            _items.clear();
            _index.Clear();
        }

        // Room for that many members without growing.
        void Reserve(std::size_t count) { _items.reserve(count); }

        std::size_t Count() const { return _items.size(); }
        std::size_t size() const { return _items.size(); }
        bool Empty() const { return _items.empty(); }

        // The member at a position of the insertion order.
        const T& operator[](std::size_t position) const
        {
            if (position >= _items.size())
            {
                throw OutOfRangeException();
            }
            return _items[position];
        }

        const std::vector<T>& Items() const { return _items; }
        const_iterator begin() const { return _items.begin(); }
        const_iterator end() const { return _items.end(); }

        // Equal members in equal order.
        friend bool operator==(const OrderedSet& a, const OrderedSet& b) { return a._items == b._items; }

    private:
        auto KeyAt() const
        {
            return [this](std::size_t i) -> const T& { return _items[i]; };
        }

        std::vector<T> _items;
        Detail::OrderedIndex<T, THash> _index;
    };
}
