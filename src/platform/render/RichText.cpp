/*
 * Turns tagged UTF-8 text into a flat list of characters, each carrying its colour and link. The
 * parser cuts the raw bytes at angle brackets, which as ASCII never occur inside a multi-byte
 * character, and decodes each stretch between tags separately. Two stacks hold the open colours
 * and links, and their tops style whatever is appended next.
 */
#include "platform/render/RichText.h"

#include <algorithm>
#include <cctype>

namespace Platform
{
    namespace
    {
        std::string Lower(std::string_view s)
        {
            std::string out(s);
            // The lambda takes unsigned char because std::tolower is undefined for negative
            // values, which bytes above 127 can be as plain char.
            std::transform(out.begin(), out.end(), out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return out;
        }

        std::string_view Unquote(std::string_view value)
        {
            // The length test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            {
                return value.substr(1, value.size() - 2);
            }
            return value;
        }

        void Append(ParsedText& out, std::string_view raw, Color32 color, int link)
        {
            for (char32_t c : DecodeUtf8(raw))
            {
                out.Characters.push_back({c, color, link});
            }
        }
    }

    // The lead byte tells how many continuation bytes follow, and each of those adds six bits.
    // After a bad sequence only one byte is skipped, so a valid character right behind it is still
    // found.
    std::u32string DecodeUtf8(std::string_view text)
    {
        std::u32string out;
        out.reserve(text.size());
        std::size_t i = 0;
        while (i < text.size())
        {
            const auto b = static_cast<unsigned char>(text[i]);
            int extra = 0;
            char32_t c = 0;
            if (b < 0x80)
            {
                c = b;
            }
            else if ((b & 0xE0) == 0xC0)
            {
                extra = 1;
                c = b & 0x1F;
            }
            else if ((b & 0xF0) == 0xE0)
            {
                extra = 2;
                c = b & 0x0F;
            }
            else if ((b & 0xF8) == 0xF0)
            {
                extra = 3;
                c = b & 0x07;
            }
            else
            {
                out.push_back(U'\uFFFD');
                ++i;
                continue;
            }
            // A sequence cut off by the end of the text fails here, before the loop could read
            // past it.
            bool valid = i + extra < text.size();
            for (int k = 1; valid && k <= extra; ++k)
            {
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                {
                    valid = false;
                    break;
                }
                // For the bytes C3 A9, c starts as 3 and becomes (3 << 6) | 0x29 = 0xE9, the
                // letter é.
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
            // The least value that needs each length, indexed by the number of extra bytes. It
            // rejects overlong forms: C0 80 decodes to 0, below 0x80, and so yields two
            // replacement characters, one per byte. Surrogates and values above 0x10FFFF are
            // refused as well.
            const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
            if (!valid || c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            {
                out.push_back(U'\uFFFD');
                ++i;
                continue;
            }
            out.push_back(c);
            i += extra + 1;
        }
        return out;
    }

    ParsedText ParseRichText(std::string_view text, Color32 baseColor, bool richText)
    {
        ParsedText out;
        if (!richText)
        {
            Append(out, text, baseColor, -1);
            return out;
        }
        // The bottom entries stand for untagged text. Closing tags never pop them, so back() is
        // valid throughout.
        std::vector<Color32> colors{baseColor};
        std::vector<int> links{-1};
        std::size_t i = 0;
        while (i < text.size())
        {
            const std::size_t open = text.find('<', i);
            if (open == std::string_view::npos)
            {
                Append(out, text.substr(i), colors.back(), links.back());
                break;
            }
            Append(out, text.substr(i, open - i), colors.back(), links.back());
            // The nearest '>' ends the tag. Without one, the rest of the text is shown as it is,
            // bracket included.
            const std::size_t close = text.find('>', open + 1);
            if (close == std::string_view::npos)
            {
                Append(out, text.substr(open), colors.back(), links.back());
                break;
            }
            const std::string_view tag = text.substr(open + 1, close - open - 1);
            const std::size_t equals = tag.find('=');
            // With no '=', equals is npos and substr takes the whole tag, which is how "/color"
            // and "/link" get their names.
            const std::string name = Lower(tag.substr(0, equals));
            const std::string_view value =
                equals == std::string_view::npos ? std::string_view() : Unquote(tag.substr(equals + 1));
            bool understood = false;
            if (name == "color" && equals != std::string_view::npos)
            {
                // A colour that does not parse leaves the tag not understood, so it is shown as
                // written.
                if (const auto color = ParseHtmlColor(value))
                {
                    colors.push_back(color->ToColor32());
                    understood = true;
                }
            }
            else if (name == "/color" && equals == std::string_view::npos)
            {
                // A closing tag with nothing open is swallowed without being shown.
                if (colors.size() > 1)
                {
                    colors.pop_back();
                }
                understood = true;
            }
            else if (name == "link" && equals != std::string_view::npos)
            {
                // Every opening tag adds an entry, even for an id seen before, so two links with
                // the same id keep separate indices.
                out.Links.emplace_back(value);
                links.push_back(static_cast<int>(out.Links.size()) - 1);
                understood = true;
            }
            else if (name == "/link" && equals == std::string_view::npos)
            {
                if (links.size() > 1)
                {
                    links.pop_back();
                }
                understood = true;
            }
            if (!understood)
            {
                Append(out, text.substr(open, close - open + 1), colors.back(), links.back());
            }
            i = close + 1;
        }
        return out;
    }
}
