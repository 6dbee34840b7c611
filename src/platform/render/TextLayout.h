#pragma once

#include "platform/render/FontEngine.h"
#include "platform/render/RichText.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace Platform
{
    enum class HorizontalAlignment : int
    {
        Left = 0,
        Center = 1,
        Right = 2,
    };

    enum class VerticalAlignment : int
    {
        Top = 0,
        Middle = 1,
        Bottom = 2,
    };

    struct TextStyle
    {
        FontStyle Style = FontStyle::Regular;
        // In design units.
        float FontSize = 36;
        // With auto-size on, the largest size in [FontSizeMin, FontSizeMax] that fits is used.
        bool AutoSize = false;
        float FontSizeMin = 18;
        float FontSizeMax = 72;
        HorizontalAlignment Horizontal = HorizontalAlignment::Center;
        VerticalAlignment Vertical = VerticalAlignment::Middle;
        bool WordWrap = true;
    };

    // A character placed in the text's area: its pen position on the baseline, in the area's
    // units from its bottom-left corner (y up).
    struct LaidGlyph
    {
        char32_t Character = 0;
        // Its position among the parsed characters.
        int Index = 0;
        Vector2 Origin;
        float Advance = 0;
        Color32 Tint;
        int Link = -1;
        int Line = 0;
    };

    struct TextLayoutResult
    {
        // The size the text was laid out at (the chosen one when auto-sized).
        float FontSize = 0;
        std::vector<LaidGlyph> Glyphs;
        std::vector<std::string> Links;
        float Ascent = 0;
        float Descent = 0;
        float LineHeight = 0;
        int Lines = 0;
        // The width of the widest line and the height of all lines.
        Vector2 Size;
        // Whether a word longer than a line had to break inside.
        bool BrokeWord = false;
    };

    // Lays text out in an area of `areaSize`: wraps at spaces (a word longer than the line
    // breaks where it must), breaks at '\n', aligns, and with auto-size picks the size: the
    // largest at which the text fits without breaking a word, else the smallest.
    TextLayoutResult LayoutText(const ParsedText& text, const TextStyle& style, Vector2 areaSize, IFontEngine& fonts);

    // The link whose characters cover a point of the area, or -1.
    int FindLinkAt(const TextLayoutResult& layout, Vector2 point);
}
