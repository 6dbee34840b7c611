// Long plays from fixed seeds end on the boards recorded when the rules were written:
// any change in the order or number of random draws, in the steps or in the settling
// shows up here.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "rules/NumbersGame.h"
#include "utilities/Random.h"

using namespace RulesTest;
using Korvane::Utilities::Random;

namespace
{
    // Plays a fixed mix of taps, magnets, shuffles, undos and switches chosen by a seeded
    // policy; returns the final score, moves and board.
    std::string PlayThrough(std::shared_ptr<const INumbersConfig> config, std::int32_t seed, int actions)
    {
        // The game runs on seed and the policy on seed + 1, so in the first case 11 goes to the
        // game and 12 to the choice of actions. The policy draws from a generator of its own,
        // which leaves the game's draws to the rules.
        NumbersGame game(std::move(config), seed);
        game.InitializeGame(nullptr);
        Random policy(seed + 1);
        for (int action = 0; action < actions; ++action)
        {
            // Read again on each turn, so both lists below describe the board that the previous
            // action left.
            const NumbersState& board = *game.State();
            std::vector<Coordinate> grouped;
            std::vector<Coordinate> magnets;
            // The order of this walk matters: it decides which magnet is in front and which cell a
            // drawn index stands for.
            for (Coordinate p : board.GetPlayableCoords())
            {
                const NumbersCell& cell = board.Cells().Get(p);
                if (cell.InGroup())
                {
                    grouped.push_back(p);
                }
                if (cell.IsMagnet() && !cell.IsFrozen())
                {
                    magnets.push_back(p);
                }
            }
            // Drawn on each turn, whatever the board looks like. The upper bound is exclusive, so
            // 0, 1 and 2 select undo, shuffle and switch, 3 to 5 a magnet if there is one, and 6
            // to 19 a tap. A pick of 4 without a usable magnet falls through to the tap.
            const std::int32_t pick = policy.Next(0, 20);
            if (pick == 0)
            {
                game.UndoGrid();
            }
            else if (pick == 1)
            {
                game.ShuffleGrid(false);
            }
            else if (pick == 2)
            {
                // Drawn from the full width and height, not from the playable cells, so a Void
                // cell or the same cell twice can come up.
                game.SwitchCells({policy.Next(0, board.Columns()), policy.Next(0, board.Rows())},
                                 {policy.Next(0, board.Columns()), policy.Next(0, board.Rows())});
            }
            else if (!magnets.empty() && pick < 6)
            {
                // Takes the first magnet of the walk and uses no further policy draw.
                const Coordinate at = magnets.front();
                game.ActivateMagnet(at, board.Cells().Get(at).Id);
            }
            else if (!grouped.empty())
            {
                // The list is not empty in this branch, so the range holds at least index 0.
                const auto at = policy.Next(0, static_cast<std::int32_t>(grouped.size()));
                game.ShrinkGroup(grouped[static_cast<std::size_t>(at)]);
            }
            else
            {
                // Reached when no cell is grouped and the pick did not go to a magnet; a board
                // without groups still gets an action.
                game.ShuffleGrid(true);
            }
        }
        const NumbersState& end = *game.State();
        return std::to_string(end.Score()) + " " + std::to_string(end.Moves()) + "\n" + end.ToDiagnosticString();
    }

    struct Recorded
    {
        const char* name;
        std::shared_ptr<TestConfig> config;
        std::int32_t seed;
        // Compared as one text: score and moves on the first line, then the board with its top row
        // first.
        const char* end;
    };

    std::shared_ptr<TestConfig> DefaultLevel()
    {
        auto config = std::make_shared<TestConfig>();
        config->magnetSchemas = {Schema({{0, 0}, {1, 0}, {2, 0}})};
        return config;
    }

