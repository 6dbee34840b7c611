// Game configurations from outside: the reader refuses what it cannot use with a clear
// error, and every configuration it accepts is one the rules engine plays.
#include "platform/log/Log.h"
#include "rules/NumbersGame.h"
#include "services/GameConfig.h"
#include "utilities/Exceptions.h"
#include "utilities/Random.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Korvane::Puzzles::Numbers;
using Korvane::Utilities::Coordinate;

namespace
{
    // Plays 24 random turns from a fresh board. Nothing is compared afterwards: a fault shows as a
    // crash or an escaping exception. Game and policy take the same seed, so a level and a seed
    // give the same draws again.
    void Play(const std::shared_ptr<const INumbersConfig>& level, std::int32_t seed)
    {
        NumbersGame game(level, seed);
        game.InitializeGame(nullptr);
        Korvane::Utilities::Random policy(seed);
        for (int move = 0; move < 24; ++move)
        {
            const auto& state = *game.State();
            // Braced values are evaluated left to right, so the column is drawn before the row
            // under every compiler and a seed keeps its meaning.
            const Coordinate cell{policy.Next(state.Columns()), policy.Next(state.Rows())};
            switch (policy.Next(8))
            {
            case 0:
                game.ShuffleGrid(policy.Next(2) == 0);
                break;
            case 1:
                game.SwitchCells(cell, {policy.Next(state.Columns()), policy.Next(state.Rows())});
                break;
            case 2:
                game.ExplodeCell(cell);
                break;
            case 3:
                game.UnfreezeGrid();
                break;
            case 4:
                game.UndoGrid();
                break;
            case 5:
                game.ActivateMagnet(cell, state(cell.x, cell.y).Id);
                break;
            default:
                // Draws 6 and 7 end here. The first group met is shrunk and the walk stops; with
                // no group on the board the turn passes unused.
                for (const Coordinate p : state.GetPlayableCoords())
                    if (state(p.x, p.y).InGroup())
                    {
                        game.ShrinkGroup(p);
                        break;
                    }
                break;
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Platform::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::unique_ptr<Korvane::Orlath::Configs::GameConfig> config;
    try
    {
        // Only a SerializationException counts as a refusal; another exception leaves the function
        // and the fuzzer reports the input.
        config = Korvane::Orlath::Configs::GameConfig::FromJson(text);
    }
    catch (const Korvane::Utilities::SerializationException&)
    {
        return 0;
    }
    const auto& level = config->FirstLevel();
    if (level.FindProblem())
        std::abort();
    // The input's length is the seed: 300 bytes play with seed 300.
    Play(config->Levels().front(), static_cast<std::int32_t>(size));
    return 0;
}
