/*
 * Offers label spacing and caseless comparison using its own ASCII character tests, so the results
 * don't depend on the locale.
 */
#include "utilities/StringExtensions.h"

#include <algorithm>

namespace Korvane::Utilities::StringExtensions
{
    namespace
    {
        bool IsSpace(char c)
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        }

        bool IsUpper(char c)
        {
            return c >= 'A' && c <= 'Z';
        }

        char ToLower(char c)
        {
            return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }

    std::string AddSpacesToSentence(std::string_view text)
    {
        // Also true for empty text, so text[0] exists below.
        if (std::all_of(text.begin(), text.end(), IsSpace))
        {
            return {};
        }
        std::string label;
        label.reserve(text.size() * 2);
        label += text[0];
        for (std::size_t i = 1; i < text.size(); ++i)
        {
            // Every capital is split off, even within a run: "TopHUD" becomes "Top H U D".
            if (IsUpper(text[i]) && text[i - 1] != ' ')
            {
                label += ' ';
            }
            label += text[i];
        }
        return label;
    }

    bool EqualsIgnoreCase(std::string_view a, std::string_view b)
    {
        // With both ends given, texts of different lengths compare unequal instead of reading past
        // the shorter one.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char x, char y) { return ToLower(x) == ToLower(y); });
    }
}
