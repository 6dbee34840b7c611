#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane::Utilities::NumberExtensions
{
    // Compact score text: up to 10^9 as it is, then thousands "K", millions "M" and billions
    // "B" (truncated), capped at 999 999 999B; digits grouped in threes with the separator.
    std::string ToBigNumberString(std::uint64_t number, std::string_view separator);

    // The thin space U+2009 that every caller passes as separator.
    inline constexpr std::string_view ThinSpace = "\xE2\x80\x89";
}
