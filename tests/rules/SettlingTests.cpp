/*
 * Tests how a board comes to rest: cells fall, holes spawn, groups form, merge and break up, and
 * new or restored boards are set up. Most tests write a small board as text, run one tick through
 * the fixture and compare the moves, spawns and final cells. Where an effect takes several ticks,
 * the final board of one goes into the next. Two tests use random boards from fixed seeds and
 * check general rules instead of exact cells.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "SettledForm.h"
#include "rules/InitializeGridStep.h"
#include "rules/NormalizeGridStep.h"
#include "utilities/Exceptions.h"

using namespace RulesTest;
using Korvane::Utilities::OrderedSet;
using Korvane::Utilities::Random;

namespace
{
    // Both Tick overloads read the current config, so a test changes its fields, or replaces it,
    // before the tick that should see the change.
    struct Settling : ::testing::Test
    {
        std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();

        // Copies a board written in the test into a shared state of its own.
        std::shared_ptr<NormalizeGridStep> Tick(const NumbersState& state, std::int32_t seed = 5)
        {
            return RunStep(std::make_shared<NormalizeGridStep>(), config, Shared(state), seed);
        }

        // Takes the final state of an earlier tick as it is, which lets tests chain ticks without
        // a copy.
        std::shared_ptr<NormalizeGridStep> Tick(const std::shared_ptr<const NumbersState>& state, std::int32_t seed = 5)
        {
            return RunStep(std::make_shared<NormalizeGridStep>(), config, state, seed);
        }
    };

    std::vector<Move> MovesOf(const NormalizeGridStep& step)
    {
        // A missing list and an empty one both give an empty vector; a test that needs the
        // difference looks at Moves() itself.
        return step.Moves() ? step.Moves()->Items() : std::vector<Move>{};
    }

    // A shape of at least smallest x smallest cells with a group size of 2 to 4.
    std::shared_ptr<TestConfig> RandomShape(Random& dice, std::int32_t smallest)
    {
        // Upper bounds are exclusive: columns reach 7, rows 8 and the group size 4. The order of
        // the draws is part of the test data, since moving one changes the shapes and boards that
        // follow from the same dice.
        auto shape = std::make_shared<TestConfig>();
        shape->columns = static_cast<std::int16_t>(dice.Next(smallest, 8));
        shape->rows = static_cast<std::int16_t>(dice.Next(smallest, 9));
        shape->minCellsInGroup = static_cast<std::int16_t>(dice.Next(2, 5));
        shape->movableFrozenCell = dice.Next(2) == 1;
        return shape;
    }

    // Of twenty rolls per cell: one a Void cell, holes of them Empty, the next a magnet, the
    // next ice, the rest Normal cells of levels 1 to 3; with groups, a third of the cells
    // carry a group number of 1 to 3.
    NumbersState RandomBoard(const TestConfig& shape, Random& dice, int holes, bool groups)
    {
        NumbersState board(shape);
        for (Coordinate p : Korvane::Utilities::GridExtensions::GetCoords(board))
        {
            // With holes at 3, a 0 is Void, 1 to 3 are Empty, 4 is a magnet, 5 is ice of level 2
            // and 6 to 19 are Normal.
            const int roll = dice.Next(20);
            NumbersCell& cell = board.Cells()[p];
            if (roll == 0)
            {
                cell = NumbersCell::Void;
            }
            else if (roll <= holes)
            {
                cell = NumbersCell::Empty;
            }
            else
            {
                const auto level = static_cast<std::int16_t>(dice.Next(1, 4));
                // Without groups the && stops before its draw, so such a cell uses up only the
                // roll and the level.
                const auto group = static_cast<std::int16_t>(groups && dice.Next(3) == 0 ? dice.Next(1, 4) : 0);
                cell = NumbersCell(level, Scoring::PowerOfTwo, roll == holes + 1 ? Conduct::Magnet : Conduct::Normal,
                                   group, static_cast<std::int16_t>(roll == holes + 2 ? 2 : 0));
            }
        }
        return board;
    }
}

TEST_F(Settling, ColumnFallsOneRowInOneTickThenTheTopHoleSpawns)
{
    // The hole is at the bottom, and the moves are listed from the lowest cell up, each one row
    // down. The hole ends up at the top, where only the second tick fills it.
    auto first = Tick(Board({"3", "2", "1", "."}));
    EXPECT_EQ(MovesOf(*first), (std::vector<Move>{{{0, 1}, {0, 0}}, {{0, 2}, {0, 1}}, {{0, 3}, {0, 2}}}));
    EXPECT_FALSE(first->Spawned());
    EXPECT_EQ(Rows(*first->Final()), (std::vector<std::string>{".", "3", "2", "1"}));

    auto second = Tick(first->Final());
    EXPECT_FALSE(second->Moves());
    ASSERT_TRUE(second->Spawned());
    EXPECT_EQ(second->Spawned()->Items(), (std::vector<Coordinate>{{0, 3}}));
    const auto level = (*second->Final())(0, 3).Id;
    // The default spawn window is [1, 4), so the new level is 1, 2 or 3.
    EXPECT_TRUE(level >= 1 && level < 4);
    EXPECT_EQ((*second->Final())(0, 3).Scoring, Scoring::PowerOfTwo);
}

TEST_F(Settling, GroupedCellAboveAHoleFirstOnlyLosesItsGroup)
{
    auto first = Tick(Board({"2g1 2g1 2g1", ".   1   3"}));
    ASSERT_TRUE(first->Moves());
    // Present but empty: the tick changed the board by taking the cell out of its group, yet
    // nothing fell. The fall follows in the second tick.
    EXPECT_TRUE(first->Moves()->Empty());
    EXPECT_FALSE(first->Spawned());
    EXPECT_EQ(Rows(*first->Final())[1], ". 1 3");
    EXPECT_EQ((*first->Final())(0, 1).Group, 0);

    auto second = Tick(first->Final());
    EXPECT_EQ(MovesOf(*second), (std::vector<Move>{{{0, 1}, {0, 0}}}));
}

TEST_F(Settling, IceHoldsTheColumnAboveUntilTheHoleSpawns)
{
    // Ice that can't move lets nothing through from above, so the new cell appears in the hole
    // itself at the bottom, not at the top of the column.
    auto held = Tick(Board({"3", "2f1", "."}));
    EXPECT_FALSE(held->Moves());
    ASSERT_TRUE(held->Spawned());
    EXPECT_EQ(held->Spawned()->Items(), (std::vector<Coordinate>{{0, 0}}));

    config->movableFrozenCell = true;
    auto falls = Tick(Board({"3", "2f1", "."}));
    EXPECT_EQ(MovesOf(*falls).size(), 2u);
    EXPECT_EQ((*falls->Final())(0, 0).FreezeLevel, 1) << "the ice falls with its cell";
}

TEST_F(Settling, FallenCellJoinsItsGroupOnlyOnTheNextTick)
{
    // The 2 above the hole lands beside the group of 2s.
    const NumbersState board = Board({
        ".   2   1",
        "2g1 .   3",
        "2g1 2g1 3",
    });
    // The 2 lands with group 0 although it now touches the group on its left and below; the groups
    // are looked at again only in the next tick.
    auto landed = Tick(board);
    EXPECT_EQ(MovesOf(*landed), (std::vector<Move>{{{1, 2}, {1, 1}}}));
    EXPECT_EQ((*landed->Final())(1, 1).Group, 0);
    auto next = Tick(landed->Final());
    EXPECT_EQ((*next->Final())(1, 1).Group, (*next->Final())(0, 0).Group);
}

TEST_F(Settling, TornGroupsAreRenumberedAndSmallPiecesDissolve)
{
    // Group 7 is cut in two by a 1; the left piece's level area is big enough to keep it.
    const NumbersState board = Board({
        "2g7 1 2g7",
        "2g7 1 4",
        "2g7 1 3",
    });
    // The left column has three 2s, which meets the minimum, and goes from group 7 to 1. On the
    // right a single 2 is left, too few to stay grouped.
    auto tick = Tick(board);
    const auto rows = Rows(*tick->Final());
    EXPECT_EQ((*tick->Final())(0, 0).Group, 1);
    EXPECT_EQ((*tick->Final())(0, 2).Group, 1);
    EXPECT_EQ((*tick->Final())(2, 2).Group, 0) << "a lone piece of one cell";

    // A frozen start cell leaves its group but still uses up a number.
    auto frozenFirst = Tick(Board({"2g4f1 3g4 3g4 3g4"}));
    EXPECT_EQ(Rows(*frozenFirst->Final()), (std::vector<std::string>{"2f1 3g2 3g2 3g2"}));
}

TEST_F(Settling, AdjacentGroupsOfOneLevelMergeInOneTick)
{
    const NumbersState board = Board({
        "3   3   1",
        "2g1 2g2 1",
        "2g1 2g2 4",
    });
    // Groups 1 and 2 have two cells each, below the minimum of three, but touch along their whole
    // height and make four together. The checks compare the numbers with each other, so they don't
    // depend on which one is kept.
    auto tick = Tick(board);
    const NumbersState& final = *tick->Final();
    EXPECT_EQ(final(0, 0).Group, final(1, 0).Group);
    EXPECT_EQ(final(0, 1).Group, final(1, 1).Group);
    EXPECT_NE(final(0, 0).Group, 0);
}

TEST_F(Settling, FreeAreaOfThreeGetsOneSeedAndGrowsRingByRing)
{
    // Only the line of 2s can form a group.
    const NumbersState board = Board({
        "1 3 1 3 1",
        "2 2 2 1 3",
        "1 3 1 3 1",
    });
    // Count where the seed fell, so that the test can prove that forty seeds covered both cases.
    int middleSeed = 0, endSeed = 0;
    for (std::int32_t seed = 1; seed <= 40; ++seed)
    {
        auto seeded = Tick(board, seed);
        std::vector<Coordinate> grouped;
        for (std::int32_t x = 0; x < 3; ++x)
        {
            if ((*seeded->Final())(x, 1).Group != 0)
            {
                grouped.push_back({x, 1});
            }
        }
        // ASSERT, because the lines below read grouped[0].
        ASSERT_EQ(grouped.size(), 1u) << "one seed, seed " << seed;
        EXPECT_EQ((*seeded->Final())[grouped[0]].Group, 1) << "the largest group number plus one";
        Random seeds(seed);
        int ticks = 0;
        const auto settled = Settle(config, seeded->Final(), seeds, &ticks);
        EXPECT_EQ((*settled)(0, 1).Group, 1);
        EXPECT_EQ((*settled)(2, 1).Group, 1);
        // From the middle both neighbours join in one tick. From an end the middle joins first and
        // the far cell one tick later, which makes two.
        if (grouped[0].x == 1)
        {
            EXPECT_EQ(ticks, 1);
            ++middleSeed;
        }
        else
        {
            EXPECT_EQ(ticks, 2);
            ++endSeed;
        }
    }
    EXPECT_GT(middleSeed, 0);
    EXPECT_GT(endSeed, 0);
}

TEST_F(Settling, SettledBoardsHaveOneFormWhateverTheSeed)
{
    // The fixed seed gives the same 300 shapes and boards on each run, so a reported round can be
    // repeated.
    Random dice(2024);
    for (int round = 0; round < 300; ++round)
    {
        // Sides may be as short as 1, so boards with fewer cells than a group needs are covered
        // too.
        auto shape = RandomShape(dice, 1);
        // No groups yet: group numbers come only from settling.
        const NumbersState board = RandomBoard(*shape, dice, 3, false);
        Random seeds(round);
        const auto settled = Settle(shape, Shared(board), seeds);
        EXPECT_EQ(SettledFormFault(*settled, *shape), "") << "round " << round << "\n" << settled->ToDiagnosticString();
    }
}

TEST_F(Settling, TickThatLeavesTheBoardSettledIsRightAboutTheNextOne)
{
    // A group of two levels loses its small middle and is torn; the next tick numbers the
    // halves apart, so this one must not say settled.
    auto torn = Tick(Board({"3 1 3", "3g1 2g1 3g1", "3 1 3"}));
    EXPECT_FALSE(torn->LeavesSettled());
    EXPECT_TRUE(Tick(torn->Final())->MakeSense());

    // Boards with groups, torn or not, ice in and beside them, magnets and holes: whenever a
    // tick says it left the board settled, one more tick on it must change nothing.
    Random dice(77);
    int settledClaims = 0;
    for (int round = 0; round < 300; ++round)
    {
        auto shape = RandomShape(dice, 2);
        const NumbersState board = RandomBoard(*shape, dice, 2, true);
        // Tick reads the fixture's config, so it has to match the shape of this round's board
        // before the first tick.
        config = shape;
        std::shared_ptr<const NumbersState> state = Shared(board);
        // A board still changing after 60 ticks just ends its round; this test is about the
        // claims, not about how long settling takes.
        for (int tick = 0; tick < 60; ++tick)
        {
            // Ticks stay below 100, so no seed repeats between rounds: round 2, tick 5 uses 205.
            auto step = Tick(state, round * 100 + tick);
            if (!step->MakeSense())
            {
                break;
            }
            // Checked in one direction only: a tick that doesn't claim a settled board may still
            // have left one.
            if (step->LeavesSettled())
            {
                ++settledClaims;
                EXPECT_FALSE(Tick(step->Final(), round)->MakeSense()) << "round " << round << " tick " << tick << "\n"
                                                                      << step->Final()->ToDiagnosticString();
            }
            state = step->Final();
        }
    }
    // Without enough claims the check inside the loop would pass by never running.
    EXPECT_GT(settledClaims, 50);
}

TEST_F(Settling, NewBoardFillsEveryPlayableCellAndTracksTheHighestLevel)
{
    config->voidCells = {{0, 0}};
    auto empty = NumbersState(*config);
    empty.Cells()(0, 0) = NumbersCell::Void;
    // A level outside the spawn window [1, 4), so it can't be mistaken for a random one.
    config->initialValues[{1, 0}] = 9;
    auto step = RunStep(std::make_shared<InitializeGridStep>(), config, Shared(empty), 11);
    ASSERT_TRUE(step->Spawned());
    // 5 x 7 makes 35 cells, less the Void one. The preset cell is counted as spawned too.
    EXPECT_EQ(step->Spawned()->Count(), 34u);
    EXPECT_EQ(step->Spawned()->Items().front(), (Coordinate{1, 0}));
    const NumbersState& final = *step->Final();
    EXPECT_EQ(final(1, 0).Id, 9);
    // The preset is left out here, so the last check fails if its 9 gets into the highest level.
    int highestRandom = 0;
    for (Coordinate p : final.GetPlayableCoords())
    {
        if (p != Coordinate{1, 0})
        {
            EXPECT_TRUE(final[p].Id >= 1 && final[p].Id < 4);
            highestRandom = std::max<int>(highestRandom, final[p].Id);
        }
    }
    EXPECT_EQ(final.MaxCreatedId(), highestRandom) << "presets do not raise it";
}

TEST_F(Settling, FallbackHighestLevelComesFromTheLowestCell)
{
    // All presets on a 2 x 2 board.
    config->columns = 2;
    config->rows = 2;
    config->initialValues = {{{0, 0}, 6}, {{1, 0}, 7}, {{0, 1}, 5}, {{1, 1}, 4}};
    auto presets = RunStep(std::make_shared<InitializeGridStep>(), config, Shared(NumbersState(*config)), 1);
    // No level was drawn at random, so the highest level is derived from the lowest preset, 4. The
    // result 7 is also the largest preset; the restored board below tells the two apart.
    EXPECT_EQ(presets->Final()->MaxCreatedId(), 4 + 3);

    // A restored state without a highest level: its Void cell counts as the lowest.
    const auto restored = Shared(Board({"5 #", "6 7"}));
    auto restoredStep =
        RunStep(std::make_shared<InitializeGridStep>(restored), config, Shared(NumbersState(*config)), 1);
    // The Void cell enters with -2, which gives 1, although the largest number on the board is 7.
    EXPECT_EQ(restoredStep->Final()->MaxCreatedId(), -2 + 3);
    EXPECT_EQ(restored->MaxCreatedId(), 0) << "the saved state itself is left as it was";
    EXPECT_EQ(restoredStep->Spawned()->Items(), (std::vector<Coordinate>{{0, 0}, {1, 0}, {0, 1}}));
}

TEST_F(Settling, RestoredStateBecomesFinalItself)
{
    NumbersState saved = Board({"5 #", "6 7m"});
    // With a highest level already set no fallback is needed, so the step can hand back the saved
    // object itself; the check below compares pointers, not contents.
    saved.SetMaxCreatedId(7);
    const auto restored = Shared(saved);
    auto step = RunStep(std::make_shared<InitializeGridStep>(restored), config, Shared(NumbersState(*config)), 1);
    EXPECT_EQ(step->Final(), restored);
    EXPECT_TRUE(step->MakeSense());

    NumbersState withHole = Board({"5 .", "# 7m"});
    withHole.SetMaxCreatedId(7);
    auto holeStep =
        RunStep(std::make_shared<InitializeGridStep>(Shared(withHole)), config, Shared(NumbersState(*config)), 1);
    ASSERT_TRUE(holeStep->Spawned());
    // The Empty cell at (1, 1) stays out of the list as well as the Void one at (0, 1) is no
    // number: see the coordinates, which name the cells holding 7 and 5.
    EXPECT_EQ(holeStep->Spawned()->Items(), (std::vector<Coordinate>{{1, 0}, {0, 1}})) << "numbers only, not holes";

    const auto voidOnly = Shared(Board({"#"}));
    auto nothing = RunStep(std::make_shared<InitializeGridStep>(), config, voidOnly, 1);
    EXPECT_FALSE(nothing->MakeSense()) << "an all-Void board places nothing";
}

TEST_F(Settling, EmptySpawnWindowGivesItsBoundAndAReversedOneIsAClearError)
{
    NumbersState board = Board({". 1"});
    // Both bounds at 2 leave the window empty, and the draw then returns the lower bound.
    board.SetMinPossibleId(2);
    board.SetMaxPossibleId(2);
    auto empty = Tick(board);
    EXPECT_EQ((*empty->Final())(0, 0).Id, 2);

    // Now the window runs from 2 down to 1, which the draw rejects.
    board.SetMaxPossibleId(1);
    try
    {
        Tick(board);
        // Reached only if the tick didn't throw; an exception of another type isn't caught here
        // and fails the test as well.
        FAIL();
    }
    catch (const Korvane::Utilities::ArgumentOutOfRangeException& e)
    {
        // Looks for the sentence inside the message, so text around it may differ.
        EXPECT_NE(std::string(e.what()).find("'minValue' cannot be greater than maxValue."), std::string::npos);
    }
}
