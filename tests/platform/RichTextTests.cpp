/*
 * Checks the rich text parser and the UTF-8 decoder against tables of exact results. ParseRichText
 * turns marked-up text into a flat list of characters, each with its colour and link, plus a list
 * of link targets. Tags it does not accept must come out as plain characters, so nothing the user
 * wrote is lost.
 */
#include "platform/render/RichText.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    // Unlike the colours used in the tags, so a character that wrongly keeps or loses its tint
    // shows up.
    const Color32 Base{10, 20, 30, 255};
    const Color32 Red{255, 0, 0, 255};
    const Color32 Green{0, 255, 0, 255};

    struct Expected
    {
        char32_t Character;
        Color32 Tint;
        // Index into the list of link targets, or -1 outside a link.
        int Link;
    };

    struct Case
    {
        const char* Text;
        bool Rich;
        std::vector<Expected> Characters;
        std::vector<std::string> Links;
    };
}

TEST(RichText, ColourAndLinkTagsMarkTheCharactersBetweenThem)
{
    const Color32 linkBlue = ParseHtmlColor("#2ba0c6")->ToColor32();
    // Colours nest: closing the green one in the second case brings back red, not the base colour.
    // The short form #f00 means the same as #ff0000. Links are numbered as they appear, so x is 0
    // and y is 1.
    const Case cases[] = {
        {"a<color=#ff0000>b</color>c", true, {{U'a', Base, -1}, {U'b', Red, -1}, {U'c', Base, -1}}, {}},
        {"<color=red>a<color=#00FF00>b</color>c</color>",
         true,
         {{U'a', Red, -1}, {U'b', Green, -1}, {U'c', Red, -1}},
         {}},
        {"<color=\"#f00\">a", true, {{U'a', Red, -1}}, {}},
        {"<link=https://a.b/terms><color=#2ba0c6>T</color></link>.",
         true,
         {{U'T', linkBlue, 0}, {U'.', Base, -1}},
         {"https://a.b/terms"}},
        {"<link=\"x\">a</link><link=y>b</link>", true, {{U'a', Base, 0}, {U'b', Base, 1}}, {"x", "y"}},
        // Not ours or malformed: shown as written.
        {"<b>", true, {{U'<', Base, -1}, {U'b', Base, -1}, {U'>', Base, -1}}, {}},
        {"<color=#zz>",
         true,
         {{U'<', Base, -1},
          {U'c', Base, -1},
          {U'o', Base, -1},
          {U'l', Base, -1},
          {U'o', Base, -1},
          {U'r', Base, -1},
          {U'=', Base, -1},
          {U'#', Base, -1},
          {U'z', Base, -1},
          {U'z', Base, -1},
          {U'>', Base, -1}},
         {}},
        {"a<b", true, {{U'a', Base, -1}, {U'<', Base, -1}, {U'b', Base, -1}}, {}},
        // A closing tag too many keeps the base colour.
        {"</color>a", true, {{U'a', Base, -1}}, {}},
        // Rich text off: tags are text.
        {"<link=x>",
         false,
         {{U'<', Base, -1},
          {U'l', Base, -1},
          {U'i', Base, -1},
          {U'n', Base, -1},
          {U'k', Base, -1},
          {U'=', Base, -1},
          {U'x', Base, -1},
          {U'>', Base, -1}},
         {}},
    };
    for (const Case& c : cases)
    {
        const ParsedText parsed = ParseRichText(c.Text, Base, c.Rich);
        // An ASSERT, because the loop below would read past the end of a shorter result.
        ASSERT_EQ(parsed.Characters.size(), c.Characters.size()) << c.Text;
        for (std::size_t i = 0; i < c.Characters.size(); ++i)
        {
            EXPECT_EQ(parsed.Characters[i].Character, c.Characters[i].Character) << c.Text << " #" << i;
            EXPECT_EQ(parsed.Characters[i].Tint, c.Characters[i].Tint) << c.Text << " #" << i;
            EXPECT_EQ(parsed.Characters[i].Link, c.Characters[i].Link) << c.Text << " #" << i;
        }
        EXPECT_EQ(parsed.Links, c.Links) << c.Text;
    }
}

TEST(RichText, DecodesUtf8AndMarksBrokenBytes)
{
    // One character each of one, two, three and four bytes. C3 A4, for example, gives 3 times 64
    // plus 0x24, which is 0xE4.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA4\xE2\x80\x89\xF0\x9F\x98\x80"),
              (std::u32string{U'a', U'\u00E4', U'\u2009', U'\U0001F600'}));
    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // a is one.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "a"),
              (std::u32string{U'\uFFFD', U'a'}));
    EXPECT_EQ(DecodeUtf8("\xE2\x80"), (std::u32string{U'\uFFFD', U'\uFFFD'})) << "cut short at the end";
    // These two bytes would spell the slash, 0x2F, which fits in one byte; UTF-8 forbids the
    // longer form, and each byte gets its own mark.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{U'\uFFFD', U'\uFFFD'})) << "an overlong form";
}
