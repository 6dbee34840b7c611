#include "platform/engine/TextLayout.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    // The fixed font: every character advances 0.6 of the size; at size 10: 6 units, ascent
    // 8, descent 2, line height 12. "AV" kerns by -2 pixels.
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
        s.FontSize = 10;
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
        {"aaa bbb", 100, {U"aaa bbb"}},
        {"aaa bbb", 30, {U"aaa", U"bbb"}},
        {"aa bb cc", 36, {U"aa bb", U"cc"}},
        {"aaaaaaaaaa", 30, {U"aaaaa", U"aaaaa"}},
        {"a\nb", 100, {U"a", U"b"}},
        {"a\n\nb", 100, {U"a", U"", U"b"}},
        {"", 100, {U""}},
    };
    for (const WrapCase& c : cases)
    {
        EXPECT_EQ(LinesOf(Lay(c.Text, Style(), {c.Width, 100})), c.Lines) << c.Text << " in " << c.Width;
    }
    TextStyle noWrap = Style();
    noWrap.WordWrap = false;
    EXPECT_EQ(LinesOf(Lay("aaa bbb", noWrap, {10, 100})), std::vector<std::u32string>{U"aaa bbb"});
}

TEST(TextLayout, AlignsLinesInTheArea)
{
    // "abc" is 18 wide; the area is 100 x 50.
    EXPECT_FLOAT_EQ(Lay("abc", Style(HorizontalAlignment::Left), {100, 50}).Glyphs[0].Origin.x, 0);
    EXPECT_FLOAT_EQ(Lay("abc", Style(HorizontalAlignment::Center), {100, 50}).Glyphs[0].Origin.x, 41);
    EXPECT_FLOAT_EQ(Lay("abc", Style(HorizontalAlignment::Right), {100, 50}).Glyphs[0].Origin.x, 82);
    EXPECT_FLOAT_EQ(Lay("abc  ", Style(HorizontalAlignment::Right), {100, 50}).Glyphs[0].Origin.x, 82)
        << "trailing spaces take no room";
    // Baselines: the first line's ascent below the top, two lines 12 apart, a block of 22 in the middle.
    EXPECT_FLOAT_EQ(Lay("a", Style(HorizontalAlignment::Left, VerticalAlignment::Top), {100, 50}).Glyphs[0].Origin.y, 42);
    EXPECT_FLOAT_EQ(Lay("a", Style(HorizontalAlignment::Left, VerticalAlignment::Bottom), {100, 50}).Glyphs[0].Origin.y, 2);
    const TextLayoutResult two = Lay("a\nb", Style(HorizontalAlignment::Left, VerticalAlignment::Middle), {100, 50});
    EXPECT_FLOAT_EQ(two.Glyphs[0].Origin.y, 28);
    EXPECT_FLOAT_EQ(two.Glyphs[1].Origin.y, 16);
    EXPECT_EQ(two.Size, Vector2(6, 22));
}

TEST(TextLayout, KerningMovesThePairTogether)
{
    const TextLayoutResult r = Lay("AVA", Style(), {100, 50});
    EXPECT_FLOAT_EQ(r.Glyphs[1].Origin.x, 4);
    EXPECT_FLOAT_EQ(r.Glyphs[2].Origin.x, 10);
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
        // Ten characters on one 60-wide line: 0.6 * 10 * size <= 60.
        {"abcdefghij", {60, 100}, 5, 50, 10},
        {"abcdefghij", {600, 1000}, 5, 50, 50},
        {"abcdefghij", {6, 100}, 5, 50, 5},
        // Height-bound: one line of height 1.0 * size within 20.
        {"a", {1000, 20}, 5, 50, 20},
        // Two words wrap onto two lines once they no longer fit on one.
        {"aaaa bbbb", {48, 1000}, 5, 50, 20},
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
    // "ab" then a link "cd" then "e": c starts at 12, d ends at 24; line from y 40 to 50.
    const TextLayoutResult r = Lay("ab<link=x>cd</link>e", Style(), {100, 50});
    ASSERT_EQ(r.Links, std::vector<std::string>{"x"});
    EXPECT_EQ(FindLinkAt(r, {13, 45}), 0);
    EXPECT_EQ(FindLinkAt(r, {23.5f, 41}), 0);
    EXPECT_EQ(FindLinkAt(r, {5, 45}), -1);
    EXPECT_EQ(FindLinkAt(r, {25, 45}), -1);
    EXPECT_EQ(FindLinkAt(r, {13, 20}), -1) << "below the line";
}
