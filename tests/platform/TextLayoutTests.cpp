#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    // The fixed font: every character advances 0.6 of the size; at size 20: 12 units, ascent
    // 15, descent 5, line height 23. "AV" kerns by -2 pixels.
    class KerningFont : public FixedFontEngine
    {
    public:
        float Kerning(FontStyle, int, char32_t left, char32_t right) override
        {
            return left == U'A' && right == U'V' ? -2.0f : 0.0f;
        }
    };

    TextStyle Style(HorizontalAlignment h = HorizontalAlignment::Left, VerticalAlignment v = VerticalAlignment::Top)
    {
        TextStyle s;
        s.FontSize = 20;
        s.Horizontal = h;
        s.Vertical = v;
        return s;
    }

    TextLayoutResult Lay(const char* text, TextStyle style, Vector2 area)
    {
        KerningFont font;
        return LayoutText(ParseRichText(text, {255, 255, 255, 255}, true), style, area, font);
    }

    std::vector<std::u32string> LinesOf(const TextLayoutResult& r)
    {
        std::vector<std::u32string> lines(static_cast<std::size_t>(r.Lines));
        for (const LaidGlyph& g : r.Glyphs)
        {
            lines[g.Line].push_back(g.Character);
        }
        return lines;
    }

    struct WrapCase
    {
        const char* Text;
        float Width;
        std::vector<std::u32string> Lines;
    };
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWordsAndNewlines)
{
    const WrapCase cases[] = {
        {"aaa bbb", 200, {U"aaa bbb"}},
        {"aaa bbb", 60, {U"aaa", U"bbb"}},
        {"aa bb cc", 72, {U"aa bb", U"cc"}},
        {"aaaaaaaaaa", 60, {U"aaaaa", U"aaaaa"}},
        {"a\nb", 200, {U"a", U"b"}},
        {"a\n\nb", 200, {U"a", U"", U"b"}},
        {"", 200, {U""}},
    };
    for (const WrapCase& c : cases)
    {
        EXPECT_EQ(LinesOf(Lay(c.Text, Style(), {c.Width, 100})), c.Lines) << c.Text << " in " << c.Width;
    }
    TextStyle noWrap = Style();
    noWrap.WordWrap = false;
    EXPECT_EQ(LinesOf(Lay("aaa bbb", noWrap, {20, 100})), std::vector<std::u32string>{U"aaa bbb"});
}

TEST(TextLayout, AlignsLinesInTheArea)
{
    // "abc" is 36 wide; the area is 100 x 50.
    EXPECT_FLOAT_EQ(Lay("abc", Style(HorizontalAlignment::Left), {100, 50}).Glyphs[0].Origin.x, 0);
    EXPECT_FLOAT_EQ(Lay("abc", Style(HorizontalAlignment::Center), {100, 50}).Glyphs[0].Origin.x, 32);
    EXPECT_FLOAT_EQ(Lay("abc", Style(HorizontalAlignment::Right), {100, 50}).Glyphs[0].Origin.x, 64);
    EXPECT_FLOAT_EQ(Lay("abc  ", Style(HorizontalAlignment::Right), {100, 50}).Glyphs[0].Origin.x, 64)
        << "trailing spaces take no room";
    // Baselines: the first line's ascent below the top, two lines 23 apart, a block of 43 in the middle.
    EXPECT_FLOAT_EQ(Lay("a", Style(HorizontalAlignment::Left, VerticalAlignment::Top), {100, 50}).Glyphs[0].Origin.y,
                    35);
    EXPECT_FLOAT_EQ(Lay("a", Style(HorizontalAlignment::Left, VerticalAlignment::Bottom), {100, 50}).Glyphs[0].Origin.y,
                    5);
    const TextLayoutResult two = Lay("a\nb", Style(HorizontalAlignment::Left, VerticalAlignment::Middle), {100, 50});
    EXPECT_FLOAT_EQ(two.Glyphs[0].Origin.y, 31.5f);
    EXPECT_FLOAT_EQ(two.Glyphs[1].Origin.y, 8.5f);
    EXPECT_EQ(two.Size, Vector2(12, 43));
}

TEST(TextLayout, KerningMovesThePairTogether)
{
    const TextLayoutResult r = Lay("AVA", Style(), {100, 50});
    EXPECT_FLOAT_EQ(r.Glyphs[1].Origin.x, 10);
    EXPECT_FLOAT_EQ(r.Glyphs[2].Origin.x, 22);
}

namespace
{
    struct AutoCase
    {
        const char* Text;
        Vector2 Area;
        float Min;
        float Max;
        float Expected;
    };
}

TEST(TextLayout, AutoSizePicksTheLargestSizeThatFits)
{
    const AutoCase cases[] = {
        // Ten characters on one 600-wide line: 0.6 * 10 * size <= 600.
        {"abcdefghij", {600, 1000}, 20, 500, 100},
        {"abcdefghij", {6000, 10000}, 20, 500, 500},
        {"abcdefghij", {60, 1000}, 20, 500, 20},
        // Height-bound: one line of height 1.0 * size within 200.
        {"a", {10000, 200}, 20, 500, 200},
        // Two words wrap onto two lines once they no longer fit on one.
        {"aaaa bbbb", {480, 10000}, 20, 500, 200},
    };
    for (const AutoCase& c : cases)
    {
        TextStyle style = Style();
        style.AutoSize = true;
        style.FontSizeMin = c.Min;
        style.FontSizeMax = c.Max;
        EXPECT_NEAR(Lay(c.Text, style, c.Area).FontSize, c.Expected, 0.11f) << c.Text;
    }
}

TEST(TextLayout, FindsTheLinkUnderAPoint)
{
    // "ab" then a link "cd" then "e": c starts at 24, d ends at 48; line from y 30 to 50.
    const TextLayoutResult r = Lay("ab<link=x>cd</link>e", Style(), {100, 50});
    ASSERT_EQ(r.Links, std::vector<std::string>{"x"});
    EXPECT_EQ(FindLinkAt(r, {26, 45}), 0);
    EXPECT_EQ(FindLinkAt(r, {47, 31}), 0);
    EXPECT_EQ(FindLinkAt(r, {10, 45}), -1);
    EXPECT_EQ(FindLinkAt(r, {49, 45}), -1);
    EXPECT_EQ(FindLinkAt(r, {26, 20}), -1) << "below the line";
}
