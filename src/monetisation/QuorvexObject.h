#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Quorvex
{
    // A string-keyed dictionary that keeps its keys in the order they were first added.
    // Setting a key that is present replaces its value in place.
    template <typename V>
    class BasicDictionary
    {
    public:
        using Entry = std::pair<std::string, V>;

        BasicDictionary() = default;
        BasicDictionary(std::initializer_list<Entry> entries)
        {
            for (const auto& entry : entries)
                Set(entry.first, entry.second);
        }

        std::size_t Count() const { return _entries.size(); }
        bool Empty() const { return _entries.empty(); }

        const V* Find(std::string_view key) const
        {
            const auto at = _index.find(key);
            return at == _index.end() ? nullptr : &_entries[at->second].second;
        }

        bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }

        void Set(std::string key, V value)
        {
            if (const auto at = _index.find(key); at != _index.end())
            {
                _entries[at->second].second = std::move(value);
                return;
            }
            _index.emplace(key, _entries.size());
            _entries.emplace_back(std::move(key), std::move(value));
        }

        auto begin() const { return _entries.begin(); }
        auto end() const { return _entries.end(); }

        // Equal when both hold the same keys with equal values, whatever their order.
        bool operator==(const BasicDictionary& other) const
        {
            if (Count() != other.Count())
                return false;
            for (const auto& entry : _entries)
            {
                const V* value = other.Find(entry.first);
                if (!value || !(*value == entry.second))
                    return false;
            }
            return true;
        }

    private:
        struct KeyHash
        {
            using is_transparent = void;
            std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
        };

        std::vector<Entry> _entries;
        // Each key's place in _entries, so that reading an object stays linear in its size.
        std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> _index;
    };

    class Object;
    using List = std::vector<Object>;
    using Dictionary = BasicDictionary<Object>;
    using StringDictionary = BasicDictionary<std::string>;

    // One value of a JSON payload: null, a boolean, a 64-bit integer, a double, a string,
    // a list or a dictionary.
    class Object
    {
    public:
        enum class Kind : std::uint8_t
        {
            Null,
            Bool,
            Integer,
            Double,
            String,
            List,
            Dictionary,
        };

        Object() = default;
        Object(std::nullptr_t) {}
        Object(bool value) : _value(value) {}
        Object(int value) : _value(std::int64_t{value}) {}
        Object(std::int64_t value) : _value(value) {}
        Object(double value) : _value(value) {}
        Object(const char* value) : _value(std::string(value)) {}
        Object(std::string value) : _value(std::move(value)) {}
        Object(List value) : _value(std::move(value)) {}
        Object(Dictionary value) : _value(std::move(value)) {}

        Kind GetKind() const { return static_cast<Kind>(_value.index()); }
        bool IsNull() const { return GetKind() == Kind::Null; }

        // Each gives the value when it is of that kind, else nothing.
        const bool* AsBool() const { return std::get_if<bool>(&_value); }
        const std::int64_t* AsInteger() const { return std::get_if<std::int64_t>(&_value); }
        const double* AsDouble() const { return std::get_if<double>(&_value); }
        const std::string* AsString() const { return std::get_if<std::string>(&_value); }
        const List* AsList() const { return std::get_if<List>(&_value); }
        const Dictionary* AsDictionary() const { return std::get_if<Dictionary>(&_value); }

        // An integer and a double are different values even when they are numerically equal.
        bool operator==(const Object& other) const { return _value == other._value; }

    private:
        std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Dictionary> _value;
    };
}
