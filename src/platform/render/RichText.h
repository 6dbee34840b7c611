#pragma once

#include "platform/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    // One character to show, with the colour and the link (index into ParsedText::Links, -1
    // for none) that the tags around it give it.
    struct RichCharacter
    {
        char32_t Character = 0;
        Color32 Tint;
        int Link = -1;
    };

    struct ParsedText
    {
        std::vector<RichCharacter> Characters;
        // The id of each link, in the order the links open.
        std::vector<std::string> Links;
    };

    // Splits UTF-8 text into characters. With rich text on, "<color=#RRGGBB>" (also #RGB,
    // #RRGGBBAA, colour names, quoted values) and "</color>" colour the characters between
    // them, "<link=ID>" and "</link>" make them a link; tags nest. A tag that is not one of
    // these, or malformed, is shown as it is written. Bytes that are not UTF-8 show as U+FFFD.
    ParsedText ParseRichText(std::string_view text, Color32 baseColor, bool richText);

    std::u32string DecodeUtf8(std::string_view text);
}
