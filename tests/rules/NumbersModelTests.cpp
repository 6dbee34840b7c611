/*
 * Checks the value types and helper functions beneath the game: cell scoring, equality and
 * predicates, board queries, and the NumbersUtils functions that find groups, falling cells,
 * shrink layers, magnet shapes and ranges. No game is run; each test builds cells, boards or
 * coordinate sets directly and compares the results with fixed tables. Order matters in several of
 * these results, because groups, moves and shrink layers are compared as sequences and not as
 * unordered sets. Drawn boards list the top row first, while y = 0 is the bottom row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "rules/NumbersUtils.h"
#include "utilities/Exceptions.h"

using namespace RulesTest;
using Korvane::Utilities::ArgumentException;
using Korvane::Utilities::ArgumentOutOfRangeException;
using Korvane::Utilities::Direction;
using Korvane::Utilities::InvalidOperationException;

namespace
{
    NumbersCell Cell(std::int16_t id, Scoring scoring, Conduct conduct = Conduct::Normal, std::int16_t group = 0,
                     std::int16_t ice = 0)
    {
        return NumbersCell(id, scoring, conduct, group, ice);
    }

    // Turns a missing set into an empty list so that it can be compared directly. Tests that must
    // prove that no group exists check the optional itself.
    std::vector<Coordinate> Members(const std::optional<CoordinateSet>& set)
    {
        return set ? set->Items() : std::vector<Coordinate>{};
    }
}

TEST(NumbersCell, ScoreByScoringType)
{
    struct Case
    {
        NumbersCell cell;
        std::uint64_t score;
    };
    // A power-of-two score is 1 shifted left by the id. Ids of 0 and below give 1, and from 64 on
    // the shift wraps, so 70 gives 2^(70 - 64) = 64. The wrap has to be explicit in the scoring
    // code, as C++ leaves shifting a 64-bit value by 64 or more undefined. Addition returns the id
    // itself but never less than 0.
    const Case cases[] = {
        {Cell(10, Scoring::PowerOfTwo), 1024},
        {Cell(0, Scoring::PowerOfTwo), 1},
        {Cell(-5, Scoring::PowerOfTwo), 1},
        {Cell(63, Scoring::PowerOfTwo), std::uint64_t{1} << 63},
        {Cell(64, Scoring::PowerOfTwo), 1},
        {Cell(70, Scoring::PowerOfTwo), 64},
        {Cell(7, Scoring::Addition), 7},
        {Cell(-3, Scoring::Addition), 0},
        {Cell(9, Scoring::Zero), 0},
        {NumbersCell::Void, 0},
        {NumbersCell::Empty, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.cell.Score(), c.score) << c.cell.Id;
    }
    // The exception is caught by hand because its parameter name and text are checked too.
    // Searching backwards from position 0 can only match at the start, so this tests a prefix and
    // allows further text after it.
    try
    {
        (void)Cell(3, static_cast<Scoring>(5)).Score();
        FAIL();
    }
    catch (const ArgumentOutOfRangeException& e)
    {
        EXPECT_EQ(e.ParamName(), "Scoring");
        EXPECT_EQ(std::string(e.what()).rfind("Unexpected scoring type - 5", 0), 0u) << e.what();
    }
}

TEST(NumbersCell, EqualityIgnoresScoringOnly)
{
    const NumbersCell base = Cell(3, Scoring::PowerOfTwo, Conduct::Normal, 2, 1);
    EXPECT_EQ(base, Cell(3, Scoring::Addition, Conduct::Normal, 2, 1));
    EXPECT_NE(base, Cell(4, Scoring::PowerOfTwo, Conduct::Normal, 2, 1));
    EXPECT_NE(base, Cell(3, Scoring::PowerOfTwo, Conduct::Magnet, 2, 1));
    EXPECT_NE(base, Cell(3, Scoring::PowerOfTwo, Conduct::Normal, 0, 1));
    EXPECT_NE(base, Cell(3, Scoring::PowerOfTwo, Conduct::Normal, 2, 0));
    // The two cells differ in scoring, conduct, group and ice but share id 3 and the same hash.
    // Equal cells therefore hash alike, while unequal cells with one id collide and are told apart
    // by equality.
    EXPECT_EQ(std::hash<NumbersCell>{}(base), std::hash<NumbersCell>{}(Cell(3, Scoring::Zero, Conduct::Bomb)));
}

TEST(NumbersCell, PredicatesTreatOnlyMinusOneAndMinusTwoAsSpecial)
{
    struct Case
    {
        NumbersCell cell;
        bool regular, normal, magnet, booster, frozen, grouped;
    };
    // The special ids win over everything else: id -2 with magnet conduct, a group and ice still
    // answers false throughout, whereas -3 counts as an ordinary number. An unknown conduct such
    // as 7 is not regular and hides its group and ice, yet still counts as a booster, as magnet
    // and bomb do.
    const Case cases[] = {
        {NumbersCell::Empty, false, false, false, false, false, false},
        {Cell(-2, Scoring::Zero, Conduct::Magnet, 1, 1), false, false, false, false, false, false},
        {Cell(-3, Scoring::Zero), true, true, false, false, false, false},
        {Cell(2, Scoring::Zero, Conduct::Magnet, 1, 1), true, false, true, true, true, true},
        {Cell(2, Scoring::Zero, Conduct::Bomb), true, false, false, true, false, false},
        {Cell(2, Scoring::Zero, static_cast<Conduct>(7), 1, 1), false, false, false, true, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.cell.IsRegular(), c.regular) << c.cell.Id;
        EXPECT_EQ(c.cell.IsNormal(), c.normal) << c.cell.Id;
        EXPECT_EQ(c.cell.IsMagnet(), c.magnet) << c.cell.Id;
        EXPECT_EQ(c.cell.IsBooster(), c.booster) << c.cell.Id;
        EXPECT_EQ(c.cell.IsFrozen(), c.frozen) << c.cell.Id;
        EXPECT_EQ(c.cell.InGroup(), c.grouped) << c.cell.Id;
    }
}

TEST(NumbersState, MovesAndIceAreSeenOnTheBoard)
{
    EXPECT_FALSE(Board({"1 2", "2 1"}).HasMoves());
    // One cell with a group number is enough to report a move, even without a neighbour in that
    // group; the query trusts the stored numbers. A single magnet is enough as well.
    EXPECT_TRUE(Board({"1 2", "2 1g1"}).HasMoves());
    EXPECT_TRUE(Board({"1 2", "2 1m"}).HasMoves());
    EXPECT_FALSE(Board({"1 2", "2 1"}).HasFrozenCells());
    EXPECT_TRUE(Board({"1 2f1", "2 1"}).HasFrozenCells());

    // Playable means inside the board and not void. The empty cell at {0, 0} therefore counts, the
    // void at {1, 0} does not, and {2, 0} outside the board answers false instead of throwing.
    const NumbersState holes = Board({"# 1", ". #"});
    EXPECT_EQ((std::vector<Coordinate>(holes.GetPlayableCoords().begin(), holes.GetPlayableCoords().end())),
              (std::vector<Coordinate>{{0, 0}, {1, 1}}));
    EXPECT_TRUE(holes.IsPlayableCell(0, 0));
    EXPECT_FALSE(holes.IsPlayableCell(1, 0));
    EXPECT_FALSE(holes.IsPlayableCell(2, 0));
}

TEST(NumbersState, DiagnosticStringShowsFourPaddedBlocksTopRowFirst)
{
    const NumbersState state = Board({"10g12 1", "3f2 2m"});
    // The blocks show score, group, ice and conduct. Each block is padded to its own widest entry:
    // 1024 makes the scores four characters wide and group 12 makes the groups two wide, while ice
    // needs no padding.
    EXPECT_EQ(state.ToDiagnosticString(), "[1024, ___2] -- [12, _0] -- [0, 0] -- [N, N]\n"
                                          "[___8, ___4] -- [_0, _0] -- [2, 0] -- [N, M]");
}

TEST(NumbersUtils, GroupIsTheConnectedRegionOfOneGroupNumber)
{
    const NumbersState state = Board({
        "2g1 5g1 3g2",
        "2g1 .   3g1",
        "2g1 2g1 2",
    });
    // The walk goes deep before it goes wide, up the left column and across to {1, 2} before it
    // returns for {1, 0}. The 5 at {1, 2} belongs because the group number decides, not the id.
    EXPECT_EQ(Members(NumbersUtils::GetCellsGroup(state, 0, 0)),
              (std::vector<Coordinate>{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 0}}));
    // In order: an empty cell, a cell without a group and two positions outside the board. All
    // give no value, not an empty set.
    for (Coordinate p : {Coordinate{1, 1}, Coordinate{2, 0}, Coordinate{-1, 0}, Coordinate{3, 3}})
    {
        EXPECT_FALSE(NumbersUtils::GetCellsGroup(state, p)) << p.x << "," << p.y;
    }
    // This cell also carries group 1, but no neighbour of that group touches it, so it forms a
    // region of its own.
    EXPECT_EQ(Members(NumbersUtils::GetCellsGroup(state, 2, 1)), (std::vector<Coordinate>{{2, 1}}));
    NumbersState voidWithGroup = Board({"#"});
    voidWithGroup.Cells()(0, 0).Group = 1;
    EXPECT_FALSE(NumbersUtils::GetCellsGroup(voidWithGroup, 0, 0));
}

TEST(NumbersUtils, MovabilityAndItsErrors)
{
    TestConfig config;
    const NumbersState state = Board({"1f1 2m #", "3 . 4"});
    // A magnet moves like a normal cell, a void never moves, and a frozen cell moves only when the
    // config allows it.
    EXPECT_TRUE(NumbersUtils::IsCellMovable(state, config, 1, 1));
    EXPECT_FALSE(NumbersUtils::IsCellMovable(state, config, 0, 1));
    EXPECT_FALSE(NumbersUtils::IsCellMovable(state, config, 2, 1));
    config.movableFrozenCell = true;
    EXPECT_TRUE(NumbersUtils::IsCellMovable(state, config, 0, 1));
    EXPECT_FALSE(NumbersUtils::IsCellMovable(state, config, 2, 1));

    try
    {
        NumbersUtils::IsCellMovable(state, config, 3, -1);
        FAIL();
    }
    catch (const ArgumentOutOfRangeException& e)
    {
        EXPECT_STREQ(e.what(), "Coordinate (3:-1) is out of grid bounds");
    }
    // An empty position is a caller's error and throws, unlike a void one, which simply answers
    // false above.
    try
    {
        NumbersUtils::IsCellMovable(state, config, 1, 0);
        FAIL();
    }
    catch (const ArgumentException& e)
    {
        EXPECT_STREQ(e.what(), "There is no cell at coordinate (1:0) (it is empty)");
    }
}

TEST(NumbersUtils, FallingColumnIsFoundAsTheMovesAreApplied)
{
    TestConfig config;
    // GetMoves works out each move as the loop asks for it, reading the board as it is at that
    // moment. The state is taken by value so that the loop can alter it without touching the
    // caller's board.
    auto applyWhileWalking = [&](NumbersState state, bool apply) {
        std::vector<Move> moves;
        for (Move m : NumbersUtils::GetMoves(state, config))
        {
            moves.push_back(m);
            if (apply)
            {
                // The target has to be written before the source is cleared, otherwise the moving
                // cell would be lost.
                state.Cells()[m.To] = state(m.From.x, m.From.y);
                state.Cells()[m.From] = NumbersCell::Empty;
            }
        }
        return moves;
    };
    const NumbersState column = Board({"3", "2", "1", "."});
    // Each applied move empties the position that the next cell up falls into, so the whole column
    // shifts down by one. Without applying them, only the lowest number has an empty cell beneath
    // it.
    EXPECT_EQ(applyWhileWalking(column, true),
              (std::vector<Move>{{{0, 1}, {0, 0}}, {{0, 2}, {0, 1}}, {{0, 3}, {0, 2}}}));
    EXPECT_EQ(applyWhileWalking(column, false), (std::vector<Move>{{{0, 1}, {0, 0}}}));

    EXPECT_TRUE(applyWhileWalking(Board({"3", "2f1", "."}), true).empty()) << "ice holds the column";
    EXPECT_EQ(applyWhileWalking(Board({"3m", "."}), true).size(), 1u) << "a magnet falls";
    EXPECT_TRUE(applyWhileWalking(Board({"3", "#", "."}), true).empty()) << "nothing falls through a hole";

    const NumbersState two = Board({"1 2", ". ."});
    std::vector<Move> filtered;
    // Both columns could fall, but the filter admits only positions with x = 1.
    for (Move m : NumbersUtils::GetMoves(two, config, [](Coordinate p) { return p.x == 1; }))
    {
        filtered.push_back(m);
    }
    EXPECT_EQ(filtered, (std::vector<Move>{{{1, 1}, {1, 0}}}));
}

TEST(NumbersUtils, ShrinkLayersRunFarthestFirstTowardTheTappedCell)
{
    struct Case
    {
        std::vector<Coordinate> group;
        Coordinate tapped;
        // Outer order is the order of play, and the shrinks inside one layer happen together. Each
        // shrink names a cell and the direction of its neighbour one step nearer to the tap.
        std::vector<std::vector<Shrink>> layers;
    };
    // In the first case {0, 2} is two steps from the tap and goes first, moving down; {0, 1} and
    // {1, 0} follow together. Tapping the middle of a line puts both ends into one layer, and a
    // group of one cell has no layers.
    const Case cases[] = {
        {{{0, 0}, {0, 1}, {0, 2}, {1, 0}},
         {0, 0},
         {{{{0, 2}, Direction::Bottom}}, {{{0, 1}, Direction::Bottom}, {{1, 0}, Direction::Left}}}},
        {{{0, 0}, {1, 0}, {2, 0}}, {0, 0}, {{{{2, 0}, Direction::Left}}, {{{1, 0}, Direction::Left}}}},
        {{{0, 0}, {1, 0}, {2, 0}}, {1, 0}, {{{{0, 0}, Direction::Right}, {{2, 0}, Direction::Left}}}},
        // A square: the far corner is reached first from the cell found first, the upper one.
        {{{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {0, 0},
         {{{{1, 1}, Direction::Left}}, {{{0, 1}, Direction::Bottom}, {{1, 0}, Direction::Left}}}},
        {{{4, 4}}, {4, 4}, {}},
    };
    for (const auto& c : cases)
    {
        CoordinateSet group;
        group.AddRange(c.group);
        const CoordinateSet before = group;
        EXPECT_EQ(NumbersUtils::GetShrinkDirections(group, c.tapped), c.layers);
        // Working out the layers must leave the caller's group untouched.
        EXPECT_EQ(group, before);
    }
    // A missing group, such as a lookup on an ungrouped cell returns, is accepted and gives no
    // layers.
    EXPECT_TRUE(NumbersUtils::GetShrinkDirections(std::optional<CoordinateSet>{}, {0, 0}).empty());
}

TEST(NumbersUtils, MagnetShapesMatchUpToTranslation)
{
    const auto line3 = Schema({{0, 0}, {1, 0}, {2, 0}});
    const auto shiftedLine3 = Schema({{2, 0}, {3, 0}, {4, 0}});
    const auto empty = Schema({});
    const auto ell = Schema({{0, 0}, {0, 1}, {1, 0}});
    struct Case
    {
        MagnetSchema schema;
        std::vector<Coordinate> group;
        bool matches;
    };
    // Shapes may be shifted but not turned or mirrored: the flat line rejects a column, and the
    // ell rejects its mirror image. Extra cells can also break a match, as when the ell meets a
    // full square. A schema without cells accepts the groups tried here.
    const Case cases[] = {
        {line3, {{1, 3}, {2, 3}, {3, 3}}, true},
        {line3, {{2, 1}, {2, 2}, {2, 3}}, false},
        {line3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
        {line3, {{1, 1}, {2, 1}}, false},
        {empty, {{0, 0}}, true},
        {empty, {{0, 0}, {4, 6}, {2, 2}}, true},
        {shiftedLine3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true},
        // The compared box starts at the group's own extent, so a schema drawn away from the
        // origin still matches the plain line of three.
        {shiftedLine3, {{0, 0}, {1, 0}, {2, 0}}, true},
        {shiftedLine3, {{0, 0}, {0, 1}, {0, 2}}, false},
        {ell, {{3, 3}, {3, 4}, {4, 3}}, true},
        {ell, {{3, 3}, {4, 4}, {4, 3}}, false},
        {ell, {{3, 3}, {3, 4}, {4, 3}, {4, 4}}, false},
    };
    for (const auto& c : cases)
    {
        CoordinateSet group;
        group.AddRange(c.group);
        EXPECT_EQ(NumbersUtils::MatchesSchema(c.schema, group), c.matches)
            << c.schema.Coords.Count() << " cells against " << c.group.size();
    }

    TestConfig config;
    // Order is significant: the column group fits both schemas and gets the first one. The row
    // fails the first and falls through to the schema without cells, which would hide the others
    // if it stood at the front.
    config.magnetSchemas = {Schema({{0, 0}, {0, 1}, {0, 2}}, "column"), Schema({}, "any")};
    CoordinateSet column{{1, 1}, {1, 2}, {1, 3}};
    CoordinateSet row{{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(NumbersUtils::GetMagnetSchema(config, column)->Id, "column");
    EXPECT_EQ(NumbersUtils::GetMagnetSchema(config, row)->Id, "any");
    config.magnetSchemas.clear();
    EXPECT_FALSE(NumbersUtils::GetMagnetSchema(config, row));
}

TEST(NumbersUtils, CurrentRangeHoldsMaxCreatedIdOrIsTheLast)
{
    TestConfig config;
    // Bounds are inclusive and the first range that holds the id wins. Ids 5 and 6 also lie in the
    // last range, 4 to 9, but resolve to the first and second. Ids 0 and 40 fit none and fall back
    // to the last range.
    config.ranges = {std::make_shared<TestRange>(), std::make_shared<TestRange>(), std::make_shared<TestRange>()};
    config.ranges[0]->lowestPot = 1;
    config.ranges[0]->hightestPot = 5;
    config.ranges[1]->lowestPot = 6;
    config.ranges[1]->hightestPot = 8;
    config.ranges[2]->lowestPot = 4;
    config.ranges[2]->hightestPot = 9;
    const std::pair<int, int> cases[] = {{0, 2}, {1, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 2}, {40, 2}};
    for (auto [maxCreated, expected] : cases)
    {
        NumbersState state(config);
        state.SetMaxCreatedId(maxCreated);
        // Compares addresses, so the function has to return the config's own range object and not
        // an equal copy.
        EXPECT_EQ(&NumbersUtils::GetCurrentNumbersRange(state, config), config.ranges[expected].get()) << maxCreated;
    }
    config.ranges.clear();
    // Without any range there is no last one to fall back on, so the lookup throws.
    EXPECT_THROW(NumbersUtils::GetCurrentNumbersRange(NumbersState(config), config), InvalidOperationException);
}

TEST(NumbersUtils, ShortTextsOfMovesAndShrinks)
{
    EXPECT_EQ(Move({1, 2}, {1, 1}).ToString(), "1:2 to 1:1");
    EXPECT_EQ(Shrink({0, 3}, Direction::Bottom).ToString(), "0:3 to Bottom");
    EXPECT_EQ(BehaviourExtensions::ToShortString(Conduct::Magnet), "M");
}
