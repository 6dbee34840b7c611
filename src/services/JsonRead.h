#pragma once

#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"
#include "utilities/NumberExtensions.h"
#include "utilities/StringExtensions.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Checked conversions of JSON values read from outside: a number that does not fit its field
// is refused, never wrapped or truncated.
namespace Korvane::Utilities::JsonRead
{
    using Json = nlohmann::json;
    using OrderedJson = nlohmann::ordered_json;

    // Parses text without throwing; nothing for malformed text.
    std::optional<Json> Parse(std::string_view text);
    std::optional<OrderedJson> ParseOrdered(std::string_view text);

    // "number", "string", "object", ... for messages.
    template <class J>
    std::string KindName(const J& value)
    {
        return value.type_name();
    }

    // An integer that T holds exactly: a JSON integer, or a number with an integral value.
    template <std::integral T, class J>
    requires(!std::same_as<T, bool>) std::optional<T> ToInteger(const J& value)
    {
        if (value.is_number_unsigned())
        {
            const auto v = value.template get<std::uint64_t>();
            return std::in_range<T>(v) ? std::optional<T>(static_cast<T>(v)) : std::nullopt;
        }
        if (value.is_number_integer())
        {
            const auto v = value.template get<std::int64_t>();
            return std::in_range<T>(v) ? std::optional<T>(static_cast<T>(v)) : std::nullopt;
        }
        if (value.is_number_float())
            return NumberExtensions::ToExactInteger<T>(value.template get<double>());
        return std::nullopt;
    }

    // A finite number that a float holds (rounded to the nearest float).
    template <class J>
    std::optional<float> ToFloat(const J& value)
    {
        if (!value.is_number())
            return std::nullopt;
        const double v = value.template get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return std::nullopt;
        return static_cast<float>(v);
    }

    // A member name (exact, else ignoring case), or a number that the underlying type holds.
    template <class E>
    std::optional<E> ParseEnumName(std::string_view name)
    {
        if (auto exact = EnumExtensions::Parse<E>(name))
            return exact;
        for (const auto& member : EnumTraits<E>::Members)
            if (StringExtensions::EqualsIgnoreCase(member.Name, name))
                return member.Value;
        return std::nullopt;
    }

    template <class E, class J>
    requires std::is_enum_v<E> std::optional<E> ToEnum(const J& value)
    {
        if (value.is_string())
            return ParseEnumName<E>(value.template get_ref<const std::string&>());
        if (auto number = ToInteger<std::underlying_type_t<E>>(value))
            return static_cast<E>(*number);
        return std::nullopt;
    }

    // Throws SerializationException "'where': message".
    [[noreturn]] void Fail(std::string_view where, std::string_view message);
}
