/*
 * Places parsed characters in an area and finds the link under a point. LayoutAt does the work for
 * one font size: it breaks the characters into lines, measures the lines without their trailing
 * spaces, then aligns them and gives each character its pen position. LayoutText calls it once for
 * a fixed size, or repeatedly with auto-size, where Fits judges each attempt. FindLinkAt reads the
 * finished result.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Platform
{
    namespace
    {
        // Tolerance for float rounding, so that text exactly as wide or high as the area neither
        // wraps nor counts as too large.
        constexpr float Slack = 0.01f;

        bool IsSpace(char32_t c)
        {
            return c == U' ' || c == U'\t' || c == U'\u2009' || c == U'\u00A0';
        }

        // Metrics are taken at a whole pixel size and scaled to the size asked for; small sizes
        // (world texts measure in board units) are measured at a size that has real metrics.
        struct Measure
        {
            IFontEngine& Fonts;
            FontStyle Style;
            // Must stay declared before Scale, which is computed from it during initialisation.
            int Size;
            float Scale;

            // A size of 36.4 is measured at 36 with Scale about 1.011; a size of 12 is measured at
            // 64 with Scale 0.1875.
            Measure(IFontEngine& fonts, FontStyle style, float fontSize)
                : Fonts(fonts), Style(style), Size(fontSize >= 16 ? static_cast<int>(std::lround(fontSize)) : 64),
                  Scale(fontSize / Size)
            {
            }

            float Advance(char32_t c) const
            {
                const GlyphMetrics g = Fonts.Glyph(Style, Size, c);
                if (!g.Found)
                {
                    // Characters the font lacks show as its replacement mark.
                    return Fonts.Glyph(Style, Size, U'\uFFFD').Advance * Scale;
                }
                return g.Advance * Scale;
            }
            float Kerning(char32_t a, char32_t b) const { return Fonts.Kerning(Style, Size, a, b) * Scale; }
        };

        // A half-open range of characters. The '\n' or space at which a line broke belongs to no
        // line. Width is filled in once all lines are known.
        struct Line
        {
            std::size_t Begin;
            std::size_t End;
            float Width;
        };

        TextLayoutResult LayoutAt(const ParsedText& text, const TextStyle& style, float fontSize, Vector2 area,
                                  IFontEngine& fonts)
        {
            const Measure m(fonts, style.Style, fontSize);
            const FontMetrics metrics = fonts.Metrics(style.Style, m.Size);
            TextLayoutResult result;
            result.FontSize = fontSize;
            result.Links = text.Links;
            result.Ascent = metrics.Ascent * m.Scale;
            result.Descent = metrics.Descent * m.Scale;
            result.LineHeight = metrics.LineHeight * m.Scale;

            const auto& chars = text.Characters;
            // Pen position from the start of the character's own line, and below it the advance;
            // both are indexed like `chars`.
            std::vector<float> x(chars.size(), 0.0f);
            std::vector<float> advance(chars.size(), 0.0f);
            std::vector<Line> lines;
            std::size_t begin = 0;
            float pen = 0;
            std::size_t lastSpace = std::string::npos;
            for (std::size_t i = 0; i < chars.size(); ++i)
            {
                const char32_t c = chars[i].Character;
                if (c == U'\n')
                {
                    lines.push_back({begin, i, 0});
                    begin = i + 1;
                    pen = 0;
                    lastSpace = std::string::npos;
                    continue;
                }
                if (i > begin)
                {
                    pen += m.Kerning(chars[i - 1].Character, c);
                }
                advance[i] = m.Advance(c);
                // Spaces never cause a wrap, they may hang over the edge. `i > begin` leaves at
                // least one character on a line even when the area is narrower than that
                // character. With an area of 100, a pen at 95 and an advance of 10, the line
                // breaks.
                if (style.WordWrap && !IsSpace(c) && i > begin && pen + advance[i] > area.x + Slack)
                {
                    // Break at the last space of the line, or right here inside a long word.
                    const std::size_t breakAt = lastSpace != std::string::npos ? lastSpace : i;
                    result.BrokeWord = result.BrokeWord || lastSpace == std::string::npos;
                    lines.push_back({begin, breakAt, 0});
                    begin = lastSpace != std::string::npos ? lastSpace + 1 : i;
                    pen = 0;
                    // The start of the current word moves to the new line, so its characters get
                    // positions counted from zero again.
                    for (std::size_t k = begin; k < i; ++k)
                    {
                        if (k > begin)
                        {
                            pen += m.Kerning(chars[k - 1].Character, chars[k].Character);
                        }
                        x[k] = pen;
                        pen += advance[k];
                    }
                    lastSpace = std::string::npos;
                    for (std::size_t k = begin; k < i; ++k)
                    {
                        if (IsSpace(chars[k].Character))
                        {
                            lastSpace = k;
                        }
                    }
                }
                if (IsSpace(c))
                {
                    lastSpace = i;
                }
                x[i] = pen;
                pen += advance[i];
            }
            // The last line is added even when empty: "a\n" has two lines, and an empty text has
            // one.
            lines.push_back({begin, chars.size(), 0});

            float widest = 0;
            for (Line& line : lines)
            {
                // Spaces at the end of a line take no room.
                std::size_t end = line.End;
                while (end > line.Begin && IsSpace(chars[end - 1].Character))
                {
                    --end;
                }
                line.Width = end > line.Begin ? x[end - 1] + advance[end - 1] : 0;
                widest = std::max(widest, line.Width);
            }
            result.Lines = static_cast<int>(lines.size());
            // The first line needs ascent and descent, each further one a line height: 30 + 10 + 2
            // * 45 = 130 for three lines.
            const float height = result.Ascent + result.Descent + (lines.size() - 1) * result.LineHeight;
            result.Size = {widest, chars.empty() ? 0 : height};

            // The text's upper edge, with y up. For an area 100 high and text 40 high it is 100 at
            // Top, 70 at Middle and 40 at Bottom.
            float top = area.y;
            if (style.Vertical == VerticalAlignment::Middle)
            {
                top = (area.y + height) / 2;
            }
            else if (style.Vertical == VerticalAlignment::Bottom)
            {
                top = height;
            }
            for (std::size_t n = 0; n < lines.size(); ++n)
            {
                const Line& line = lines[n];
                float shift = 0;
                if (style.Horizontal == HorizontalAlignment::Center)
                {
                    // Negative when the line is wider than the area, so the overhang is equal on
                    // both sides.
                    shift = (area.x - line.Width) / 2;
                }
                else if (style.Horizontal == HorizontalAlignment::Right)
                {
                    shift = area.x - line.Width;
                }
                const float baseline = top - result.Ascent - n * result.LineHeight;
                // Characters at which a line broke get no glyph, so Index can run ahead of the
                // position in Glyphs: in "ab\ncd" the c is glyph 2 with Index 3.
                for (std::size_t i = line.Begin; i < line.End; ++i)
                {
                    LaidGlyph g;
                    g.Character = chars[i].Character;
                    g.Index = static_cast<int>(i);
                    g.Origin = {shift + x[i], baseline};
                    g.Advance = advance[i];
                    g.Tint = chars[i].Tint;
                    g.Link = chars[i].Link;
                    g.Line = static_cast<int>(n);
                    result.Glyphs.push_back(g);
                }
            }
            return result;
        }

        bool Fits(const TextLayoutResult& r, Vector2 area)
        {
            return !r.BrokeWord && r.Size.x <= area.x + Slack && r.Size.y <= area.y + Slack;
        }
    }

    TextLayoutResult LayoutText(const ParsedText& text, const TextStyle& style, Vector2 areaSize, IFontEngine& fonts)
    {
        if (!style.AutoSize)
        {
            return LayoutAt(text, style, std::max(style.FontSize, 0.1f), areaSize, fonts);
        }
        // If the minimum exceeds the maximum, both bounds become the maximum. The floor of 0.1
        // keeps the scale above zero.
        float low = std::max(0.1f, std::min(style.FontSizeMin, style.FontSizeMax));
        float high = std::max(low, style.FontSizeMax);
        TextLayoutResult best = LayoutAt(text, style, high, areaSize, fonts);
        if (Fits(best, areaSize))
        {
            return best;
        }
        best = LayoutAt(text, style, low, areaSize, fonts);
        if (!Fits(best, areaSize))
        {
            // Even the smallest size is too large; it is used anyway and the text overflows.
            return best;
        }
        // Sizes are searched to a tenth of a unit.
        while (high - low > 0.1f)
        {
            // The midpoint rounded down to a tenth: 18 and 72 give 45. `low` always fits and
            // `best` is its layout, while `high` does not fit. Rounding can bring mid back to low,
            // as with 18 and 18.15, and the search then ends.
            const float mid = std::floor((low + high) * 5) / 10;
            if (mid <= low)
            {
                break;
            }
            TextLayoutResult trial = LayoutAt(text, style, mid, areaSize, fonts);
            if (Fits(trial, areaSize))
            {
                low = mid;
                best = std::move(trial);
            }
            else
            {
                high = mid;
            }
        }
        return best;
    }

    int FindLinkAt(const TextLayoutResult& layout, Vector2 point)
    {
        for (const LaidGlyph& g : layout.Glyphs)
        {
            if (g.Link < 0)
            {
                continue;
            }
            // `point` must be in the same space as Origin, from the area's bottom-left corner. The
            // right and upper bounds are exclusive, so a point where two characters meet belongs
            // to the second.
            if (point.x >= g.Origin.x && point.x < g.Origin.x + g.Advance && point.y >= g.Origin.y - layout.Descent &&
                point.y < g.Origin.y + layout.Ascent)
            {
                return g.Link;
            }
        }
        return -1;
    }
}
