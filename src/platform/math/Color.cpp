/*
 * Converts colours between float channels, bytes and text. Output goes from Color through
 * ToColor32, which clamps and rounds, to hex digits. Input is either a name from the table or '#'
 * with hex digits, and both end as a Color32 turned into floats. ToHex writes no '#', so its
 * result needs one in front before ParseHtmlColor can read it.
 */
#include "platform/math/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Platform
{
    namespace
    {
        std::uint8_t ToByte(float channel)
        {
            // Clamping first keeps the cast in range: 1.5 gives 255 and -0.2 gives 0. A channel of
            // 0.5 becomes 127.5, which rounds to the even 128.
            const float clamped = std::clamp(channel, 0.0f, 1.0f);
            // The default rounding mode rounds halves to the even neighbour.
            return static_cast<std::uint8_t>(std::nearbyint(clamped * 255.0f));
        }

        // The value of a hex digit in either case, or -1 for any other character, which the parser
        // takes as a failure.
        int HexDigit(char c)
        {
            if (c >= '0' && c <= '9')
            {
                return c - '0';
            }
            if (c >= 'a' && c <= 'f')
            {
                return c - 'a' + 10;
            }
            if (c >= 'A' && c <= 'F')
            {
                return c - 'A' + 10;
            }
            return -1;
        }

        // Rgba is packed as 0xRRGGBBAA, with red in the top byte. Names must be lower case,
        // because the parser lowers its input before comparing.
        struct NamedColor
        {
            std::string_view Name;
            std::uint32_t Rgba;
        };

        constexpr std::array<NamedColor, 22> NamedColors{{
            {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},    {"blue", 0x0000FFFF},   {"darkblue", 0x0000A0FF},
            {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},  {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
            {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},   {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
            {"black", 0x000000FF},     {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},  {"maroon", 0x800000FF},
            {"green", 0x008000FF},     {"olive", 0x808000FF},   {"navy", 0x000080FF},   {"teal", 0x008080FF},
            {"aqua", 0x00FFFFFF},      {"magenta", 0xFF00FFFF},
        }};
    }

    Color32 Color::ToColor32() const
    {
        return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    }

    std::string Color::ToHex(bool withAlpha) const
    {
        const Color32 c = ToColor32();
        // Room for eight digits and the terminating zero.
        char buffer[9];
        if (withAlpha)
        {
            std::snprintf(buffer, sizeof buffer, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
        }
        else
        {
            std::snprintf(buffer, sizeof buffer, "%02x%02x%02x", c.r, c.g, c.b);
        }
        return buffer;
    }

    std::optional<Color> ParseHtmlColor(std::string_view text)
    {
        if (text.empty())
        {
            return std::nullopt;
        }
        if (text.front() != '#')
        {
            std::string lower(text);
            // tolower is undefined for negative values other than EOF, so each character is taken
            // as unsigned char.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            for (const NamedColor& named : NamedColors)
            {
                if (named.Name == lower)
                {
                    const std::uint32_t v = named.Rgba;
                    // Each cast keeps the low eight bits after the shift: orange, 0xFFA500FF,
                    // gives 255, 165, 0 and 255.
                    return Color32{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}
                        .ToColor();
                }
            }
            return std::nullopt;
        }
        const std::string_view hex = text.substr(1);
        std::array<int, 8> digits{};
        // This must come before the loop, since digits has room for only eight entries.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
        {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < hex.size(); ++i)
        {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0)
            {
                return std::nullopt;
            }
        }
        // Alpha starts at 255, so the forms with three or six digits are opaque.
        std::array<int, 4> channels{0, 0, 0, 255};
        if (hex.size() <= 4)
        {
            for (std::size_t i = 0; i < hex.size(); ++i)
            {
                // Times 17 repeats the digit, as 16 * d + d: "8" becomes 136, the same as "88",
                // and "f" becomes 255.
                channels[i] = digits[i] * 17;
            }
        }
        else
        {
            for (std::size_t i = 0; i < hex.size() / 2; ++i)
            {
                // Two digits make a channel, high digit first: "80" gives 8 * 16 + 0 = 128.
                channels[i] = digits[2 * i] * 16 + digits[2 * i + 1];
            }
        }
        return Color32{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                       static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3])}
            .ToColor();
    }
}
