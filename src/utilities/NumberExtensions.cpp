/*
 * Turns a score into short display text in two steps: it first picks a divisor and suffix by size,
 * then groups the remaining digits in threes.
 */
#include "utilities/NumberExtensions.h"

namespace Korvane::Utilities::NumberExtensions
{
    std::string ToBigNumberString(std::uint64_t number, std::string_view separator)
    {
        constexpr std::uint64_t E9 = 1'000'000'000ull;
        constexpr std::uint64_t E12 = 1'000'000'000'000ull;
        constexpr std::uint64_t E15 = 1'000'000'000'000'000ull;
        constexpr std::uint64_t E18 = 1'000'000'000'000'000'000ull;

        std::uint64_t shown = number;
        std::string_view suffix;
        // Dividing 10^18 by 10^9 would give ten digits, so the largest values stop at nine.
        if (number >= E18)
        {
            shown = 999'999'999ull;
            suffix = "B";
        }
        else if (number > E15)
        {
            shown = number / E9;
            suffix = "B";
        }
        else if (number > E12)
        {
            shown = number / 1'000'000ull;
            suffix = "M";
        }
        else if (number > E9)
        {
            // 1'234'567'890 becomes 1234567 and "K"; exactly 10^9 fails the test above and keeps
            // all its digits.
            shown = number / 1'000ull;
            suffix = "K";
        }

        const std::string digits = std::to_string(shown);
        std::string text;
        for (std::size_t i = 0; i < digits.size(); ++i)
        {
            text += digits[i];
            // For "1234567" this is 6 after the 1 and 3 after the 4, so separators go there and
            // none ends the number.
            const std::size_t following = digits.size() - i - 1;
            if (following > 0 && following % 3 == 0)
            {
                text += separator;
            }
        }
        text += suffix;
        return text;
    }
}
