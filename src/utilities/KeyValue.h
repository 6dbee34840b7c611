#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "utilities/Exceptions.h"
#include "utilities/NumberExtensions.h"

namespace Korvane::Utilities
{
    class KeyValue;

    // An object of named values that keeps its keys in the order they were added. Grids,
    // cells and states are written into records; the profile turns them into JSON text.
    class KeyValueRecord
    {
    public:
        KeyValueRecord();
        KeyValueRecord(const KeyValueRecord&);
        KeyValueRecord(KeyValueRecord&&) noexcept;
        KeyValueRecord& operator=(const KeyValueRecord&);
        KeyValueRecord& operator=(KeyValueRecord&&) noexcept;
        ~KeyValueRecord();

        // Appends the key; a key already present gets the new value in its old place.
        void Add(std::string key, KeyValue value);
        // The value of the key, or null when the record lacks it.
        const KeyValue* Find(std::string_view key) const;
        KeyValue* Find(std::string_view key);
        // The value of the key; KeyNotFoundException when the record lacks it.
        const KeyValue& At(std::string_view key) const;
        bool Contains(std::string_view key) const;

        std::size_t Count() const;
        const std::string& KeyAt(std::size_t position) const;
        const KeyValue& ValueAt(std::size_t position) const;

        friend bool operator==(const KeyValueRecord& a, const KeyValueRecord& b);

    private:
        std::vector<std::string> _keys;
        std::vector<KeyValue> _values;
    };

    // One value of a record: null, bool, integer (exact, signed or unsigned 64-bit), double,
    // text, array or nested record. Integers that fit a signed 64-bit value are kept as Int;
    // UInt holds only the values above that.
    class KeyValue
    {
    public:
        enum class Kind : std::uint8_t
        {
            Null,
            Bool,
            Int,
            UInt,
            Double,
            String,
            Array,
            Record,
        };

        using ArrayType = std::vector<KeyValue>;

        KeyValue() = default;
        KeyValue(std::nullptr_t) {}
        KeyValue(bool value) : _value(value) {}
        template <std::integral T>
        requires(!std::same_as<T, bool>) KeyValue(T value)
        {
            if constexpr (std::is_signed_v<T>)
            {
                _value = static_cast<std::int64_t>(value);
            }
            else if (static_cast<std::uint64_t>(value) <=
                     static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            {
                _value = static_cast<std::int64_t>(value);
            }
            else
            {
                _value = static_cast<std::uint64_t>(value);
            }
        }
        KeyValue(double value) : _value(value) {}
        KeyValue(std::string value) : _value(std::move(value)) {}
        KeyValue(std::string_view value) : _value(std::string(value)) {}
        KeyValue(const char* value) : _value(std::string(value)) {}
        KeyValue(ArrayType value) : _value(std::move(value)) {}
        KeyValue(KeyValueRecord value) : _value(std::move(value)) {}

        Kind GetKind() const { return static_cast<Kind>(_value.index()); }
        bool IsNull() const { return GetKind() == Kind::Null; }
        bool IsInteger() const { return GetKind() == Kind::Int || GetKind() == Kind::UInt; }
        bool IsNumber() const { return IsInteger() || GetKind() == Kind::Double; }

        // Reads the value as T: an integer type only from an integer (or an integral double)
        // that it holds exactly, a floating type from any number, bool from a bool, text
        // from text. Anything else is a SerializationException.
        template <typename T>
        T As() const
        {
            if (auto value = TryAs<T>())
            {
                return *value;
            }
            throw SerializationException("Can't read a " + std::string(KindName(GetKind())) + " value as " +
                                         std::string(TypeName<T>()));
        }

        template <typename T>
        std::optional<T> TryAs() const
        {
            if constexpr (std::same_as<T, bool>)
            {
                if (const bool* b = std::get_if<bool>(&_value))
                {
                    return *b;
                }
                return std::nullopt;
            }
            else if constexpr (std::is_enum_v<T>)
            {
                if (auto raw = TryAs<std::underlying_type_t<T>>())
                {
                    return static_cast<T>(*raw);
                }
                return std::nullopt;
            }
            else if constexpr (std::integral<T>)
            {
                return CheckedInteger<T>();
            }
            else if constexpr (std::floating_point<T>)
            {
                switch (GetKind())
                {
                case Kind::Int:
                    return static_cast<T>(std::get<std::int64_t>(_value));
                case Kind::UInt:
                    return static_cast<T>(std::get<std::uint64_t>(_value));
                case Kind::Double:
                    return static_cast<T>(std::get<double>(_value));
                default:
                    return std::nullopt;
                }
            }
            else if constexpr (std::same_as<T, std::string>)
            {
                if (const std::string* s = std::get_if<std::string>(&_value))
                {
                    return *s;
                }
                return std::nullopt;
            }
            else
            {
                static_assert(sizeof(T) == 0, "KeyValue::TryAs: unsupported type");
            }
        }

        // The held text, array or record; a SerializationException when the value is of another kind.
        const std::string& AsString() const { return Get<std::string>("text"); }
        const ArrayType& AsArray() const { return Get<ArrayType>("array"); }
        ArrayType& AsArray() { return const_cast<ArrayType&>(std::as_const(*this).AsArray()); }
        const KeyValueRecord& AsRecord() const { return Get<KeyValueRecord>("record"); }
        KeyValueRecord& AsRecord() { return const_cast<KeyValueRecord&>(std::as_const(*this).AsRecord()); }

        static std::string_view KindName(Kind kind);

        friend bool operator==(const KeyValue& a, const KeyValue& b) { return a._value == b._value; }

    private:
        template <typename T>
        const T& Get(std::string_view what) const
        {
            if (const T* held = std::get_if<T>(&_value))
            {
                return *held;
            }
            throw SerializationException("Can't read a " + std::string(KindName(GetKind())) + " value as " +
                                         std::string(what));
        }

        template <std::integral T>
        std::optional<T> CheckedInteger() const
        {
            switch (GetKind())
            {
            case Kind::Int:
            {
                const std::int64_t v = std::get<std::int64_t>(_value);
                if (std::in_range<T>(v))
                {
                    return static_cast<T>(v);
                }
                return std::nullopt;
            }
            case Kind::UInt:
            {
                const std::uint64_t v = std::get<std::uint64_t>(_value);
                if (std::in_range<T>(v))
                {
                    return static_cast<T>(v);
                }
                return std::nullopt;
            }
            case Kind::Double:
                return NumberExtensions::ToExactInteger<T>(std::get<double>(_value));
            default:
                return std::nullopt;
            }
        }

        template <typename T>
        static constexpr std::string_view TypeName()
        {
            if constexpr (std::same_as<T, bool>)
                return "bool";
            else if constexpr (std::is_enum_v<T>)
                return "enumeration";
            else if constexpr (std::signed_integral<T>)
                return "signed integer of this width";
            else if constexpr (std::unsigned_integral<T>)
                return "unsigned integer of this width";
            else if constexpr (std::floating_point<T>)
                return "number";
            else
                return "text";
        }

        std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, ArrayType, KeyValueRecord>
            _value;
    };

    // How a value type is written into and read from a KeyValue. Numbers, bools, enumerations
    // and text work as they are; other types specialise it. Read throws SerializationException.
    template <typename T>
    struct KeyValueTraits
    {
        static KeyValue Write(const T& value)
        {
            if constexpr (std::is_enum_v<T>)
            {
                return KeyValue(static_cast<std::underlying_type_t<T>>(value));
            }
            else
            {
                return KeyValue(value);
            }
        }

        static T Read(const KeyValue& value) { return value.As<T>(); }
    };
}
