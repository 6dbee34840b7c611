/*
 * Plays long random games from fixed seeds and checks after each move that the board on screen
 * agrees with the rules engine. NextMove asks the game for a queue of steps, the board plays that
 * queue until it is idle, and then state, cell views and connectors are compared. One seed feeds
 * both the start of the game and the choice of moves, so a failing action number can be played
 * again.
 */
#include "ScreenTestSupport.h"

#include "platform/log/Log.h"
#include "utilities/Random.h"

using namespace ScreenTest;

namespace
{
    struct RandomPlay : BoardFixture
    {
        Korvane::Utilities::Random random{1};

        Coordinate AnyCell() { return {random.Next(config->columns), random.Next(config->rows)}; }

        std::vector<Coordinate> Where(const std::function<bool(const NumbersCell&)>& test)
        {
            std::vector<Coordinate> found;
            for (const Coordinate p : State().GetPlayableCoords())
            {
                if (test(State()[p]))
                {
                    found.push_back(p);
                }
            }
            return found;
        }

        // One move a player could make; the rules engine answers it, the board plays it.
        NumbersSteps NextMove()
        {
            if (!State().HasMoves())
            {
                return game->ShuffleGrid(true);
            }
            // One roll is drawn for the whole chain, so a branch whose extra condition fails hands
            // its share to a later one. With no magnet, rolls 0 to 7 shuffle, which makes 12 in
            // 100 instead of 4; with nothing to undo, 25 to 29 shrink at a random cell. Rolls from
            // 33 up merge a real group when there is one.
            const int roll = random.Next(100);
            const auto grouped = Where([](const NumbersCell& c) { return c.InGroup() && !c.IsFrozen(); });
            const auto magnets = Where([](const NumbersCell& c) { return c.IsMagnet() && !c.IsFrozen(); });
            if (roll < 8 && !magnets.empty())
            {
                const Coordinate target = AnyCell();
                return *game->ActivateMagnet(
                    magnets[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(magnets.size())))],
                    State()[target].Id);
            }
            if (roll < 12)
            {
                return game->ShuffleGrid(false);
            }
            if (roll < 17)
            {
                return game->SwitchCells(AnyCell(), AnyCell());
            }
            if (roll < 22)
            {
                return game->ExplodeCell(AnyCell());
            }
            if (roll < 25)
            {
                return game->UnfreezeGrid();
            }
            if (roll < 30 && game->CanPerformUndo())
            {
                return *game->UndoGrid();
            }
            if (roll < 33 || grouped.empty())
            {
                // The cell may be alone or frozen here, so the board also has to play whatever the
                // engine answers to a useless tap.
                return game->ShrinkGroup(AnyCell());
            }
            return game->ShrinkGroup(
                grouped[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(grouped.size())))]);
        }
    };

    struct PlayRun
    {
        std::int32_t Seed;
        int Actions;
        float IterationTime;
        float ShuffleTime;
    };

    class RandomPlayRuns : public RandomPlay, public ::testing::WithParamInterface<PlayRun>
    {
    };
}

TEST_P(RandomPlayRuns, TheBoardAlwaysShowsTheGameAndNeverLocks)
{
    const PlayRun run = GetParam();
    puzzle.IterationTime = run.IterationTime;
    puzzle.ShuffleTime = run.ShuffleTime;
    puzzle.UnfreezeTime = run.IterationTime * 2;
    puzzle.NormalizeDelay = run.IterationTime / 2;
    // Replaces the default generator before the first draw, so the moves depend on the run alone.
    random = Korvane::Utilities::Random(run.Seed);
    Platform::LogCapture log;
    Start(run.Seed);
    for (int action = 0; action < run.Actions; ++action)
    {
        NumbersSteps steps = NextMove();
        ASSERT_NO_THROW(Board().VisualizeSteps(std::move(steps)));
        // At most 1920 frames: a queue that never ends fails here instead of hanging the run. The
        // ASSERT forms leave at the first bad action, because later moves would build on it.
        ASSERT_TRUE(engine.RunUntil([&] { return !Board().Visualizing(); }, 64 * 30)) << "action " << action;
        engine.RunFrames(12);
        ASSERT_EQ(Board().State(), game->State()) << "action " << action;
        ASSERT_TRUE(ViewsMatch(*this, State())) << "action " << action;
        ASSERT_TRUE(ConnectorsMatch(*this, State())) << "action " << action;
    }
    EXPECT_EQ(log.Count(Platform::LogType::Exception), 0u);
    EXPECT_EQ(log.Count(Platform::LogType::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayRuns,
                         ::testing::Values(PlayRun{1, 600, 0.02f, 0.02f}, PlayRun{2, 600, 0.03f, 0.01f},
                                           PlayRun{3, 900, 0, 0}, PlayRun{4, 300, 0.1f, 0.1f}));
