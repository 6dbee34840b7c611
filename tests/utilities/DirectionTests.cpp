/*
 * Checks the compass arithmetic of the grid: turning, reversing, finding neighbours and naming the
 * direction between two cells. A table lists the expected turn for each direction with and without
 * diagonals, and one helper runs it against both turning functions. The grid tests use the same
 * directions as offsets, where Left lowers the first coordinate and Top raises the second. Values
 * that are not a single direction must throw and not fall back to some default.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "utilities/Direction.h"
#include "utilities/Exceptions.h"
#include "utilities/IndexExtensions.h"

using namespace Korvane::Utilities;

namespace
{
    struct TurnCase
    {
        Direction d;
        // An empty entry means that the turn must throw. The "Diag" columns hold the results with
        // diagonals allowed, the "Sides" columns those without.
        std::optional<Direction> nextDiag, nextSides, prevDiag, prevSides;
    };

    // The rows run clockwise, so with diagonals a turn moves one row, and between sides it moves
    // two: from Left to TopLeft, or to Top. The ends join, so the turn back from Left is
    // BottomLeft, the last row. A diagonal has no turn when only sides are allowed.
    const TurnCase TurnCases[] = {
        {Direction::Left, Direction::TopLeft, Direction::Top, Direction::BottomLeft, Direction::Bottom},
        {Direction::TopLeft, Direction::Top, std::nullopt, Direction::Left, std::nullopt},
        {Direction::Top, Direction::TopRight, Direction::Right, Direction::TopLeft, Direction::Left},
        {Direction::TopRight, Direction::Right, std::nullopt, Direction::Top, std::nullopt},
        {Direction::Right, Direction::BottomRight, Direction::Bottom, Direction::TopRight, Direction::Top},
        {Direction::BottomRight, Direction::Bottom, std::nullopt, Direction::Right, std::nullopt},
        {Direction::Bottom, Direction::BottomLeft, Direction::Left, Direction::BottomRight, Direction::Right},
        {Direction::BottomLeft, Direction::Left, std::nullopt, Direction::Bottom, std::nullopt},
    };

    // Takes the turning function as a pointer, so Next and Prev go through the same checks.
    void ExpectTurn(Direction (*turn)(Direction, bool), Direction d, bool diagonals, std::optional<Direction> expected)
    {
        if (expected)
        {
            EXPECT_EQ(turn(d, diagonals), *expected) << static_cast<int>(d) << " diagonals=" << diagonals;
        }
        else
        {
            EXPECT_THROW(turn(d, diagonals), ArgumentOutOfRangeException) << static_cast<int>(d);
        }
    }
}

TEST(Direction, NextAndPrevFollowTheClockwiseTable)
{
    for (const auto& c : TurnCases)
    {
        ExpectTurn(DirectionExtensions::NextDirection, c.d, true, c.nextDiag);
        ExpectTurn(DirectionExtensions::NextDirection, c.d, false, c.nextSides);
        ExpectTurn(DirectionExtensions::PrevDirection, c.d, true, c.prevDiag);
        ExpectTurn(DirectionExtensions::PrevDirection, c.d, false, c.prevSides);
    }
}

TEST(Direction, ReverseIgnoresTheDiagonalFlag)
{
    const std::pair<Direction, Direction> pairs[] = {
        {Direction::Left, Direction::Right},
        {Direction::Top, Direction::Bottom},
        {Direction::TopLeft, Direction::BottomRight},
        {Direction::TopRight, Direction::BottomLeft},
    };
    for (auto [a, b] : pairs)
    {
        // Unlike a turn, reversing a diagonal works even when diagonals are off. Both members of a
        // pair are tried, so reversing twice leads back to the start.
        for (bool diagonals : {false, true})
        {
            EXPECT_EQ(DirectionExtensions::Reverse(a, diagonals), b);
            EXPECT_EQ(DirectionExtensions::Reverse(b, diagonals), a);
        }
    }
}

TEST(Direction, ValuesOutsideTheTableAreNamedErrors)
{
    for (auto bad : {Direction::None, static_cast<Direction>(3), static_cast<Direction>(32)})
    {
        // Caught by hand because the test also reads the parameter name and the value from the
        // exception.
        try
        {
            DirectionExtensions::Reverse(bad, true);
            // Reached only when nothing was thrown; without it, a silent return would pass.
            ADD_FAILURE() << "no error for " << static_cast<int>(bad);
        }
        catch (const ArgumentOutOfRangeException& e)
        {
            EXPECT_EQ(e.ParamName(), "direction");
            EXPECT_EQ(e.ActualValue(), static_cast<int>(bad));
        }
        EXPECT_THROW(DirectionExtensions::NextDirection(bad, true), ArgumentOutOfRangeException);
        EXPECT_THROW(IndexExtensions::GetNeighbor({1, 1}, bad), ArgumentOutOfRangeException);
    }
}

TEST(Direction, HorizontalAndVerticalAreSidesOnly)
{
    EXPECT_TRUE(DirectionExtensions::IsHorizontal(Direction::Left));
    EXPECT_TRUE(DirectionExtensions::IsHorizontal(Direction::Right));
    EXPECT_FALSE(DirectionExtensions::IsHorizontal(Direction::TopLeft));
    EXPECT_TRUE(DirectionExtensions::IsVertical(Direction::Bottom));
    EXPECT_FALSE(DirectionExtensions::IsVertical(Direction::Left));
}

TEST(IndexExtensions, NeighboursRunClockwiseFromTheLeftAndAreNotClipped)
{
    auto list = [](Coordinate p, bool diagonals) {
        std::vector<Coordinate> out;
        for (Coordinate n : IndexExtensions::GetNeighbors(p, diagonals))
        {
            out.push_back(n);
        }
        return out;
    };
    // The cell at the origin still gets neighbours with negative coordinates: the functions know
    // no board size, so a caller with one must check the bounds itself.
    EXPECT_EQ(list({0, 0}, false), (std::vector<Coordinate>{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}));
    EXPECT_EQ(list({0, 0}, true),
              (std::vector<Coordinate>{{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}}));
}

TEST(IndexExtensions, GetDirectionToFindsSidesThenDiagonals)
{
    struct Case
    {
        Coordinate from, to;
        bool diagonals;
        Direction expected;
    };
    // From {1, 1} to {0, 2} the offset is -1, +1, which is TopLeft with diagonals and None
    // without. The same cell, or one two steps away such as {3, 1}, is None in either mode.
    const Case cases[] = {
        {{1, 1}, {1, 1}, true, Direction::None},    {{1, 1}, {0, 2}, false, Direction::None},
        {{1, 1}, {0, 2}, true, Direction::TopLeft}, {{1, 1}, {0, 1}, false, Direction::Left},
        {{1, 1}, {1, 0}, true, Direction::Bottom},  {{1, 1}, {2, 0}, true, Direction::BottomRight},
        {{1, 1}, {3, 1}, true, Direction::None},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IndexExtensions::GetDirectionTo(c.from, c.to, c.diagonals), c.expected)
            << IndexExtensions::CoordToString(c.to);
        // Stepping in the found direction must lead back to the target. None is left out because
        // GetNeighbor throws for it.
        if (c.expected != Direction::None)
        {
            EXPECT_EQ(IndexExtensions::GetNeighbor(c.from, c.expected), c.to);
        }
    }
}

TEST(IndexExtensions, IsNeighborMeansSideAdjacency)
{
    EXPECT_TRUE(IndexExtensions::IsNeighbor({0, 0}, {1, 0}));
    EXPECT_TRUE(IndexExtensions::IsNeighbor({0, 0}, {0, -1}));
    EXPECT_FALSE(IndexExtensions::IsNeighbor({0, 0}, {1, 1}));
    EXPECT_FALSE(IndexExtensions::IsNeighbor({0, 0}, {0, 0}));
    // One adjacent member is enough: {2, 4} touches {2, 3} though {5, 5} is far off. {3, 4} meets
    // {2, 3} only at a corner, which does not count.
    const std::vector<Coordinate> group{{5, 5}, {2, 3}};
    EXPECT_TRUE(IndexExtensions::IsNeighbor(Coordinate{2, 4}, group));
    EXPECT_FALSE(IndexExtensions::IsNeighbor(Coordinate{3, 4}, group));
    EXPECT_EQ(IndexExtensions::CoordToString({3, -4}), "[3:-4]");
}
