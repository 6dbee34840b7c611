#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform
{
    struct Color32;

    // A colour with float channels, normally 0..1; straight (not premultiplied) alpha.
    struct Color
    {
        float r = 0;
        float g = 0;
        float b = 0;
        float a = 0;

        constexpr Color() = default;
        constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

        constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
        constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
        constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
        constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
        constexpr bool operator==(const Color&) const = default;

        constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
        static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }

        static constexpr Color White() { return {1, 1, 1, 1}; }
        static constexpr Color Black() { return {0, 0, 0, 1}; }
        static constexpr Color Clear() { return {0, 0, 0, 0}; }
        static constexpr Color Magenta() { return {1, 0, 1, 1}; }

        // 8-bit channels: each channel clamped to 0..1, times 255, rounded half to even.
        Color32 ToColor32() const;
        // "RRGGBB" or "RRGGBBAA" hex without '#', the form rich-text tags and configs use.
        std::string ToHex(bool withAlpha = false) const;
    };

    struct Color32
    {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 0;

        constexpr bool operator==(const Color32&) const = default;
        constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    };

    // Parses an HTML colour: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name such as
    // "red", "white" or "magenta" (case-insensitive). Anything else gives no value.
    std::optional<Color> ParseHtmlColor(std::string_view text);

    // A colour from 0xRRGGBB with full alpha.
    constexpr Color Rgb(std::uint32_t rgb)
    {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
    }
}
