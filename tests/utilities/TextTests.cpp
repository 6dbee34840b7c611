/*
 * Checks the text and conversion helpers: shortened big numbers, exact conversion from double to
 * integer, word spacing, ASCII case folding, lenient record lookup and enum metadata. Most tests
 * run a table of inputs and expected results, chosen around the limits where behaviour changes.
 * The enum tests depend on the EnumTraits specialisations declared before them, which supply the
 * names, order numbers and descriptions that EnumExtensions reads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "utilities/DictionaryExtensions.h"
#include "utilities/EnumExtensions.h"
#include "utilities/NumberExtensions.h"
#include "utilities/StringExtensions.h"

using namespace Korvane::Utilities;

TEST(NumberExtensions, BigNumbersTruncateIntoTheirBands)
{
    struct Case
    {
        std::uint64_t n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1'000, "1 000"},
        {1'234'567, "1 234 567"},
        {1'000'000'000, "1 000 000 000"},
        {1'000'000'001, "1 000 000K"},
        {999'999'999'999, "999 999 999K"},
        {1'000'000'000'000, "1 000 000 000K"},
        {1'000'000'000'001, "1 000 000M"},
        {1'999'999'999'999, "1 999 999M"},
        {1'000'000'000'000'000, "1 000 000 000M"},
        {1'000'000'000'000'001, "1 000 000B"},
        {999'999'999'999'999'999, "999 999 999B"},
        {1'000'000'000'000'000'000, "999 999 999B"},
        {std::numeric_limits<std::uint64_t>::max(), "999 999 999B"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(NumberExtensions::ToBigNumberString(c.n, " "), c.text) << c.n;
    }
    // Groups are counted from the right, so 12'345 splits into 12 and 345 around the thin space
    // U+2009.
    EXPECT_EQ(NumberExtensions::ToBigNumberString(12'345, NumberExtensions::ThinSpace), "12\u2009"
                                                                                        "345");
}

TEST(NumberExtensions, ExactIntegersComeOnlyFromWholeDoublesThatFit)
{
    struct Case
    {
        double value;
        std::optional<std::int64_t> asInt64;
        std::optional<std::uint64_t> asUInt64;
        std::optional<std::int8_t> asInt8;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, 0, 0u, 0},
        {-1.0, -1, std::nullopt, -1},
        {127.0, 127, 127u, 127},
        {128.0, 128, 128u, std::nullopt},
        {-129.0, -129, std::nullopt, std::nullopt},
        {2.5, std::nullopt, std::nullopt, std::nullopt},
        {-0.5, std::nullopt, std::nullopt, std::nullopt},
        {nan, std::nullopt, std::nullopt, std::nullopt},
        {infinity, std::nullopt, std::nullopt, std::nullopt},
        {-infinity, std::nullopt, std::nullopt, std::nullopt},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min(), std::nullopt, std::nullopt},
        {9223372036854775808.0, std::nullopt, 9223372036854775808u, std::nullopt},
        {18446744073709551616.0, std::nullopt, std::nullopt, std::nullopt},
        {-18446744073709551616.0, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(NumberExtensions::ToExactInteger<std::int64_t>(c.value), c.asInt64) << c.value;
        EXPECT_EQ(NumberExtensions::ToExactInteger<std::uint64_t>(c.value), c.asUInt64) << c.value;
        EXPECT_EQ(NumberExtensions::ToExactInteger<std::int8_t>(c.value), c.asInt8) << c.value;
    }
}

TEST(StringExtensions, AddSpacesToSentenceSpacesCapitalsOnce)
{
    const std::pair<const char*, const char*> cases[] = {
        {"MovableFrozenCell", "Movable Frozen Cell"},
        {"ABC", "A B C"},
        {"Level Grid", "Level Grid"},
        {"lower", "lower"},
        {"", ""},
        {"   ", ""},
        {"X", "X"},
    };
    for (auto [in, out] : cases)
    {
        EXPECT_EQ(StringExtensions::AddSpacesToSentence(in), out) << in;
    }
}

TEST(StringExtensions, EqualsIgnoreCaseFoldsOnlyAsciiLetters)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Staging", "staging", true},
        {"PRODUCTION", "Production", true},
        {"", "", true},
        {"Bomb", "Bombs", false},
        {"Bombs", "Bomb", false},
        {"@", "`", false}, // the characters just before 'A' and 'a'
        {"[", "{", false}, // and just after 'Z' and 'z'
        {"\xC3\x89", "\xC3\xA9", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(StringExtensions::EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(DictionaryExtensions, TryGetValueConvertsLooselyAndNeverThrows)
{
    KeyValueRecord map;
    map.Add("int", 5);
    map.Add("text5", "5");
    map.Add("word", "five");
    map.Add("half", 2.5);
    map.Add("float", 3.7);
    map.Add("huge", std::numeric_limits<std::uint64_t>::max());
    map.Add("flag", true);
    map.Add("null", nullptr);

    struct IntCase
    {
        const char* key;
        bool ok;
        int value;
    };
    const IntCase ints[] = {
        {"int", true, 5},   {"text5", true, 5}, {"word", false, 0}, {"half", true, 2},    {"float", true, 4},
        {"huge", false, 0}, {"flag", true, 1},  {"null", false, 0}, {"absent", false, 0},
    };
    for (const auto& c : ints)
    {
        // Starts at -1 so that the 0 expected after a failure shows that the output was reset, not
        // left untouched.
        int value = -1;
        EXPECT_EQ(DictionaryExtensions::TryGetValue(map, c.key, value), c.ok) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }

    std::string text;
    EXPECT_TRUE(DictionaryExtensions::TryGetValue(map, "int", text));
    EXPECT_EQ(text, "5");
    std::uint64_t big = 0;
    // The same entry that failed as an int succeeds here, so the outcome depends on the requested
    // type.
    EXPECT_TRUE(DictionaryExtensions::TryGetValue(map, "huge", big));
    EXPECT_EQ(big, std::numeric_limits<std::uint64_t>::max());
    double d = 0;
    EXPECT_TRUE(DictionaryExtensions::TryGetValue(map, "text5", d));
    EXPECT_EQ(d, 5.0);
    bool flag = false;
    EXPECT_FALSE(DictionaryExtensions::TryGetValue(map, "word", flag));
}

namespace
{
    enum class Sample : std::int32_t
    {
        First = 0,
        Second = 1,
        Third = 2,
        Fourth = 3,
    };

    enum class Plain : std::int32_t
    {
        A,
        B,
    };
}

// A specialisation must be declared before the first use that would instantiate the general
// template, so this stays above the enum tests.
template <>
struct Korvane::Utilities::EnumTraits<Sample>
{
    // Second and Fourth share order 1 to create a tie, and Third has no order number. Only Second
    // carries a description.
    static constexpr EnumMember<Sample> Members[] = {
        {Sample::First, "First", 3},
        {Sample::Second, "Second", 1, "the second"},
        {Sample::Third, "Third"},
        {Sample::Fourth, "Fourth", 1},
    };
};

template <>
struct Korvane::Utilities::EnumTraits<Plain>
{
    // No member has an order number, which makes the ordered list empty.
    static constexpr EnumMember<Plain> Members[] = {{Plain::A, "A"}, {Plain::B, "B"}};
};

TEST(EnumExtensions, OrderedValuesSkipUnorderedMembersAndKeepTies)
{
    EXPECT_EQ(EnumExtensions::EnumGetOrderedValues<Sample>(),
              (std::vector<Sample>{Sample::Second, Sample::Fourth, Sample::First}));
    EXPECT_TRUE(EnumExtensions::EnumGetOrderedValues<Plain>().empty());
}

TEST(EnumExtensions, DescriptionFallsBackToTheName)
{
    EXPECT_EQ(EnumExtensions::ToDescription(Sample::Second), "the second");
    EXPECT_EQ(EnumExtensions::ToDescription(Sample::Third), "Third");
    // A value that matches no member is written as its number.
    EXPECT_EQ(EnumExtensions::ToDescription(static_cast<Sample>(9)), "9");
    EXPECT_EQ(EnumExtensions::Parse<Sample>("Fourth"), Sample::Fourth);
    // Names are matched with case, and an unknown name gives an empty optional.
    EXPECT_EQ(EnumExtensions::Parse<Sample>("fourth"), std::nullopt);
}
