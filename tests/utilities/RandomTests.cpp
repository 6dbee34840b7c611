/*
 * Checks the seeded generator: equal seeds give equal sequences, bounded draws stay within a range
 * that excludes its upper end, and empty or reversed ranges have fixed outcomes. Comparing two
 * generators with == shows whether they have advanced equally far.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "utilities/Exceptions.h"
#include "utilities/Random.h"

using Korvane::Utilities::ArgumentOutOfRangeException;
using Korvane::Utilities::Random;

TEST(Random, SameSeedSameSequenceAndKnownFirstDraws)
{
    Random a(12345), b(12345), other(12346);
    std::string sequence;
    bool differs = false;
    for (int i = 0; i < 1000; ++i)
    {
        const auto value = a.Next();
        ASSERT_EQ(value, b.Next());
        ASSERT_GE(value, 0);
        ASSERT_LT(value, std::numeric_limits<std::int32_t>::max());
        // The |= form does not short-circuit, so other advances on every pass and stays in step
        // with a.
        differs |= value != other.Next();
    }
    EXPECT_TRUE(differs);

    // The sequence is part of the game: a saved replay must play the same on every build.
    Random fixed(1);
    std::string first;
    for (int i = 0; i < 4; ++i)
    {
        first += std::to_string(fixed.Next(100)) + " ";
    }
    EXPECT_EQ(first, "56 74 97 44 ");
}

TEST(Random, BoundedDrawsStayInTheirRange)
{
    Random random(7);
    struct Case
    {
        std::int32_t low, high;
    };
    const Case cases[] = {{0, 1},
                          {-3, 4},
                          {std::numeric_limits<std::int32_t>::min(), 0},
                          {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
                          {5, 6}};
    for (const auto& c : cases)
    {
        for (int i = 0; i < 200; ++i)
        {
            const auto v = random.Next(c.low, c.high);
            ASSERT_GE(v, c.low);
            ASSERT_LT(v, c.high);
        }
    }
    for (int i = 0; i < 200; ++i)
    {
        const auto v = random.Next(3);
        ASSERT_TRUE(v >= 0 && v < 3);
    }
}

TEST(Random, EmptyRangeGivesItsBoundAndReversedRangeIsAnError)
{
    Random random(1), reference(1);
    EXPECT_EQ(random.Next(4, 4), 4);
    EXPECT_EQ(random.Next(0), 0);
    reference.Next();
    reference.Next();
    // The two empty-range draws still advance the state, together as far as two Next() calls.
    // Skipping them would shift later draws.
    EXPECT_EQ(random, reference);
    try
    {
        random.Next(5, 4);
        // Reached only when nothing was thrown.
        FAIL();
    }
    catch (const ArgumentOutOfRangeException& e)
    {
        EXPECT_EQ(e.ParamName(), "minValue");
        EXPECT_NE(std::string(e.what()).find("'minValue' cannot be greater than maxValue."), std::string::npos);
    }
    // A single bound may be zero, as above, but not negative.
    EXPECT_THROW(random.Next(-1), ArgumentOutOfRangeException);
}
