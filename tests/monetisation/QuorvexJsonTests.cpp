/*
 * Pins down the JSON reader and writer and the payload readers built for the SDK's data. Text goes
 * through Deserialize into an Object, and values go through Serialize and back again to show that
 * nothing is lost. Malformed text gives a null Object, while a malformed number can still give
 * zero. The payload readers turn unexpected shapes into null or empty results.
 */
#include "monetisation/QuorvexJson.h"
#include "monetisation/QuorvexPayloads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quorvex;

TEST(QuorvexJson, ReadsValuesWithTheSdkNumberRules)
{
    struct Case
    {
        const char* text;
        Object expected;
    };
    // A number with a decimal point reads as a double, so "-0.25e2" gives -25.0, and one that is
    // malformed or too large gives 0.0. A surrogate pair joins into one four-byte UTF-8 character,
    // while a lone half becomes U+FFFD. For a repeated key the last value wins.
    const Case cases[] = {
        {"42", std::int64_t{42}},
        {"-7", std::int64_t{-7}},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        // Without a decimal point a number must parse as a 64-bit integer, else it reads as 0.
        {"9223372036854775808", std::int64_t{0}},
        {"1e3", std::int64_t{0}},
        {"-", std::int64_t{0}},
        {"12abc", std::int64_t{0}},
        {"2.5", 2.5},
        {"-0.25e2", -25.0},
        {"1.2.3", 0.0},
        {"1.0e999", 0.0},
        {"true", true},
        {"false", false},
        {"null", Object()},
        {R"("a\"b\\c\/d\n\tE")", "a\"b\\c/d\n\tE"},
        {R"("\u00e9\u20ac\ud83d\ude00")", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {R"("\ud83d!")", "\xEF\xBF\xBD!"},
        {R"( [1, "x", [], {}] )", List{std::int64_t{1}, "x", List{}, Dictionary{}}},
        {R"({"a": {"b": [true, null]}, "a": 2})", Dictionary{{"a", std::int64_t{2}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Json::Deserialize(c.text), c.expected) << c.text;
}

TEST(QuorvexJson, TextThatIsNotJsonReadsAsNull)
{
    // "+1" and ".5" are null, not zero as "12abc" is: they do not begin with a digit or a minus
    // sign, so they do not count as numbers.
    const char* cases[] = {"",
                           "   ",
                           "nul",
                           "truex",
                           "[1,]",
                           "[1 2]",
                           "{\"a\" 1}",
                           "{a: 1}",
                           "{\"a\": 1,}",
                           "\"open",
                           "\"bad \\x escape\"",
                           "\"\\u12\"",
                           "[1] 2",
                           "+1",
                           ".5",
                           "'a'"};
    for (const char* text : cases)
        EXPECT_TRUE(Json::Deserialize(text).IsNull()) << text;
    EXPECT_TRUE(Json::Deserialize(std::optional<std::string>()).IsNull());
}

TEST(QuorvexJson, NestingBeyondTheLimitReadsAsNullWithoutExhaustingTheStack)
{
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_FALSE(Json::Deserialize(nested(Json::MaxDepth)).IsNull());
    // One level beyond MaxDepth is left open by this test; two levels beyond must fail.
    EXPECT_TRUE(Json::Deserialize(nested(Json::MaxDepth + 2)).IsNull());
    // The brackets are unclosed, so null is due whatever the limit; what matters is that the call
    // returns.
    EXPECT_TRUE(Json::Deserialize(std::string(1'000'000, '[')).IsNull());
}

TEST(QuorvexJson, WritesCompactJsonThatReadsBackTheSame)
{
    struct Case
    {
        Object value;
        const char* text;
    };
    // Whole doubles keep a decimal point, as in "5.0" and "1.0e+21". Without it the reader would
    // take "5" for an integer and "1e+21" for 0.
    const Case cases[] = {
        {Object(), "null"},
        {true, "true"},
        {std::int64_t{-12}, "-12"},
        {0.25, "0.25"},
        {5.0, "5.0"},
        {1e21, "1.0e+21"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {"q\"\\\n\x01/\xC3\xA9", R"("q\"\\\n\u0001/)"
                                 "\xC3\xA9\""},
        {List{1, "a", List{}}, R"([1,"a",[]])"},
        {Dictionary{{"z", 1}, {"a", Dictionary{{"k", false}}}}, R"({"z":1,"a":{"k":false}})"},
    };
    for (const auto& c : cases)
    {
        const std::string text = Json::Serialize(c.value);
        EXPECT_EQ(text, c.text);
        const Object back = Json::Deserialize(text);
        // NaN and infinity are written as null, so they cannot read back as themselves.
        if (const double* number = c.value.AsDouble(); number && !std::isfinite(*number))
            EXPECT_TRUE(back.IsNull());
        else
            EXPECT_EQ(back, c.value) << text;
    }
}

TEST(QuorvexPayloads, ShapesOtherThanExpectedGiveNullOrEmpty)
{
    EXPECT_EQ(QuorvexPayloads::ReadAttributes(R"({"hasSubscription": false})"),
              (Dictionary{{"hasSubscription", false}}));
    for (const char* text : {"[]", "1", "\"{}\"", "{oops", "null"})
        EXPECT_EQ(QuorvexPayloads::ReadAttributes(std::string(text)), std::nullopt) << text;
    EXPECT_EQ(QuorvexPayloads::ReadAttributes(std::nullopt), std::nullopt);

    EXPECT_EQ(QuorvexPayloads::ReadTexts(R"(["a", 1, 2.5, false, null, {"k": [1]}])"),
              (std::vector<std::string>{"a", "1", "2.5", "false", "null", R"({"k":[1]})"}));
    EXPECT_TRUE(QuorvexPayloads::ReadTexts(R"({"a": 1})").empty());

    // The link and previews of the wrong type fall back to empty text and an empty list, and the
    // element 7, not an object, is dropped.
    EXPECT_EQ(QuorvexPayloads::ReadContentList(R"([{"key": "k", "link": 3, "previews": "p", "tags": ["t"]}, 7])"),
              (std::vector<ContentItem>{{"k", "", {}, {"t"}}}));
}
