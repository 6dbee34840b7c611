#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Korvane::Utilities::NumberExtensions
{
    // Compact score text: up to 10^9 as it is, then thousands "K", millions "M" and billions
    // "B" (truncated), capped at 999 999 999B; digits grouped in threes with the separator.
    std::string ToBigNumberString(std::uint64_t number, std::string_view separator);

    // The thin space U+2009 that every caller passes as separator.
    inline constexpr std::string_view ThinSpace = "\xE2\x80\x89";

    // The integer T that a double holds exactly; nothing for a fraction, an infinity, NaN, or a
    // whole number that T cannot hold.
    template <std::integral T>
    requires(!std::same_as<T, bool>) std::optional<T> ToExactInteger(double value)
    {
        if (!std::isfinite(value) || std::trunc(value) != value || value < -9223372036854775808.0 ||
            value >= 18446744073709551616.0)
            return std::nullopt;
        if (value < 0)
        {
            const auto i = static_cast<std::int64_t>(value);
            return std::in_range<T>(i) ? std::optional<T>(static_cast<T>(i)) : std::nullopt;
        }
        const auto u = static_cast<std::uint64_t>(value);
        return std::in_range<T>(u) ? std::optional<T>(static_cast<T>(u)) : std::nullopt;
    }
}
