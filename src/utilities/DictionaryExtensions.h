#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "utilities/KeyValue.h"

namespace Korvane::Utilities::DictionaryExtensions
{
    namespace Detail
    {
        // The general conversion of a loosely typed value; false when it does not convert.
        bool Convert(const KeyValue& stored, std::int64_t& out);
        bool Convert(const KeyValue& stored, std::uint64_t& out);
        bool Convert(const KeyValue& stored, double& out);
        bool Convert(const KeyValue& stored, bool& out);
        bool Convert(const KeyValue& stored, std::string& out);
    }

    // Sets value to the zero value of T, then to the stored value converted to T: numbers
    // convert between integer and floating types (floating to integer rounds half to even),
    // numeric text converts to numbers, numbers and bools to text. False when the key is
    // absent or the conversion fails; never throws.
    template <typename T>
    bool TryGetValue(const KeyValueRecord& map, std::string_view key, T& value)
    {
        value = T{};
        const KeyValue* stored = map.Find(key);
        if (stored == nullptr)
        {
            return false;
        }
        if constexpr (std::same_as<T, bool> || std::same_as<T, std::string>)
        {
            return Detail::Convert(*stored, value);
        }
        else if constexpr (std::floating_point<T>)
        {
            double converted = 0;
            if (!Detail::Convert(*stored, converted))
            {
                return false;
            }
            value = static_cast<T>(converted);
            return true;
        }
        else if constexpr (std::signed_integral<T>)
        {
            std::int64_t converted = 0;
            if (!Detail::Convert(*stored, converted) || !std::in_range<T>(converted))
            {
                return false;
            }
            value = static_cast<T>(converted);
            return true;
        }
        else if constexpr (std::unsigned_integral<T>)
        {
            std::uint64_t converted = 0;
            if (!Detail::Convert(*stored, converted) || !std::in_range<T>(converted))
            {
                return false;
            }
            value = static_cast<T>(converted);
            return true;
        }
        else
        {
            static_assert(sizeof(T) == 0, "TryGetValue: unsupported type");
        }
    }
}
