/*
 * Checks a two-dimensional grid and the helpers that walk and print it. Numbered builds a grid
 * whose cell values spell their own coordinates, and Walk turns a coordinate range into a vector,
 * so a wrong order or a swapped axis shows up in a plain comparison. The random scans take either
 * a ScriptedRandom, which fixes the sort keys and logs the draws, or a seeded Random, which shows
 * repeatability.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utilities/GridExtensions.h"
#include "utilities/Random.h"
#include "utilities/RegularGrid.h"
#include "utilities/ScriptedRandom.h"

using namespace Korvane::Utilities;

namespace
{
    std::vector<Coordinate> Walk(auto&& coords)
    {
        std::vector<Coordinate> out;
        for (Coordinate p : coords)
        {
            out.push_back(p);
        }
        return out;
    }

    RegularGrid<int> Numbered(int columns, int rows)
    {
        RegularGrid<int> grid(columns, rows, 0);
        for (Coordinate p : GridExtensions::GetCoords(grid))
        {
            // Cell (2, 1) holds 21, so a value tells its column and row while both stay below ten.
            grid[p] = p.x * 10 + p.y;
        }
        return grid;
    }
}

TEST(RegularGrid, ScansRowsFromTheBottomAndColumnsFromTheLeft)
{
    const auto grid = Numbered(3, 2);
    EXPECT_EQ(Walk(GridExtensions::GetCoords(grid)),
              (std::vector<Coordinate>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    std::vector<int> cells;
    for (int cell : grid)
    {
        cells.push_back(cell);
    }
    EXPECT_EQ(cells, (std::vector<int>{0, 10, 20, 1, 11, 21}));
}

TEST(RegularGrid, EmptyDimensionsGiveEmptyScans)
{
    for (auto [columns, rows] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{0, 0}})
    {
        RegularGrid<int> grid(columns, rows, 7);
        EXPECT_TRUE(Walk(GridExtensions::GetCoords(grid)).empty());
        EXPECT_EQ(grid.begin(), grid.end());
    }
}

TEST(RegularGrid, AccessOutsideTheArrayIsAnErrorAndChangesNothing)
{
    auto grid = Numbered(2, 3);
    const auto before = grid;
    // The grid is 2 wide and 3 high, so {2, 0} lies one past the last column and {0, 3} one past
    // the last row. With swapped dimensions {2, 0} would be accepted.
    for (Coordinate p : {Coordinate{-1, 0}, Coordinate{2, 0}, Coordinate{0, 3}, Coordinate{0, -1}})
    {
        EXPECT_THROW(grid[p] = 5, OutOfRangeException);
        // as_const selects the read-only access, which must check its bounds as well.
        EXPECT_THROW((void)std::as_const(grid)(p.x, p.y), OutOfRangeException);
        EXPECT_FALSE(GridExtensions::IsValid(grid, p));
    }
    EXPECT_EQ(grid, before);
}

TEST(RegularGrid, CopyIsIndependentOfItsSource)
{
    auto source = Numbered(2, 2);
    // The cast selects construction from the read-only interface; the next line goes through the
    // ordinary copy constructor.
    RegularGrid<int> copy(static_cast<const IReadOnlyRegularGrid<int>&>(source));
    auto assigned = source;
    copy(1, 1) = 99;
    assigned(0, 0) = 98;
    EXPECT_EQ(source(1, 1), 11);
    EXPECT_EQ(source(0, 0), 0);
}

TEST(RegularGrid, RecordRoundTripKeepsDimensionsAndCells)
{
    const auto grid = Numbered(3, 2);
    const KeyValueRecord record = grid.ToRecord();
    ASSERT_EQ(record.Count(), 3u);
    EXPECT_EQ(record.KeyAt(0), "Columns");
    EXPECT_EQ(record.KeyAt(1), "Rows");
    EXPECT_EQ(record.KeyAt(2), "Cells");
    // Columns outside, rows inside, the bottom row first.
    EXPECT_EQ(record.At("Cells").AsArray()[2].AsArray()[1].As<int>(), 21);
    EXPECT_EQ(RegularGrid<int>(record), grid);
}

TEST(RegularGrid, UnreadableRecordsAreRejectedWhole)
{
    const auto good = Numbered(2, 2).ToRecord();
    // Starts from a fresh copy of the good record, so a rejection can be traced to the one key
    // that was passed in.
    auto with = [&](const std::string& key, KeyValue value) {
        KeyValueRecord r = good;
        r.Add(key, std::move(value));
        return r;
    };
    // The second column has one cell although Rows says 2. In badCell the shape is right, but one
    // cell is text that is no number.
    KeyValue::ArrayType ragged{KeyValue(KeyValue::ArrayType{0, 1}), KeyValue(KeyValue::ArrayType{10})};
    KeyValue::ArrayType badCell{KeyValue(KeyValue::ArrayType{0, "x"}), KeyValue(KeyValue::ArrayType{10, 11})};
    const KeyValueRecord bad[] = {
        with("Columns", 3),     with("Rows", 1),          with("Columns", -2), with("Cells", ragged),
        with("Cells", badCell), with("Cells", "nothing"), with("Rows", 2.5),   KeyValueRecord(),
    };
    for (const auto& record : bad)
    {
        // The braces matter: with parentheses the statement would declare a new grid named record
        // and never read the record.
        EXPECT_ANY_THROW(RegularGrid<int>{record});
    }
}

TEST(GridExtensions, RandomScanDrawsOneKeyPerCellPerWalkAndSortsStably)
{
    RegularGrid<int> grid(2, 2, 0);
    // Keys are drawn in plain scan order: (0,0) gets 5, (1,0) gets 1, (0,1) gets 5 and (1,1) gets
    // 0. Sorting gives 0, 1, 5, 5, and the two fives keep their scan order.
    ScriptedRandom random({5, 1, 5, 0, /* second walk */ 0, 0, 0, 0});
    auto coords = GridExtensions::GetCoords(grid, random);
    EXPECT_EQ(Walk(coords), (std::vector<Coordinate>{{1, 1}, {1, 0}, {0, 0}, {0, 1}}));
    EXPECT_EQ(random.Calls().size(), 4u);
    // Walking the same range again draws four new keys. All are 0, so the stable sort leaves the
    // plain scan order.
    EXPECT_EQ(Walk(coords), (std::vector<Coordinate>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(random.Calls(), std::vector<std::string>(8, "Next()"));
}

TEST(GridExtensions, RandomScanRepeatsForTheSameSeed)
{
    RegularGrid<int> grid(5, 7, 0);
    Random a(42), b(42);
    const auto first = Walk(GridExtensions::GetCoords(grid, a));
    EXPECT_EQ(first, Walk(GridExtensions::GetCoords(grid, b)));
    EXPECT_EQ(first.size(), 35u);
    EXPECT_NE(first, Walk(GridExtensions::GetCoords(grid)));

    RegularGrid<int> single(1, 1, 0);
    Random c(7), reference(7);
    EXPECT_EQ(Walk(GridExtensions::GetCoords(single, c)), (std::vector<Coordinate>{{0, 0}}));
    reference.Next();
    // Even a single cell costs one draw, which leaves the generator where one Next() would.
    EXPECT_EQ(c, reference);
}

TEST(GridExtensions, DiagnosticStringPadsToTheWidestCellTopRowFirst)
{
    RegularGrid<int> grid(3, 2, 1);
    grid(2, 0) = 100;
    grid(0, 1) = -5;
    // The widest cell, 100, sets the width to three, so -5 gets one leading space. Row 1 is
    // printed before row 0.
    EXPECT_EQ(GridExtensions::ToDiagnosticString(grid), "[ -5,   1,   1]\n[  1,   1, 100]");
}
