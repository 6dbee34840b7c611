#pragma once

#include <string>
#include <string_view>

namespace Korvane::Utilities::StringExtensions
{
    // A label from an identifier: a space before every capital (after the first character)
    // that does not already follow a space. Blank text gives the empty text.
    std::string AddSpacesToSentence(std::string_view text);

    // Equal texts when ASCII letters are compared without their case.
    bool EqualsIgnoreCase(std::string_view a, std::string_view b);
}
