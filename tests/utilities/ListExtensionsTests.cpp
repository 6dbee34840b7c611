/*
 * Checks shuffling, random picks and key lookup on ordinary standard containers. ScriptedRandom
 * supplies chosen draws and records the bounds asked for, so the tests pin both the result and the
 * number and order of draws; a seeded Random is used where only repeatability counts. The
 * key-value tests treat a vector of pairs as a small map that may hold duplicate keys.
 */
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "utilities/Exceptions.h"
#include "utilities/ListExtensions.h"
#include "utilities/Random.h"
#include "utilities/ScriptedRandom.h"

using namespace Korvane::Utilities;

TEST(ListExtensions, ShuffleDrawsCountMinusOneTimesFromTheEnd)
{
    struct Case
    {
        std::vector<int> list;
        std::vector<std::int32_t> draws;
        std::vector<int> expected;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{}, {}, {}, {}},
        {{1}, {}, {1}, {}},
        {{1, 2}, {1}, {1, 2}, {"Next(2)"}},
        {{1, 2}, {0}, {2, 1}, {"Next(2)"}},
        {{1, 2, 3, 4}, {0, 0, 0}, {2, 3, 4, 1}, {"Next(4)", "Next(3)", "Next(2)"}},
    };
    for (const auto& c : cases)
    {
        ScriptedRandom random(c.draws);
        auto list = c.list;
        ListExtensions::Shuffle(list, random);
        EXPECT_EQ(list, c.expected);
        EXPECT_EQ(random.Calls(), c.calls);
    }
}

TEST(ListExtensions, ShuffleWithOneSeedGivesOneOrder)
{
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    Random ra(3), rb(3);
    ListExtensions::Shuffle(a, ra);
    ListExtensions::Shuffle(b, rb);
    EXPECT_EQ(a, b);
    // Comparing as multisets ignores order and shows that no element was lost or doubled.
    EXPECT_EQ(std::multiset<int>(a.begin(), a.end()), (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ListExtensions, RandomPicksDrawOnceAndNeverFromNothing)
{
    ScriptedRandom random({2, 1, 1});
    const std::vector<int> list{10, 20, 30};
    EXPECT_EQ(ListExtensions::GetRandom(list, random), 30);
    EXPECT_EQ(ListExtensions::GetRandomIndex(std::list<int>{1, 2}, random), 1);
    EXPECT_EQ(ListExtensions::GetRandomOrDefault(std::list<std::string>{"a", "b"}, random), "b");
    EXPECT_EQ(random.Calls(), (std::vector<std::string>{"Next(0,3)", "Next(0,2)", "Next(0,2)"}));

    // A draw from this empty script would still be logged, so the empty log at the end proves that
    // empty lists leave the generator alone.
    ScriptedRandom untouched;
    EXPECT_EQ(ListExtensions::GetRandomIndex(std::vector<int>{}, untouched), -1);
    EXPECT_EQ(ListExtensions::GetRandomOrDefault(std::vector<std::string>{}, untouched), "");
    EXPECT_THROW(ListExtensions::GetRandom(std::vector<int>{}, untouched), OutOfRangeException);
    EXPECT_TRUE(untouched.Calls().empty());
}

TEST(ListExtensions, KeyValueListActsOnTheFirstEqualKey)
{
    using Pairs = std::vector<std::pair<std::string, int>>;
    Pairs pairs{{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_TRUE(ListExtensions::ContainsKey(pairs, std::string("b")));
    EXPECT_FALSE(ListExtensions::ContainsKey(pairs, std::string("z")));
    EXPECT_EQ(ListExtensions::Get(pairs, std::string("a")), 1);
    // A missing key yields the default value, so the result alone can't tell it from a stored 0;
    // ContainsKey can.
    EXPECT_EQ(ListExtensions::Get(pairs, std::string("z")), 0);

    // Overwrites only the first "a" and leaves the later 3 as it is. The unknown key "c" is
    // appended at the end.
    ListExtensions::Set(pairs, std::string("a"), 9);
    ListExtensions::Set(pairs, std::string("c"), 4);
    EXPECT_EQ(pairs, (Pairs{{"a", 9}, {"b", 2}, {"a", 3}, {"c", 4}}));

    // Removes one pair, so the second "a" stays and becomes the one found next.
    EXPECT_TRUE(ListExtensions::Remove(pairs, std::string("a")));
    EXPECT_FALSE(ListExtensions::Remove(pairs, std::string("z")));
    EXPECT_EQ(pairs, (Pairs{{"b", 2}, {"a", 3}, {"c", 4}}));
}
