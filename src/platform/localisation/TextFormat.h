#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform
{
    // Fills the numbered places of a translated text: "{0}" takes the first argument, "{1}"
    // the second; "{{" and "}}" stand for single braces. Translations are content, so a
    // place without an argument or a stray brace is kept as it stands instead of failing.
    std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> arguments);
}
