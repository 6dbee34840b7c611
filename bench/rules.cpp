// The rules engine on the default level: random play, merge taps and shuffles, timed with
// the ordinary allocator (the memory of an undo history is weighed by bench_rules_memory).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "SimPlayerBench.h"
#include "utilities/Random.h"

using namespace Korvane::Puzzles::Numbers;
using Korvane::Utilities::Coordinate;
using Korvane::Utilities::Random;
using SimPlayerBench::NewPlayer;

namespace
{
    std::vector<Coordinate> Tappable(const NumbersState& state)
    {
        std::vector<Coordinate> cells;
        for (Coordinate p : state.GetPlayableCoords())
        {
            if (state.Cells().Get(p).InGroup())
            {
                cells.push_back(p);
            }
        }
        return cells;
    }

    void RandomPolicyGame(benchmark::State& state)
    {
        auto player = NewPlayer(1);
        Random policy(2);
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(player->Apply(player->RandomAction(policy)));
        }
        state.SetItemsProcessed(state.iterations());
    }
    BENCHMARK(RandomPolicyGame)->Unit(benchmark::kMicrosecond);

    // One tap on a grouped cell with everything it sets off; the game goes on from there.
    // Reports the median tap besides the mean.
    void MergeTap(benchmark::State& state)
    {
        auto player = NewPlayer(3);
        Random policy(4);
        std::vector<double> taps;
        for (auto _ : state)
        {
            // Between taps (untimed): fire a magnet or revive until some group stands.
            auto cells = Tappable(*player->Game().State());
            while (cells.empty())
            {
                const NumbersState& board = *player->Game().State();
                bool fired = false;
                for (Coordinate p : board.GetPlayableCoords())
                {
                    const NumbersCell& cell = board.Cells().Get(p);
                    if (cell.IsMagnet() && !cell.IsFrozen())
                    {
                        fired = player->Game().ActivateMagnet(p, cell.Id).has_value();
                        break;
                    }
                }
                if (!fired)
                {
                    player->Game().ShuffleGrid(true);
                }
                cells = Tappable(*player->Game().State());
            }
            const Coordinate tap =
                cells[static_cast<std::size_t>(policy.Next(0, static_cast<std::int32_t>(cells.size())))];
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(player->Game().ShrinkGroup(tap));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            taps.push_back(took.count());
        }
        if (!taps.empty())
        {
            std::nth_element(taps.begin(), taps.begin() + static_cast<std::ptrdiff_t>(taps.size() / 2), taps.end());
            state.counters["median_us"] = taps[taps.size() / 2] * 1e6;
        }
    }
    BENCHMARK(MergeTap)->UseManualTime()->Unit(benchmark::kMicrosecond);

    void Shuffle(benchmark::State& state)
    {
        auto player = NewPlayer(5);
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(player->Game().ShuffleGrid(false));
        }
    }
    BENCHMARK(Shuffle)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
