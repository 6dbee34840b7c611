/*
 * Checks that the ordered set and map keep insertion order through adds, removals and lookups at
 * several sizes, and that KeyValue converts numbers only when the value survives exactly. The
 * container tests share one list of sizes, so each runs once per size. Records are checked for
 * order as well, since it counts when two of them are compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "utilities/Coordinate.h"
#include "utilities/KeyValue.h"
#include "utilities/OrderedMap.h"
#include "utilities/OrderedSet.h"

using namespace Korvane::Utilities;

// Sizes on both sides of the switch from linear search to the hash index.
class OrderedSetSizes : public ::testing::TestWithParam<int>
{
};

TEST_P(OrderedSetSizes, KeepsInsertionOrderThroughAddsAndRemoves)
{
    const int n = GetParam();
    OrderedSet<Coordinate> set;
    std::vector<Coordinate> expected;
    // Added from high to low, so insertion order differs from sorted order and a container that
    // sorted its items would fail.
    for (int i = n - 1; i >= 0; --i)
    {
        EXPECT_TRUE(set.Add({i, -i}));
        expected.push_back({i, -i});
    }
    EXPECT_FALSE(set.Add({0, 0}));
    EXPECT_EQ(set.Items(), expected);

    // Removes every third item, from the back of the list to the front, so the remaining positions
    // shift. With 60 items 40 are left, and lookups must still find each of them.
    for (int i = 0; i < n; i += 3)
    {
        EXPECT_TRUE(set.Remove({i, -i}));
        std::erase(expected, Coordinate{i, -i});
    }
    EXPECT_FALSE(set.Remove({n, -n}));
    EXPECT_EQ(set.Items(), expected);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ(set.Contains({i, -i}), i % 3 != 0) << i;
    }
    set.Add({0, 0});
    EXPECT_EQ(set.Items().back(), (Coordinate{0, 0}));
}

TEST_P(OrderedSetSizes, MapSetsInPlaceAndAppendsNewKeys)
{
    const int n = GetParam();
    OrderedMap<std::string, int> map;
    for (int i = 0; i < n; ++i)
    {
        map.Set("k" + std::to_string(i), i);
    }
    // Overwriting keeps the key in first place, and the refused TryAdd below leaves the 100 alone.
    map.Set("k0", 100);
    EXPECT_FALSE(map.TryAdd("k0", 5));
    EXPECT_TRUE(map.TryAdd("new", 5));
    EXPECT_EQ(map.begin()->first, "k0");
    EXPECT_EQ(map.begin()->second, 100);
    EXPECT_EQ((map.end() - 1)->first, "new");
    EXPECT_TRUE(map.Remove("k0"));
    EXPECT_EQ(map.Find("k0"), nullptr);
    EXPECT_THROW(map.At("k0"), KeyNotFoundException);
    EXPECT_EQ(map.At("new"), 5);
    // The key was removed, so this inserts a zero at the end and adds 7 to it. The count is n,
    // plus "new", minus and plus "k0": n + 1.
    map["k0"] += 7;
    EXPECT_EQ((map.end() - 1)->second, 7);
    EXPECT_EQ(map.Count(), static_cast<std::size_t>(n + 1));
}

INSTANTIATE_TEST_SUITE_P(Containers, OrderedSetSizes, ::testing::Values(3, 15, 16, 17, 60));

TEST(KeyValue, IntegersStayExactAcrossTheWholeRange)
{
    const KeyValue maxUnsigned(std::numeric_limits<std::uint64_t>::max());
    const KeyValue minSigned(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(maxUnsigned.GetKind(), KeyValue::Kind::UInt);
    EXPECT_EQ(maxUnsigned.As<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(minSigned.As<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    // An unsigned value that fits the signed range is stored as Int, so equal numbers compare
    // equal whatever type they came from.
    EXPECT_EQ(KeyValue(std::uint64_t{5}), KeyValue(5));
    EXPECT_EQ(KeyValue(std::uint64_t{5}).GetKind(), KeyValue::Kind::Int);

    EXPECT_FALSE(maxUnsigned.TryAs<std::int64_t>());
    EXPECT_FALSE(minSigned.TryAs<std::uint64_t>());
    // Out of range gives no value rather than a wrapped one: an int16 ends at 32767, while -32768
    // below is its lowest value and still converts.
    EXPECT_FALSE(KeyValue(40000).TryAs<std::int16_t>());
    EXPECT_FALSE(KeyValue(-1).TryAs<std::uint32_t>());
    EXPECT_EQ(KeyValue(-32768).As<std::int16_t>(), -32768);
    // A double converts only when it is whole and in range. Text and booleans are never read as
    // numbers.
    EXPECT_EQ(KeyValue(7.0).As<std::int32_t>(), 7);
    EXPECT_FALSE(KeyValue(7.5).TryAs<std::int32_t>());
    EXPECT_FALSE(KeyValue(1e30).TryAs<std::int64_t>());
    EXPECT_FALSE(KeyValue("7").TryAs<std::int32_t>());
    EXPECT_FALSE(KeyValue(true).TryAs<std::int32_t>());
    EXPECT_THROW(KeyValue(nullptr).As<double>(), SerializationException);
    EXPECT_THROW(KeyValue(3).AsArray(), SerializationException);
}

TEST(KeyValue, RecordsKeepKeyOrderAndNest)
{
    KeyValueRecord inner;
    inner.Add("z", 1);
    inner.Add("a", "text");
    KeyValueRecord outer;
    outer.Add("Inner", inner);
    outer.Add("List", KeyValue::ArrayType{1, 2.5, nullptr, false});
    outer.Add("z", 3);
    // Adding an existing key replaces its value but keeps its place, so the count stays 3 and
    // "Inner" is still first.
    outer.Add("Inner", 4);
    ASSERT_EQ(outer.Count(), 3u);
    EXPECT_EQ(outer.KeyAt(0), "Inner");
    EXPECT_EQ(outer.At("Inner").As<int>(), 4);
    EXPECT_EQ(outer.At("List").AsArray()[1].As<double>(), 2.5);
    EXPECT_TRUE(outer.At("List").AsArray()[2].IsNull());
    EXPECT_THROW(outer.At("missing"), KeyNotFoundException);
    EXPECT_EQ(KeyValue(inner).AsRecord().KeyAt(0), "z");
    EXPECT_EQ(KeyValue(inner).AsRecord().At("a").AsString(), "text");

    KeyValueRecord reordered;
    reordered.Add("a", "text");
    reordered.Add("z", 1);
    // Same keys and values, other order: not equal.
    EXPECT_FALSE(reordered == inner);
}