    // 7 x 9 with holes in the shape and ice that falls.
    std::shared_ptr<TestConfig> HolesAndFallingIce()
    {
        auto config = DefaultLevel();
        config->columns = 7;
        config->rows = 9;
        // Bottom left, top right and the middle. In the recorded board they are the __0 at the
        // start of the last row, at the end of the first, and fourth in the fifth row.
        config->voidCells = {{0, 0}, {6, 8}, {3, 4}};
        config->movableFrozenCell = true;
        return config;
    }
}

TEST(PlayThrough, FixedSeedsEndOnTheRecordedBoards)
{
    const std::vector<Recorded> cases = {
        {"default level", DefaultLevel(), 11,
         R"(26708 228
[128, 256, 128, 256, 256] -- [0, 0, 0, 0, 0] -- [0, 0, 2, 0, 0] -- [N, N, N, N, N]
[_64, _32, 128, _16, _16] -- [3, 0, 0, 0, 0] -- [0, 0, 0, 0, 0] -- [N, N, N, N, N]
[_64, _64, _16, _64, _64] -- [3, 3, 0, 0, 0] -- [0, 0, 2, 0, 0] -- [N, N, N, N, N]
[_16, _32, 128, _16, _16] -- [0, 0, 0, 2, 2] -- [0, 0, 2, 0, 0] -- [N, N, N, N, N]
[_16, 256, _64, _32, _16] -- [0, 0, 0, 0, 2] -- [0, 0, 0, 0, 0] -- [N, N, N, N, N]
[_64, _32, _16, _16, _32] -- [0, 0, 0, 0, 0] -- [0, 0, 0, 0, 0] -- [N, N, N, N, N]
[256, _32, _64, _64, _64] -- [0, 0, 1, 1, 1] -- [0, 0, 0, 0, 0] -- [N, N, N, N, N])"},
        {"holes and falling ice", HolesAndFallingIce(), 5,
         R"(15156 235
[_32, _16, _32, _32, _16, __8, __0] -- [0, 0, 0, 0, 4, 0, 0] -- [0, 0, 0, 0, 0, 0, 0] -- [N, N, N, N, N, N, N]
[_16, _32, __8, __8, _16, _16, _16] -- [0, 0, 0, 0, 4, 4, 4] -- [0, 0, 2, 0, 0, 0, 0] -- [N, N, N, N, N, N, N]
[_16, __8, _16, _64, _16, _32, _32] -- [0, 0, 0, 0, 4, 3, 3] -- [0, 0, 0, 0, 0, 0, 0] -- [N, N, N, N, N, N, N]
[__8, _64, __8, __8, _16, __8, _32] -- [0, 0, 0, 0, 4, 2, 3] -- [0, 0, 0, 0, 0, 0, 0] -- [N, N, N, N, N, N, N]
[_16, __8, _64, __0, _64, __8, _32] -- [0, 0, 0, 0, 0, 2, 3] -- [0, 0, 0, 0, 0, 0, 0] -- [N, N, N, N, N, N, N]
[_64, _16, __8, _32, _16, __8, _16] -- [0, 0, 0, 0, 0, 2, 0] -- [0, 0, 0, 0, 0, 0, 0] -- [N, N, N, N, N, N, N]
[__8, _16, _64, _64, _64, _16, 128] -- [0, 0, 1, 1, 1, 0, 0] -- [0, 0, 0, 0, 0, 0, 2] -- [N, N, N, N, N, N, N]
[__8, _64, 128, _16, 128, __8, _16] -- [0, 0, 0, 0, 0, 0, 0] -- [0, 0, 0, 0, 0, 0, 0] -- [N, N, N, N, N, N, N]
[__0, __8, _64, _32, _32, _32, _16] -- [0, 0, 0, 0, 0, 0, 0] -- [0, 2, 0, 0, 1, 0, 0] -- [N, N, N, N, N, N, N])"},
    };
    for (const Recorded& c : cases)
    {
        // EXPECT lets the second case run even when the first one differs, and the name tells them
        // apart.
        EXPECT_EQ(PlayThrough(c.config, c.seed, 300), c.end) << c.name;
    }
}
