/*
 * Copies a pattern in one pass from left to right, replacing numbered places; inserted arguments
 * are not scanned again.
 */
#include "platform/localisation/TextFormat.h"

#include <vector>

namespace Platform
{
    std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> arguments)
    {
        const std::vector<std::string_view> args(arguments);
        std::string result;
        result.reserve(pattern.size());
        std::size_t i = 0;
        while (i < pattern.size())
        {
            char c = pattern[i];
            // Doubled braces come first, so "{{0}}" gives "{0}" and not the argument in braces.
            if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c)
            {
                result += c;
                i += 2;
                continue;
            }
            if (c == '{')
            {
                std::size_t close = pattern.find('}', i + 1);
                std::size_t index = 0;
                // Needs one to nine digits between the braces, so index cannot overflow: "{0}" has
                // close - i = 2, and the limit of 10 allows nine digits.
                bool number = close != std::string_view::npos && close > i + 1 && close - i <= 10;
                for (std::size_t k = i + 1; number && k < close; ++k)
                {
                    if (pattern[k] < '0' || pattern[k] > '9')
                        number = false;
                    else
                        index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
                }
                if (number && index < args.size())
                {
                    result += args[index];
                    i = close + 1;
                    continue;
                }
            }
            // A rejected place loses nothing: its brace is copied here and the rest follows as
            // plain text.
            result += c;
            ++i;
        }
        return result;
    }
}
