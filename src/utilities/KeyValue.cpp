/*
 * Keeps a record as two parallel vectors, where _keys[i] names _values[i], and finds keys by a
 * linear scan. Add, At and Contains all go through Find, so they share one exact, case-sensitive
 * comparison. Add grows both vectors together, which keeps the positions used by KeyAt and ValueAt
 * in step.
 */
#include "utilities/KeyValue.h"

namespace Korvane::Utilities
{
    // The special members are defined here because KeyValue is still incomplete where the record
    // class is declared, and copying or destroying a vector of it needs the full type.
    KeyValueRecord::KeyValueRecord() = default;
    KeyValueRecord::KeyValueRecord(const KeyValueRecord&) = default;
    KeyValueRecord::KeyValueRecord(KeyValueRecord&&) noexcept = default;
    KeyValueRecord& KeyValueRecord::operator=(const KeyValueRecord&) = default;
    KeyValueRecord& KeyValueRecord::operator=(KeyValueRecord&&) noexcept = default;
    KeyValueRecord::~KeyValueRecord() = default;

    void KeyValueRecord::Add(std::string key, KeyValue value)
    {
        // Searching first keeps keys unique: adding a, b and then a again leaves Count at 2, with
        // a still at position 0.
        if (KeyValue* existing = Find(key))
        {
            *existing = std::move(value);
            return;
        }
        _keys.push_back(std::move(key));
        _values.push_back(std::move(value));
    }

    // The pointer leads into _values, so a later Add that appends can leave it dangling.
    const KeyValue* KeyValueRecord::Find(std::string_view key) const
    {
        for (std::size_t i = 0; i < _keys.size(); ++i)
        {
            if (_keys[i] == key)
            {
                return &_values[i];
            }
        }
        return nullptr;
    }

    KeyValue* KeyValueRecord::Find(std::string_view key)
    {
        // Casting const away is sound because this overload runs only on a non-const record.
        return const_cast<KeyValue*>(std::as_const(*this).Find(key));
    }

    const KeyValue& KeyValueRecord::At(std::string_view key) const
    {
        if (const KeyValue* value = Find(key))
        {
            return *value;
        }
        throw KeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
    }

    bool KeyValueRecord::Contains(std::string_view key) const
    {
        return Find(key) != nullptr;
    }

    std::size_t KeyValueRecord::Count() const
    {
        return _keys.size();
    }

    const std::string& KeyValueRecord::KeyAt(std::size_t position) const
    {
        // The vector's own indexing is unchecked, so this test must come first; an empty record
        // rejects position 0.
        if (position >= _keys.size())
        {
            throw OutOfRangeException();
        }
        return _keys[position];
    }

    const KeyValue& KeyValueRecord::ValueAt(std::size_t position) const
    {
        if (position >= _values.size())
        {
            throw OutOfRangeException();
        }
        return _values[position];
    }

    // Order counts: the same pairs added in a different order compare unequal. Values must also
    // match in kind, so integer 1 differs from double 1.0.
    bool operator==(const KeyValueRecord& a, const KeyValueRecord& b)
    {
        return a._keys == b._keys && a._values == b._values;
    }

    // Int and UInt share one name because they differ only in the range stored; the names end up
    // in SerializationException messages.
    std::string_view KeyValue::KindName(Kind kind)
    {
        switch (kind)
        {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Int:
        case Kind::UInt:
            return "integer";
        case Kind::Double:
            return "floating";
        case Kind::String:
            return "text";
        case Kind::Array:
            return "array";
        case Kind::Record:
            return "record";
        }
        return "unknown";
    }
}
