/*
 * Plays NumbersGame from fixed seeds and checks three results of its actions: the list of steps
 * returned, the state left behind and the undo records kept. Games start either from a generated
 * board or from one drawn as strings, which the fixture turns into a continued game whose config
 * matches the board's size. Drawn boards list the top row first while y counts from the bottom, so
 * {0, 0} is the first entry of the last string. The earlier tests pin single rules on small
 * boards; the last two run longer seeded games to check repeatability and the rules that must hold
 * after every action.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "SettledForm.h"
#include "rules/ImproveCellStep.h"
#include "rules/InitializeGridStep.h"
#include "rules/NormalizePotStep.h"
#include "rules/UnfreezeCellStep.h"
#include "rules/NumbersGame.h"
#include "rules/ExplodeCellStep.h"
#include "rules/ShuffleGridStep.h"
#include "utilities/Exceptions.h"

using namespace RulesTest;
using Korvane::Utilities::Random;

namespace
{
    // Reduces steps to their class names, in execution order, so that tests can compare a recipe
    // or a whole trace as plain strings.
    std::vector<std::string> Names(const NumbersSteps& steps)
    {
        std::vector<std::string> names;
        for (const auto& step : steps)
        {
            names.push_back(step->ClassName());
        }
        return names;
    }

    struct Game : ::testing::Test
    {
        // GoogleTest builds a new fixture for each test, so edits to this config never reach
        // another test. Games receive the same shared object, and a test can therefore still
        // change a setting after a game has been created. The single schema is a horizontal line
        // of three.
        std::shared_ptr<TestConfig> config = [] {
            auto c = std::make_shared<TestConfig>();
            c->magnetSchemas = {Schema({{0, 0}, {1, 0}, {2, 0}})};
            return c;
        }();

        // A game continued from a hand-built board.
        std::unique_ptr<NumbersGame> Restored(NumbersState board, std::int32_t seed = 9)
        {
            // The config must carry the drawn board's size before the game is constructed from it,
            // because the fixture's default size need not match the strings.
            config->columns = static_cast<std::int16_t>(board.Columns());
            config->rows = static_cast<std::int16_t>(board.Rows());
            // A highest created id of 0 is taken to mean that the test set no id limits, and
            // defaults are filled in. A test that needs its own limits must set a nonzero
            // MaxCreatedId, and then has to supply the other two as well, since all three are
            // skipped together.
            if (board.MaxCreatedId() == 0)
            {
                board.SetMaxCreatedId(3);
                board.SetMinPossibleId(1);
                board.SetMaxPossibleId(4);
            }
            auto game = std::make_unique<NumbersGame>(config, seed);
            game->InitializeGame(Shared(board));
            return game;
        }
    };
}

TEST_F(Game, NewGameFillsTheBoardAroundItsVoidCellsAndSettles)
{
    config->voidCells = {{0, 0}, {9, 9}};
    NumbersGame game(config, 5);
    // The void cell is already in place after construction, before InitializeGame fills the rest.
    // The second configured void, {9, 9}, must not disturb the setup.
    EXPECT_TRUE((*game.State())(0, 0).IsVoid());
    // A null state asks for a new game, which generates its board; Restored passes a board
    // instead.
    const auto steps = game.InitializeGame(nullptr);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front()->Kind(), NumbersStepKind::InitializeGrid);
    EXPECT_EQ(steps.back()->Final(), game.State());
    EXPECT_EQ(SettledFormFault(*game.State(), *config), "");
    EXPECT_FALSE(game.CanPerformUndo());
    // Filling the board is not an undoable action, so there is no last action to report and asking
    // for one throws.
    EXPECT_THROW(game.LastAction(), Korvane::Utilities::InvalidOperationException);
}

TEST_F(Game, TapWithoutAGroupRecordsAnUndoPointAndChangesNothing)
{
    auto game = Restored(Board({"1 2 3", "2 3 1"}));
    const auto before = game->State();
    // {0, 0} is a cell without a group and {7, 7} lies outside the 3 by 2 board. Both taps return
    // no steps, yet each one adds a record, which is why two records are expected below.
    EXPECT_TRUE(game->ShrinkGroup({0, 0}).empty());
    EXPECT_TRUE(game->ShrinkGroup({7, 7}).empty());
    EXPECT_EQ(game->State(), before);
    ASSERT_EQ(game->RecordedStates().size(), 2u);
    EXPECT_EQ(game->RecordedStates().back().State, before);
    EXPECT_EQ(game->LastAction(), NumbersAction::Shrink);
}

TEST_F(Game, MergeRunsItsRecipeInOrder)
{
    // With no schemas the line of three cannot become a magnet, so the merge takes the plain path.
    config->magnetSchemas.clear();
    auto game = Restored(Board({
        "1   3   1",
        "3   1   3",
        "2g1 2g1 2g1",
    }));
    // Tapping the left end puts {2, 0} two cells away and {1, 0} one cell away. The group
    // collapses in two layers, farthest first, which gives the two ShrinkCellsStep entries before
    // the improvement.
    const auto steps = game->ShrinkGroup({0, 0});
    const auto names = Names(steps);
    // Only the first four names are fixed. Whatever follows the improvement depends on how the
    // board settles, so the size is a lower bound.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "IncreaseMoveStep");
    EXPECT_EQ(names[1], "ShrinkCellsStep") << "nothing to thaw, so that step was dropped";
    EXPECT_EQ(names[2], "ShrinkCellsStep");
    EXPECT_EQ(names[3], "ImproveCellStep");
    EXPECT_EQ(game->State()->Moves(), 1);
    // Three merged cells of level 2 are worth 2^2 = 4 each, so the score goes from 0 to 12.
    EXPECT_EQ(game->State()->Score(), 3u * 4u);
    for (std::size_t i = 1; i < steps.size(); ++i)
    {
        // Each step has to start from the state the previous one ended with; a gap would mean a
        // change that no step reports.
        EXPECT_EQ(steps[i]->Initial(), steps[i - 1]->Final());
    }
}

TEST_F(Game, MergeThawsAroundTheTappedCellOrTheWholeGroup)
{
    config->magnetSchemas.clear();
    // The ice touches the group's far end only, not the tapped cell.
    const NumbersState board = Board({"3 1 4f1", "2g1 2g1 2g1"});
    // The ice at {2, 1} sits above {2, 0}, the far end of the group. Thawing around the whole
    // group reaches it, while thawing around the tap at {0, 0} does not, and then no UnfreezeCell
    // step appears at all. The optional keeps that case apart from a step with an empty set.
    for (bool aroundTapOnly : {false, true})
    {
        config->neighborUnfreeze = aroundTapOnly;
        auto game = Restored(board);
        std::optional<CoordinateSet> thawed;
        for (const auto& step : game->ShrinkGroup({0, 0}))
        {
            if (step->Kind() == NumbersStepKind::UnfreezeCell)
            {
                thawed = step->As<UnfreezeCellStep>().Defrosted();
            }
        }
        EXPECT_EQ(thawed.has_value(), !aroundTapOnly) << "tap only " << aroundTapOnly;
        if (thawed)
        {
            EXPECT_EQ(thawed->Items(), (std::vector<Coordinate>{{2, 1}}));
        }
    }
}

TEST_F(Game, LineOfThreeBecomesAMagnetOnlyWhereTheRangeAllowsIt)
{
    const NumbersState board = Board({"1 3 1", "3 1 3", "2g1 2g1 2g1"});
    for (bool allowed : {true, false})
    {
        // The group matches the fixture's schema in both rounds, so this flag alone decides the
        // outcome.
        config->ranges[0]->canMagnetSpawn = allowed;
        auto game = Restored(board);
        const auto steps = game->ShrinkGroup({0, 0});
        // Points into a step owned by the steps list, so it is valid only while that list lives.
        const ImproveCellStep* improve = nullptr;
        for (const auto& step : steps)
        {
            if (step->Kind() == NumbersStepKind::ImproveCell)
            {
                improve = &step->As<ImproveCellStep>();
            }
        }
        ASSERT_NE(improve, nullptr);
        EXPECT_EQ(improve->Conduct(), allowed ? Conduct::Magnet : Conduct::Normal);
        EXPECT_EQ(improve->MagnetSchema().has_value(), allowed);
        // A magnet keeps the level of the merged cells, 2, whereas a normal result rises to 3. The
        // value is read from this step's own final state because later steps may move or change
        // the cell.
        EXPECT_EQ(improve->Final()->Cells().Get({0, 0}).Id, allowed ? 2 : 3);
    }
}

TEST_F(Game, MagnetOnlyFiresWhenUnfrozenAndThenDrawsFromTheGame)
{
    auto game = Restored(Board({"1 2m 3", "2f1m 2 1"}));
    // The random sequence and the record count are saved to show that a refused activation leaves
    // no trace: it neither draws a number nor adds an undo record, unlike a tap without a group.
    const Random before = game->Sequence();
    const auto records = game->RecordedStates().size();
    EXPECT_FALSE(game->ActivateMagnet({0, 0}, 2)) << "frozen magnet";
    EXPECT_FALSE(game->ActivateMagnet({2, 1}, 2)) << "not a magnet";
    EXPECT_FALSE(game->ActivateMagnet({-1, 0}, 2)) << "outside";
    EXPECT_EQ(game->Sequence(), before);
    EXPECT_EQ(game->RecordedStates().size(), records);

    const auto fired = game->ActivateMagnet({1, 1}, 2);
    ASSERT_TRUE(fired);
    EXPECT_NE(game->Sequence(), before);
    EXPECT_EQ(game->LastAction(), NumbersAction::Magnet);
    const NumbersCell raised = (*game->State())(1, 1);
    EXPECT_TRUE(raised.IsNormal() || raised.IsEmpty()) << "the magnet became a normal cell one level up";
}

TEST_F(Game, MagnetRiseClearsTheCellsLeftBelowTheWindow)
{
    // Firing the level-5 magnet makes a 6, which lifts the window to [2, 5).
    NumbersState board = Board({"1 5m 1", "2 3 2"});
    // Setting a nonzero highest id keeps Restored from replacing these limits with its defaults.
    // The level-5 magnet already lies above the window, which starts at 1.
    board.SetMaxCreatedId(5);
    board.SetMinPossibleId(1);
    board.SetMaxPossibleId(4);
    auto game = Restored(board);
    const auto fired = game->ActivateMagnet({1, 1}, 3);
    ASSERT_TRUE(fired);
    // Normalization is one step among several, so it is looked up by kind rather than by position.
    // The pointer stays valid because fired owns the steps.
    const NormalizePotStep* pot = nullptr;
    for (const auto& step : *fired)
    {
        if (step->Kind() == NumbersStepKind::NormalizePot)
        {
            pot = &step->As<NormalizePotStep>();
        }
    }
    ASSERT_NE(pot, nullptr);
    ASSERT_TRUE(pot->Destroyed());
    // The two level-1 cells in the top row fall below the new minimum of 2. Each entry holds x, y
    // and the value 2, which equals 2^1.
    EXPECT_EQ(pot->Destroyed()->Items(), (std::vector<DestroyedCell>{{0, 1, 2}, {2, 1, 2}}));
    EXPECT_EQ(game->State()->MinPossibleId(), 2);
    // Checks the settled board too, so cells added after the cleanup must also respect the raised
    // minimum.
    for (const NumbersCell& cell : *game->State())
    {
        EXPECT_NE(cell.Id, 1);
    }
}

TEST_F(Game, ReviveClearsTheUndoRecordsAndShuffleKeepsThem)
{
    auto game = Restored(Board({"1 2 3", "2 3 1"}));
    game->ShuffleGrid(false);
    EXPECT_EQ(game->LastAction(), NumbersAction::Shuffle);
    // Passing true is the revive form: it drops the record made by the shuffle above and adds none
    // of its own, so nothing can be undone past it.
    game->ShuffleGrid(true);
    EXPECT_FALSE(game->CanPerformUndo());
    const Random before = game->Sequence();
    EXPECT_FALSE(game->UndoGrid());
    EXPECT_EQ(game->Sequence(), before) << "no record, no draw";
}

TEST_F(Game, NoOpBoostersStillRecordAndUndoRestoresEveryCounter)
{
    NumbersState board = Board({"1 2 3", "2 3 1"});
    // The counters get different values, so an undo that mixed up two of them would fail the
    // checks below.
    board.SetScore(40);
    board.SetMoves(6);
    board.SetCurrentRangeMoves(5);
    board.SetMovesForNextFreeze(4);
    board.SetFreezeCounter(2);
    auto game = Restored(board);
    const auto recorded = game->State();
    // Swapping a cell with itself and thawing a board without ice produce no steps, but each
    // leaves a record.
    EXPECT_TRUE(game->SwitchCells({0, 0}, {0, 0}).empty());
    EXPECT_TRUE(game->UnfreezeGrid().empty());
    EXPECT_EQ(game->RecordedStates().size(), 2u);
    EXPECT_EQ(game->State(), recorded);

    // This adds a third record. The undo below consumes it, which is why two remain at the end.
    game->ExplodeCell({1, 1});
    EXPECT_LT(game->State()->Score(), 40u + 1000u);
    EXPECT_GT(game->State()->Score(), 40u);
    const auto undone = game->UndoGrid();
    ASSERT_TRUE(undone);
    const auto names = Names(*undone);
    EXPECT_NE(std::find(names.begin(), names.end(), "UndoStateStep"), names.end());
    const NumbersState& back = *game->State();
    EXPECT_EQ(back.Score(), 40u);
    EXPECT_EQ(back.Moves(), 6);
    EXPECT_EQ(back.CurrentRangeMoves(), 5);
    EXPECT_EQ(back.MovesForNextFreeze(), 4);
    EXPECT_EQ(back.FreezeCounter(), 2);
    // Compares cell contents through Rows, since the undone state need not be the same object as
    // the recorded one.
    EXPECT_EQ(Rows(back), Rows(*recorded));
    EXPECT_EQ(game->RecordedStates().size(), 2u);
}

TEST_F(Game, UndoRecordsAreTrimmedToTheLimitButARestoredHistoryStaysWhole)
{
    config->recordedStepsLimit = 3;
    auto game = Restored(Board({"1 2 3", "2 3 1"}));
    for (int i = 0; i < 5; ++i)
    {
        game->UnfreezeGrid();
    }
    EXPECT_EQ(game->RecordedStates().size(), 3u);

    // Six records exceed the limit of 3 on purpose. Loading them trims nothing; the next action
    // makes seven and cuts the list to 3, with its own record as the newest.
    std::vector<NumbersGame::Record> history(6, {NumbersAction::Switch, game->State()});
    history.front().Action = NumbersAction::Explode;
    NumbersGame continued(config, 4);
    continued.InitializeGame(game->State(), history);
    EXPECT_EQ(continued.RecordedStates().size(), 6u);
    continued.UnfreezeGrid();
    EXPECT_EQ(continued.RecordedStates().size(), 3u);
    EXPECT_EQ(continued.LastAction(), NumbersAction::Unfreeze);

    // The running game sees the new limit through the shared config. With 0, even the record of
    // the current action is discarded.
    config->recordedStepsLimit = 0;
    continued.UnfreezeGrid();
    EXPECT_FALSE(continued.CanPerformUndo());
}

TEST_F(Game, BombAtACornerRecordsOnlyCellsInsideTheBoard)
{
    auto game = Restored(Board({"1 2 3", "2 3 1", "3 1 2"}));
    const auto steps = game->ExplodeCell({0, 0});
    ASSERT_FALSE(steps.empty());
    // The explosion may be preceded by one other step, so it is looked for in the first two
    // positions.
    const auto& bomb = steps[0]->Kind() == NumbersStepKind::ExplodeCell ? steps[0]->As<ExplodeCellStep>()
                                                                        : steps[1]->As<ExplodeCellStep>();
    std::vector<Coordinate> cells;
    for (const DestroyedCell& d : *bomb.Destroyed())
    {
        cells.push_back({d.x, d.y});
    }
    // A blast centred on {0, 0} would also cover x = -1 and y = -1. Those positions are left out,
    // and the four remaining cells are listed column by column.
    EXPECT_EQ(cells, (std::vector<Coordinate>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST_F(Game, SameSeedAndActionsGiveTheSameGame)
{
    auto play = [&](std::int32_t seed) {
        NumbersGame game(config, seed);
        std::vector<std::string> trace = Names(game.InitializeGame(nullptr));
        for (int i = 0; i < 30; ++i)
        {
            // Shuffles fall on i = 6, 13, 20 and 27; the other turns tap a fixed pattern, for
            // example {1, 3} for i = 1. The actions never depend on the board, so any difference
            // between two traces comes from the seed.
            const auto steps = i % 7 == 6 ? game.ShuffleGrid(false) : game.ShrinkGroup({i % 5, (i * 3) % 7});
            for (const auto& n : Names(steps))
            {
                trace.push_back(n);
            }
            trace.push_back(game.State()->ToDiagnosticString());
        }
        return trace;
    };
    EXPECT_EQ(play(123), play(123));
    EXPECT_NE(play(123), play(124));
}

TEST_F(Game, RandomPlayKeepsEveryInvariant)
{
    for (std::int32_t seed = 0; seed < 24; ++seed)
    {
        // The seed also selects the settings, so that the 24 games cover different mixes. Seed 0
        // has movable ice and a limit of 5, while seed 3 has movable ice, thawing around the tap
        // only and a limit of 100.
        config->neighborUnfreeze = seed % 2 == 1;
        config->movableFrozenCell = seed % 3 == 0;
        config->recordedStepsLimit = seed % 4 == 0 ? 5 : 100;
        NumbersGame game(config, seed);
        // Choices come from a generator of their own, so picking an action does not use up draws
        // from the game's sequence.
        Random policy(seed * 7919 + 1);
        game.InitializeGame(nullptr);
        for (int action = 0; action < 250; ++action)
        {
            // Holds on to the state from before the action; the choices below and the later
            // comparisons all refer to it.
            const auto before = game.State();
            const std::uint64_t scoreBefore = before->Score();
            const auto pick = [&] {
                const auto coords =
                    std::vector<Coordinate>(before->GetPlayableCoords().begin(), before->GetPlayableCoords().end());
                return coords[static_cast<std::size_t>(policy.Next(0, static_cast<std::int32_t>(coords.size())))];
            };
            std::optional<NumbersSteps> steps;
            bool undo = false;
            const int roll = policy.Next(100);
            // A board without moves can only continue by a revive, whatever was rolled. Otherwise
            // the roll picks the action: 0 to 69 plays a cell, and the higher bands cover shuffle,
            // switch, explosion, thaw and undo.
            if (!before->HasMoves())
            {
                steps = game.ShuffleGrid(true);
            }
            else if (roll < 70)
            {
                std::vector<Coordinate> grouped;
                for (Coordinate p : before->GetPlayableCoords())
                {
                    // Frozen magnets are collected as well. Activating one is refused and returns
                    // no value, which the checks below treat as an action that changed nothing.
                    if ((*before)[p].InGroup() || (*before)[p].IsMagnet())
                    {
                        grouped.push_back(p);
                    }
                }
                const Coordinate tap =
                    grouped.empty()
                        ? pick()
                        : grouped[static_cast<std::size_t>(policy.Next(0, static_cast<std::int32_t>(grouped.size())))];
                steps = (*before)[tap].IsMagnet() ? game.ActivateMagnet(tap, (*before)[pick()].Id)
                                                  : std::optional<NumbersSteps>(game.ShrinkGroup(tap));
            }
            else if (roll < 76)
            {
                steps = game.ShuffleGrid(false);
            }
            else if (roll < 84)
            {
                // Both picks may land on the same cell, which makes the switch a no-op.
                steps = game.SwitchCells(pick(), pick());
            }
            else if (roll < 90)
            {
                steps = game.ExplodeCell(pick());
            }
            else if (roll < 93)
            {
                steps = game.UnfreezeGrid();
            }
            else
            {
                undo = true;
                steps = game.UndoGrid();
            }

            // No value and an empty list are treated alike: the state must be the very one from
            // before. Otherwise the steps must lead without a gap from the old state to the
            // current one.
            if (steps && !steps->empty())
            {
                ASSERT_EQ(steps->front()->Initial(), before) << "seed " << seed << " action " << action;
                for (std::size_t i = 1; i < steps->size(); ++i)
                {
                    ASSERT_EQ((*steps)[i]->Initial(), (*steps)[i - 1]->Final());
                }
                ASSERT_EQ(steps->back()->Final(), game.State());
            }
            else
            {
                ASSERT_EQ(game.State(), before);
            }
            ASSERT_EQ(SettledFormFault(*game.State(), *config), "") << "seed " << seed << " action " << action << "\n"
                                                                    << game.State()->ToDiagnosticString();
            // Undo is exempt because it brings back an earlier, possibly lower score. All other
            // actions may only keep or raise it.
            if (!undo)
            {
                ASSERT_GE(game.State()->Score(), scoreBefore) << "seed " << seed << " action " << action;
            }
        }
    }
}
