/*
 * Runs the steps around a merge one at a time: counting the move, shrinking a group towards the
 * tapped cell, raising that cell, removing levels below the spawn window, thawing and freezing.
 * Each test writes its board and counters by hand, sends them through Apply and reads the step's
 * lists and its Final state. Where steps build on each other the order matters: the second shrink
 * layer starts from the Final of the first, because score and groups carry over. Boards are
 * written top row first, with y counted from the bottom.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "rules/FreezeCellsStep.h"
#include "rules/ImproveCellStep.h"
#include "rules/IncreaseMoveStep.h"
#include "rules/NormalizePotStep.h"
#include "rules/ShrinkCellsStep.h"
#include "rules/UnfreezeCellStep.h"
#include "utilities/Exceptions.h"

using namespace RulesTest;
using Korvane::Utilities::Direction;

namespace
{
    struct MergeSteps : ::testing::Test
    {
        std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();

        template <typename TStep>
        std::shared_ptr<TStep> Apply(std::shared_ptr<TStep> step, const NumbersState& state, std::int32_t seed = 3)
        {
            return RunStep(std::move(step), config, Shared(state), seed);
        }
    };

    // Works on a copy and returns it. The three numbers share one type and come as highest
    // created, lowest possible, highest possible, so a mix-up would compile.
    NumbersState WithCounters(NumbersState state, std::int32_t maxCreated, std::int32_t minPossible,
                              std::int32_t maxPossible)
    {
        state.SetMaxCreatedId(maxCreated);
        state.SetMinPossibleId(minPossible);
        state.SetMaxPossibleId(maxPossible);
        return state;
    }
}

TEST_F(MergeSteps, MoveCounterCountsAllThreeCounters)
{
    NumbersState state = Board({"1"});
    state.SetMoves(4);
    state.SetCurrentRangeMoves(2);
    // Starts at the largest 32-bit value to pin down the overflow: the counter has to wrap to the
    // smallest one, where a plain signed addition would be undefined behaviour.
    state.SetMovesForNextFreeze(std::numeric_limits<std::int32_t>::max());
    auto step = Apply(std::make_shared<IncreaseMoveStep>(), state);
    EXPECT_EQ(step->Final()->Moves(), 5);
    EXPECT_EQ(step->Final()->CurrentRangeMoves(), 3);
    EXPECT_EQ(step->Final()->MovesForNextFreeze(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(MergeSteps, ThreeInALineMergesInTwoLayersAndScoresEach)
{
    config->scoreMultiplier = 2;
    const NumbersState board = Board({
        "1   2   1",
        "3g1 3g1 3g1",
    });
    // One layer for each distance from the tapped cell, the farthest first: {2, 0} moves left in
    // layers[0], and {1, 0} follows in layers[1].
    const auto layers = NumbersUtils::GetShrinkDirections(NumbersUtils::GetCellsGroup(board, 0, 0), {0, 0});
    ASSERT_EQ(layers.size(), 2u);

    auto first = Apply(std::make_shared<ShrinkCellsStep>(layers[0]), board);
    EXPECT_EQ(first->Shrinks(), (std::vector<Shrink>{{{2, 0}, Direction::Left}}));
    // One cell of level 3 gives 2^3 = 8. The step reports this bare value, while the state's score
    // takes it times the multiplier, 16.
    EXPECT_EQ(first->Score(), 8u);
    EXPECT_EQ(first->Final()->Score(), 16u);
    EXPECT_FALSE(first->Spawned());
    EXPECT_EQ(first->Moves()->Items(), (std::vector<Move>{{{2, 1}, {2, 0}}})) << "other cells fall into the layer";
    const NumbersState& afterFirst = *first->Final();
    EXPECT_NE(afterFirst(0, 0).Group, 0) << "the two left keep a group although too few";
    EXPECT_EQ(afterFirst(0, 0).Group, afterFirst(1, 0).Group);

    // Continues from the first step's Final, so the score goes from 16 to 32. The tapped cell is
    // not part of either layer and adds nothing here.
    auto second = RunStep(std::make_shared<ShrinkCellsStep>(layers[1]), config, first->Final(), 4);
    EXPECT_EQ(second->Final()->Score(), 32u);
    EXPECT_NE((*second->Final())(0, 0).Group, 0) << "the tapped cell alone still carries a number";
    EXPECT_EQ(second->Moves()->Items(), (std::vector<Move>{{{1, 1}, {1, 0}}}));

    // A column tapped at its top: the rest of the group stays above the emptied cell.
    const NumbersState column = Board({"3g1", "3g1", "3g1"});
    const auto down = NumbersUtils::GetShrinkDirections(NumbersUtils::GetCellsGroup(column, 0, 2), {0, 2});
    auto bottom = Apply(std::make_shared<ShrinkCellsStep>(down[0]), column);
    EXPECT_EQ(bottom->Shrinks(), (std::vector<Shrink>{{{0, 0}, Direction::Top}}));
    EXPECT_FALSE(bottom->Moves());
    EXPECT_EQ(Rows(*bottom->Final())[2], ".");
    // A layer without cells is refused by the constructor, before the step can run.
    EXPECT_THROW(ShrinkCellsStep(std::vector<Shrink>{}), Korvane::Utilities::ArgumentException);
}

TEST_F(MergeSteps, RaisingTheTappedCellMovesTheSpawnWindow)
{
    struct Case
    {
        const char* name;
        std::int16_t level, potLimit;
        std::int32_t maxCreated, minPossible, maxPossible;
        std::int16_t expectedLevel; // -1: the number leaves the board
        std::int32_t expectedMaxCreated, expectedMin, expectedMax;
    };
    // A level that becomes the new highest usually slides the window by one: 5 rises to 6, and 1
    // to 4 becomes 2 to 5. A 3 that rises to 4 when 4 already exists moves nothing. With the limit
    // at 10, a 9 still becomes 10 but the window 6 to 9 stays, and a 10 leaves the board without
    // touching the counters. A limit of 0 stands for 32766, so 32766 and 32767 leave as well.
    const Case cases[] = {
        {"below the trail", 3, 10, 4, 1, 4, 4, 4, 1, 4},
        {"first 6 slides the window", 5, 10, 5, 1, 4, 6, 6, 2, 5},
        {"top level leaves the board", 10, 10, 10, 6, 9, -1, 10, 6, 9},
        {"no limit means 32766", 200, 0, 200, 196, 199, 201, 201, 197, 200},
        {"last level of 32766", 32766, 0, 32766, 1, 4, -1, 32766, 1, 4},
        {"16-bit top does not wrap", 32767, 0, 32767, 1, 4, -1, 32767, 1, 4},
        {"window capped at the limit", 8, 10, 8, 4, 7, 9, 9, 5, 8},
        {"window capped at the limit plus one", 9, 10, 9, 6, 9, 10, 10, 6, 9},
        {"window top stops at the limit plus one", 9, 10, 9, 9, 11, 10, 10, 9, 11},
    };
    for (const auto& c : cases)
    {
        config->potLimit = c.potLimit;
        NumbersState board = WithCounters(Board({"1 1"}), c.maxCreated, c.minPossible, c.maxPossible);
        // Starts with Addition scoring and nonzero last fields, so that the check below can tell
        // that the raise resets them.
        board.Cells()(0, 0) = NumbersCell(c.level, Scoring::Addition, Conduct::Normal, 3, 2);
        auto step = Apply(std::make_shared<ImproveCellStep>(Coordinate{0, 0}, Conduct::Normal, std::nullopt), board);
        const NumbersState& final = *step->Final();
        if (c.expectedLevel < 0)
        {
            EXPECT_TRUE(final(0, 0).IsEmpty()) << c.name;
        }
        else
        {
            EXPECT_EQ(final(0, 0), NumbersCell(c.expectedLevel, Scoring::PowerOfTwo, Conduct::Normal, 0, 0)) << c.name;
            EXPECT_EQ(final(0, 0).Scoring, Scoring::PowerOfTwo) << c.name;
        }
        EXPECT_EQ(final.MaxCreatedId(), c.expectedMaxCreated) << c.name;
        EXPECT_EQ(final.MinPossibleId(), c.expectedMin) << c.name;
        EXPECT_EQ(final.MaxPossibleId(), c.expectedMax) << c.name;
        // Addition scores the level itself: a 5 brings 5 points, not 2^5 = 32, and not the 6 it
        // becomes.
        EXPECT_EQ(final.Score(), static_cast<std::uint64_t>(c.level)) << c.name << ": scored before the rise";
    }
}

TEST_F(MergeSteps, NewRangeResetsItsMoveCount)
{
    config->ranges = {std::make_shared<TestRange>(), std::make_shared<TestRange>()};
    config->ranges[0]->hightestPot = 5;
    config->ranges[1]->lowestPot = 6;
    config->ranges[1]->hightestPot = 10;
    // A 5 rises to 6 and crosses into the second range, which clears the count. 3 to 4 and 7 to 8
    // stay inside their range and keep the 9.
    const std::pair<std::int16_t, std::int32_t> cases[] = {{5, 0}, {3, 9}, {7, 9}};
    for (auto [level, expectedRangeMoves] : cases)
    {
        // The highest created level equals the cell's own, so each rise here is a new highest.
        NumbersState board = WithCounters(Board({"1"}), level, 1, 4);
        board.Cells()(0, 0).Id = level;
        board.SetCurrentRangeMoves(9);
        auto step = Apply(std::make_shared<ImproveCellStep>(Coordinate{0, 0}, Conduct::Normal, std::nullopt), board);
        EXPECT_EQ(step->Final()->CurrentRangeMoves(), expectedRangeMoves) << level;
    }
}

TEST_F(MergeSteps, MagnetKeepsLevelAndIceAndOtherConductsAreRefused)
{
    const NumbersState board = Board({"4g2f1"});
    // Turning into a magnet costs the cell its group 2 but neither its level nor its ice. It still
    // scores 2^4 = 16, and the schema given here comes back from the step.
    auto step = Apply(std::make_shared<ImproveCellStep>(Coordinate{0, 0}, Conduct::Magnet, Schema({}, "line")), board);
    EXPECT_EQ(Rows(*step->Final()), (std::vector<std::string>{"4f1m"}));
    EXPECT_EQ(step->MagnetSchema()->Id, "line");
    EXPECT_EQ(step->Final()->Score(), 16u);
    EXPECT_EQ(step->Final()->MaxCreatedId(), 0) << "a magnet raises nothing";

    try
    {
        Apply(std::make_shared<ImproveCellStep>(Coordinate{0, 0}, Conduct::Bomb, std::nullopt), board);
        FAIL();
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "Unexpected Conduct 'Bomb'");
    }
}

TEST_F(MergeSteps, CellsBelowTheWindowAreDestroyedWithTheirOwnScore)
{
    config->scoreMultiplier = 10;
    // The window starts at 2, so the 1m and the 1g1 go whatever their conduct or group, while 2f1
    // sits on the lower bound and stays. Each destroyed cell gives 2^1 = 2, and 4 times 10 makes
    // 40.
    const NumbersState board = WithCounters(Board({"1m 3 #", "2f1 1g1 ."}), 6, 2, 5);
    auto step = Apply(std::make_shared<NormalizePotStep>(), board);
    ASSERT_TRUE(step->Destroyed());
    EXPECT_EQ(step->Destroyed()->Items(), (std::vector<DestroyedCell>{{1, 0, 2}, {0, 1, 2}}));
    EXPECT_EQ(Rows(*step->Final()), (std::vector<std::string>{". 3 #", "2f1 . ."}));
    EXPECT_EQ(step->Final()->Score(), 40u);

    auto nothing = Apply(std::make_shared<NormalizePotStep>(), WithCounters(Board({"3"}), 6, 2, 5));
    EXPECT_FALSE(nothing->MakeSense());
}

TEST_F(MergeSteps, ThawRemovesOneLevelAtAndBesideTheCells)
{
    const NumbersState board = Board({
        "1f2 1f1 1f1",
        "1f3 1f2 1f1",
        "1f1 1   1f1m",
    });
    // Reaches the cell itself and its direct neighbours, not the diagonal {1, 1}. A cell is listed
    // as soon as it loses one layer, even if ice remains: {0, 1} goes from 3 to 2.
    auto corner = Apply(std::make_shared<UnfreezeCellStep>(Coordinate{0, 2}), board);
    EXPECT_EQ(corner->Defrosted()->Items(), (std::vector<Coordinate>{{0, 2}, {1, 2}, {0, 1}}));
    EXPECT_EQ(Rows(*corner->Final()), (std::vector<std::string>{"1f1 1 1f1", "1f2 1f2 1f1", "1f1 1 1f1m"}));

    // {1, 1} is both a member and a neighbour of {1, 0}, yet drops only from 2 to 1. {1, 0} has no
    // ice and so is not listed.
    const CoordinateSet group{{1, 1}, {1, 0}};
    auto around = Apply(std::make_shared<UnfreezeCellStep>(group), board);
    EXPECT_EQ(around->Defrosted()->Items(), (std::vector<Coordinate>{{1, 1}, {0, 1}, {1, 2}, {2, 1}, {0, 0}, {2, 0}}));
    EXPECT_EQ((*around->Final())(1, 1).FreezeLevel, 1) << "once per step however many cells touch it";
    EXPECT_EQ((*around->Final())(2, 0).FreezeLevel, 0) << "magnets thaw too";

    auto dry = Apply(std::make_shared<UnfreezeCellStep>(Coordinate{0, 0}), Board({"1 2", "3 4"}));
    EXPECT_FALSE(dry->MakeSense());
}

TEST_F(MergeSteps, FreezesComeEveryFewMovesWithTheCorrectorPastTheLimit)
{
    struct Case
    {
        const char* name;
        std::int16_t step, corrector;
        std::int32_t rangeMoves, movesForNextFreeze;
        bool freezes;
    };
    // Up to 20 moves in the range the step of 5 decides alone. From 21 on the corrector is added:
    // 5 + 3 = 8, so 7 moves are too few. 5 - 5 = 0 falls back to 5, whereas a step of 0 is taken
    // as it is and needs no moves.
    const Case cases[] = {
        {"before the 5th move", 5, 0, 4, 4, false},
        {"on the 5th move", 5, 0, 5, 5, true},
        {"past the limit the corrector adds", 5, 3, 21, 7, false},
        {"past the limit, step plus corrector", 5, 3, 21, 8, true},
        {"at the limit the corrector waits", 5, 3, 20, 5, true},
        {"a zero sum falls back to the step", 5, -5, 21, 5, true},
        {"a zero sum still waits for the step", 5, -5, 21, 4, false},
        {"a zero step freezes at once", 0, 0, 0, 0, true},
    };
    for (const auto& c : cases)
    {
        config->ranges[0]->freezeIncStep = c.step;
        config->ranges[0]->freezeIncCorrector = c.corrector;
        NumbersState board = Board({"1 2 3", "2 3 1"});
        // A counter of 0 would make this the first freeze, which needs a group on the board, and
        // this board has none.
        board.SetFreezeCounter(1);
        board.SetCurrentRangeMoves(c.rangeMoves);
        board.SetMovesForNextFreeze(c.movesForNextFreeze);
        auto step = Apply(std::make_shared<FreezeCellsStep>(), board);
        EXPECT_EQ(step->MakeSense(), c.freezes) << c.name;
        if (c.freezes)
        {
            EXPECT_EQ(step->Final()->MovesForNextFreeze(), 0) << c.name;
            EXPECT_EQ(step->Final()->FreezeCounter(), 1 + step->FrozenCount()) << c.name;
        }
    }
}

TEST_F(MergeSteps, FreezeCountAndLevelFollowTheRange)
{
    // The level follows the counter as it stood before the step: at 4 the new ice has one layer
    // although the step takes the counter to 5 or 6. From 5 on it has two.
    for (std::int32_t counter : {1, 4, 5, 12})
    {
        std::set<int> counts;
        for (std::int32_t seed = 0; seed < 40; ++seed)
        {
            NumbersState board = Board({"1 2 3", "2 3 1", "3 1 2"});
            board.SetFreezeCounter(counter);
            board.SetMovesForNextFreeze(5);
            auto step = Apply(std::make_shared<FreezeCellsStep>(), board, seed);
            ASSERT_TRUE(step->Frozen());
            counts.insert(step->FrozenCount());
            for (Coordinate p : *step->Frozen())
            {
                EXPECT_EQ((*step->Final())[p].FreezeLevel, counter < 5 ? 1 : 2) << counter;
            }
        }
        // Over the 40 seeds both counts have to turn up, and no other.
        EXPECT_EQ(counts, (std::set<int>{1, 2})) << counter;
    }
}

TEST_F(MergeSteps, FirstFreezeOfAGameLandsNextToAGroup)
{
    NumbersState board = Board({
        "1 2   3",
        "2 3g1 3g1",
        "1 2   3g1",
    });
    board.SetMovesForNextFreeze(5);
    auto step = Apply(std::make_shared<FreezeCellsStep>(), board);
    ASSERT_TRUE(step->Frozen());
    // {0, 0} comes earlier in the grid but touches only ungrouped cells; {1, 0} borders on the 3g1
    // cells to its right and above.
    EXPECT_EQ(step->Frozen()->Items().front(), (Coordinate{1, 0})) << "first in grid order beside a group";
    for (Coordinate p : *step->Frozen())
    {
        EXPECT_EQ(board[p].Group, 0) << "grouped cells are spared the first time";
    }

    // When every candidate freezes, the grouped cells are still left alone.
    config->ranges[0]->requiredFreezeCountMin = 9;
    // Nine are asked for, but only the 9 - 3 = 6 cells without a group can be taken, so the step
    // freezes fewer than required and does not fail.
    config->ranges[0]->requiredFreezeCountMax = 9;
    auto all = Apply(std::make_shared<FreezeCellsStep>(), board);
    ASSERT_TRUE(all->Frozen());
    EXPECT_EQ(all->FrozenCount(), 6);
    for (Coordinate p : *all->Frozen())
    {
        EXPECT_EQ(board[p].Group, 0);
    }

    // The moves are more than enough, but a first freeze without a group to land beside is
    // skipped, and the counter stays at 0.
    NumbersState noGroup = Board({"1 2 3", "2 3 1"});
    noGroup.SetMovesForNextFreeze(9);
    auto nothing = Apply(std::make_shared<FreezeCellsStep>(), noGroup);
    EXPECT_FALSE(nothing->MakeSense());
    EXPECT_EQ(nothing->Final()->FreezeCounter(), 0);
}
