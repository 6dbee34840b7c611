/*
 * Runs booster steps on small hand-written boards and compares what they report, such as cells
 * moved, destroyed or thawed, with the board they leave. Boards are written top row first while y
 * counts from the bottom, so {0, 0} is the lower left cell. A number is the level, g a group, f
 * the ice, m a magnet, # a Void cell and . an empty one. Apply sends the board through RunStep
 * with the fixture's config and a seed. Unusable input raises no exception here: the step runs and
 * MakeSense returns false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "rules/ActivateMagnetStep.h"
#include "rules/ExplodeCellStep.h"
#include "rules/ShuffleGridStep.h"
#include "rules/SimplifyGridStep.h"
#include "rules/SwitchCellsStep.h"
#include "rules/UndoStateStep.h"
#include "rules/UnfreezeGridStep.h"
#include "rules/UngroupCellStep.h"
#include "utilities/IndexExtensions.h"

using namespace RulesTest;

namespace
{
    struct BoosterSteps : ::testing::Test
    {
        // Tests change this config before Apply. GoogleTest builds a new fixture for each test, so
        // a changed multiplier or radius doesn't reach the next one.
        std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();

        template <typename TStep>
        std::shared_ptr<TStep> Apply(std::shared_ptr<TStep> step, const NumbersState& state, std::int32_t seed = 3)
        {
            return RunStep(std::move(step), config, Shared(state), seed);
        }
    };

    // How many cells hold each (level, ice, conduct): a shuffle keeps this.
    std::map<std::string, int> Census(const NumbersState& state)
    {
        std::map<std::string, int> census;
        for (const NumbersCell& cell : state)
        {
            // Special cells are not counted. Position and group are not in the key, so boards that
            // differ only in those give the same census.
            if (!cell.IsSpecial())
            {
                ++census[std::to_string(cell.Id) + "/" + std::to_string(cell.FreezeLevel) + "/" +
                         std::to_string(static_cast<int>(cell.Conduct))];
            }
        }
        return census;
    }
}

TEST_F(BoosterSteps, UngroupByEveryCellOneCellOrOneLevel)
{
    const NumbersState board = Board({"2g1 2g1 #", "3g2 2 3g2"});
    struct Case
    {
        std::shared_ptr<UngroupCellStep> step;
        std::vector<Coordinate> ungrouped;
    };
    // No argument takes the four grouped cells, a coordinate its own cell, an int16_t the grouped
    // cells of that level. {1, 0} holds a 2 without a group and {9, 9} lies outside, so neither
    // ungroups a cell. The lists run row by row from the bottom.
    const Case cases[] = {
        {std::make_shared<UngroupCellStep>(), {{0, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {std::make_shared<UngroupCellStep>(Coordinate{1, 1}), {{1, 1}}},
        {std::make_shared<UngroupCellStep>(Coordinate{1, 0}), {}},
        {std::make_shared<UngroupCellStep>(Coordinate{9, 9}), {}},
        {std::make_shared<UngroupCellStep>(std::int16_t{2}), {{0, 1}, {1, 1}}},
    };
    for (const auto& c : cases)
    {
        auto step = Apply(c.step, board);
        EXPECT_EQ(step->UngroupedCells() ? step->UngroupedCells()->Items() : std::vector<Coordinate>{}, c.ungrouped);
        for (Coordinate p : c.ungrouped)
        {
            EXPECT_EQ((*step->Final())[p].Group, 0);
        }
    }
}

TEST_F(BoosterSteps, ShuffleKeepsEveryCellAndBuildsAGroupWithoutBoosters)
{
    NumbersState board = Board({
        "1 3 1 3",
        "3 2 1 2",
        "1 3 2 3",
    });
    board.SetMinPossibleId(1);
    board.SetMaxCreatedId(4);
    // Which level gets the group depends on the seed, so this is counted over the 60 seeds and
    // checked once after the loop.
    int builtOnTwo = 0;
    for (std::int32_t seed = 0; seed < 60; ++seed)
    {
        auto step = Apply(std::make_shared<ShuffleGridStep>(), board, seed);
        ASSERT_TRUE(step->Moves()) << seed;
        EXPECT_EQ(step->Moves()->Count(), 12u);
        EXPECT_EQ(Census(*step->Final()), Census(board));
        // Sources are read from the starting board, so the 12 moves of the 4 x 3 grid count as
        // simultaneous, not as a chain.
        for (const Move& m : *step->Moves())
        {
            EXPECT_EQ((*step->Final())[m.To], board[m.From]);
        }
        // The level-2 cells (three of them, like every level) end side by side when 2 is chosen.
        std::vector<Coordinate> twos;
        for (Coordinate p : step->Final()->GetPlayableCoords())
        {
            if ((*step->Final())[p].Id == 2)
            {
                twos.push_back(p);
            }
        }
        // Each adjacent pair is found twice, from a and from b. Three cells in a row or an L have
        // 2 such pairs and so 4 links; a pair with the third cell apart has 2.
        int links = 0;
        for (Coordinate a : twos)
        {
            for (Coordinate b : twos)
            {
                links += Korvane::Utilities::IndexExtensions::IsNeighbor(a, b) ? 1 : 0;
            }
        }
        builtOnTwo += links >= 4 ? 1 : 0;
        // Some level's three cells form a connected shape every time.
        std::map<int, std::vector<Coordinate>> byLevel;
        for (Coordinate p : step->Final()->GetPlayableCoords())
        {
            byLevel[(*step->Final())[p].Id].push_back(p);
        }
        bool connected = false;
        for (const auto& [level, cells] : byLevel)
        {
            (void)level;
            int l = 0;
            for (Coordinate a : cells)
            {
                for (Coordinate b : cells)
                {
                    l += Korvane::Utilities::IndexExtensions::IsNeighbor(a, b) ? 1 : 0;
                }
            }
            connected |= l >= 4;
        }
        EXPECT_TRUE(connected) << seed;
    }
    EXPECT_GT(builtOnTwo, 0);
}

TEST_F(BoosterSteps, ShuffleBuildsFromFrozenCellsOnlyWhenNoLevelHasEnoughFreeOnes)
{
    // Level 1 has three cells only when its two frozen ones count; level 2 never has three.
    NumbersState board = Board({
        "1   2 3",
        "1f1 3 1f1",
        "1   2 3",
    });
    board.SetMinPossibleId(1);
    // Level 3 has three free cells, yet with the highest created level at 3 the shape is expected
    // from level 1 for each seed.
    board.SetMaxCreatedId(3);
    // Expects exactly three cells: 4 links are then two adjacent pairs, which joins them.
    auto linked = [](const std::vector<Coordinate>& cells) {
        int links = 0;
        for (Coordinate a : cells)
        {
            for (Coordinate b : cells)
            {
                links += Korvane::Utilities::IndexExtensions::IsNeighbor(a, b) ? 1 : 0;
            }
        }
        return links >= 4;
    };
    for (std::int32_t seed = 0; seed < 40; ++seed)
    {
        auto step = Apply(std::make_shared<ShuffleGridStep>(), board, seed);
        EXPECT_EQ(Census(*step->Final()), Census(board)) << "the frozen cells keep their ice";
        std::vector<Coordinate> unfrozen, frozen;
        for (Coordinate p : step->Final()->GetPlayableCoords())
        {
            const NumbersCell cell = (*step->Final())[p];
            if (cell.Id == 1)
            {
                (cell.IsFrozen() ? frozen : unfrozen).push_back(p);
            }
        }
        // Must end the test on failure, because the lambda below reads unfrozen[0] and
        // unfrozen[1].
        ASSERT_EQ(unfrozen.size(), 2u);
        // The shape takes the free cells first, then one frozen cell.
        const bool built = std::any_of(frozen.begin(), frozen.end(), [&](Coordinate f) {
            return linked({unfrozen[0], unfrozen[1], f});
        });
        EXPECT_TRUE(built) << "seed " << seed;
    }
}

TEST_F(BoosterSteps, ShuffleWithAMagnetOrTooFewNumbers)
{
    auto tiny = Apply(std::make_shared<ShuffleGridStep>(), Board({"1 . #"}));
    EXPECT_FALSE(tiny->MakeSense());

    // Each level has just two cells, too few for a shape of three, and the shuffle still goes
    // ahead.
    const NumbersState withMagnet = Board({"1 2 3m", "1f1 2 3"});
    auto step = Apply(std::make_shared<ShuffleGridStep>(), withMagnet);
    ASSERT_TRUE(step->MakeSense());
    EXPECT_EQ(Census(*step->Final()), Census(withMagnet)) << "ice and the magnet travel with their cells";
    EXPECT_NE(step->ToDiagnosticString().find("\nMoves:\n"), std::string::npos);
}

TEST_F(BoosterSteps, SwitchSwapsWholeCellsOrDoesNothing)
{
    const NumbersState board = Board({"3f1 5g2 #", "1 . 2"});
    // The ice travels with the 3, but the 5 arrives without its group. Naming the cells in the
    // other order gives the same board.
    auto step = Apply(std::make_shared<SwitchCellsStep>(Coordinate{0, 1}, Coordinate{1, 1}), board);
    EXPECT_TRUE(step->MakeSense());
    EXPECT_EQ(Rows(*step->Final())[0], "5 3f1 #");
    EXPECT_EQ(step->Move(), (Move{{0, 1}, {1, 1}}));
    auto reversed = Apply(std::make_shared<SwitchCellsStep>(Coordinate{1, 1}, Coordinate{0, 1}), board);
    EXPECT_EQ(Rows(*reversed->Final())[0], "5 3f1 #");

    // The same cell twice, an empty cell diagonally below, a Void cell two columns away and a
    // place outside the board.
    const std::pair<Coordinate, Coordinate> dropped[] = {
        {{0, 1}, {0, 1}}, {{0, 1}, {1, 0}}, {{0, 1}, {2, 1}}, {{0, 1}, {5, 5}}};
    for (auto [a, b] : dropped)
    {
        EXPECT_FALSE(Apply(std::make_shared<SwitchCellsStep>(a, b), board)->MakeSense());
    }
}

TEST_F(BoosterSteps, BombClearsItsSquareInsideTheBoardRecordingEachCell)
{
    config->scoreMultiplier = 5;
    const NumbersState board = Board({
        "1 2   3",
        "4 5f1 6m",
        "# 7   8",
    });
    // The square around {2, 2} has four cells inside the board. A destroyed cell is recorded with
    // 2 to the power of its level: 4, 64 for the magnet of level 6, and 8, together 76, which the
    // multiplier turns into 380. The frozen 5 loses its ice, survives and scores nothing.
    auto corner = Apply(std::make_shared<ExplodeCellStep>(Coordinate{2, 2}), board);
    ASSERT_TRUE(corner->Destroyed());
    EXPECT_EQ(corner->Destroyed()->Items(), (std::vector<DestroyedCell>{{1, 2, 4}, {2, 1, 64}, {2, 2, 8}}));
    EXPECT_EQ(corner->Defrosted()->Items(), (std::vector<Coordinate>{{1, 1}}));
    EXPECT_EQ(Rows(*corner->Final()), (std::vector<std::string>{"1 . .", "4 5 .", "# 7 8"}));
    EXPECT_EQ(corner->Final()->Score(), 5u * (64 + 8 + 4));

    auto middle = Apply(std::make_shared<ExplodeCellStep>(Coordinate{1, 1}), board);
    std::vector<Coordinate> order;
    for (const DestroyedCell& d : *middle->Destroyed())
    {
        order.push_back({d.x, d.y});
    }
    EXPECT_EQ(order, (std::vector<Coordinate>{{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}))
        << "columns outer, rows inner, each at its own place";

    EXPECT_FALSE(Apply(std::make_shared<ExplodeCellStep>(Coordinate{0, 0}), board)->MakeSense()) << "Void centre";
    config->explodeRadius = 0;
    EXPECT_FALSE(Apply(std::make_shared<ExplodeCellStep>(Coordinate{1, 1}), board)->MakeSense());
    // The largest 16-bit value: 1 + 32767 no longer fits in 16 bits, and the square must still be
    // cut to the board and give the same seven cells.
    config->explodeRadius = 32767;
    auto huge = Apply(std::make_shared<ExplodeCellStep>(Coordinate{1, 1}), board);
    EXPECT_EQ(huge->Destroyed()->Count(), 7u);
}

TEST_F(BoosterSteps, MagnetDestroysEveryNormalCellOfItsTarget)
{
    const NumbersState board = Board({"3m 3f2 1", "3 3g1 2m"});
    auto step = Apply(std::make_shared<ActivateMagnetStep>(Coordinate{0, 1}, std::int16_t{3}), board);
    ASSERT_TRUE(step->Destroyed());
    // Ice holds off the bomb but not the magnet: 3f2 goes at once for its full 2^3 = 8. The 3m
    // stays although its level matches.
    EXPECT_EQ(step->Destroyed()->Items(), (std::vector<DestroyedCell>{{0, 0, 8}, {1, 0, 8}, {1, 1, 8}}));
    EXPECT_EQ(Rows(*step->Final()), (std::vector<std::string>{"3m . 1", ". . 2m"}));

    // A level that is not on the board still makes a valid step, only without a destroyed list. A
    // coordinate without a magnet, like the 1 at {2, 1}, does not.
    auto none = Apply(std::make_shared<ActivateMagnetStep>(Coordinate{0, 1}, std::int16_t{7}), board);
    EXPECT_TRUE(none->MakeSense());
    EXPECT_FALSE(none->Destroyed());
    EXPECT_FALSE(Apply(std::make_shared<ActivateMagnetStep>(Coordinate{2, 1}, std::int16_t{3}), board)->MakeSense());
}

TEST_F(BoosterSteps, UnfreezeAndSimplifyStripTheBoard)
{
    const NumbersState board = Board({"3f2 2g1m 1", "# 4f1 5"});
    auto thaw = Apply(std::make_shared<UnfreezeGridStep>(), board);
    EXPECT_EQ(thaw->Defrosted()->Items(), (std::vector<Coordinate>{{1, 0}, {0, 1}}));
    EXPECT_FALSE(Apply(std::make_shared<UnfreezeGridStep>(), Board({"1 2"}))->MakeSense());

    auto simple = Apply(std::make_shared<SimplifyGridStep>(), board);
    // Only the levels remain: 3f2 loses both layers of ice in one step, and 2g1m its group and its
    // magnet.
    EXPECT_EQ(Rows(*simple->Final()), (std::vector<std::string>{"3 2 1", "# 4 5"}));
    EXPECT_EQ(simple->Changed()->Items(), (std::vector<Coordinate>{{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(simple->UngroupedCells()->Items(), (std::vector<Coordinate>{{1, 1}}));
    EXPECT_FALSE(Apply(std::make_shared<SimplifyGridStep>(), Board({"1 2"}))->MakeSense());
}

TEST_F(BoosterSteps, UndoStepReturnsTheRecordedCountersWithoutGroups)
{
    NumbersState recorded = Board({"2g1 2g1 2g1"});
    recorded.SetScore(10);
    recorded.SetMoves(3);
    NumbersState current = Board({"5 6 7"});
    current.SetScore(500);
    const auto record = Shared(recorded);
    auto step = Apply(std::make_shared<UndoStateStep>(record), current);
    EXPECT_EQ(step->Final()->Score(), 10u);
    EXPECT_EQ(step->Final()->Moves(), 3);
    EXPECT_EQ(Rows(*step->Final()), (std::vector<std::string>{"2 2 2"}));
    // The step hands out a copy: the record keeps its group 1 while the board returned has none.
    EXPECT_NE(step->Final(), record);
    EXPECT_EQ((*record)(0, 0).Group, 1);
    EXPECT_FALSE(Apply(std::make_shared<UndoStateStep>(nullptr), current)->MakeSense());
}
