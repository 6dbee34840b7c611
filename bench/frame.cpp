// One frame of the busiest replay on the default 5 x 7 board: a magnet pulls every cell of
// the most common number, the rest fall and new cells spawn, drawn through the null backend.
// The time is the main thread's per frame, update and drawing together.
#include <benchmark/benchmark.h>

#include <map>

#include "PuzzleBoardBench.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Presenter.h"

namespace
{
    using Korvane::Puzzles::Numbers::NumbersState;
    using Korvane::Utilities::Coordinate;

    // The number most cells show, for the magnet to pull.
    std::int16_t MostCommon(const NumbersState& state)
    {
        std::map<std::int16_t, int> counts;
        for (const Coordinate p : state.GetPlayableCoords())
            if (!state[p].IsSpecial())
                ++counts[state[p].Id];
        std::int16_t best = 1;
        int most = 0;
        for (const auto& [id, count] : counts)
            if (count > most)
            {
                best = id;
                most = count;
            }
        return best;
    }

    void BM_MagnetReplayFrame(benchmark::State& run)
    {
        PuzzleBench::Board puzzle("frame");
        Platform::NullBackend backend;
        Platform::Presenter presenter(puzzle.Engine, backend);
        puzzle.Start();
        auto& board = *puzzle.Objects.Board;

        auto first = puzzle.Game.InitializeGame(nullptr);
        puzzle.Play(first);
        const Coordinate magnet{2, 3};
        auto start = std::make_shared<NumbersState>(*first.back()->Final());
        start->Cells()[magnet].Conduct = Korvane::Puzzles::Numbers::Conduct::Magnet;
        const std::int16_t target = MostCommon(*start);

        std::int64_t frames = 0;
        std::int64_t replays = 0;
        for (auto _ : run)
        {
            if (!board.Visualizing())
            {
                run.PauseTiming();
                puzzle.Play(puzzle.Game.InitializeGame(start));
                const auto pull = puzzle.Game.ActivateMagnet(magnet, target);
                if (!pull)
                {
                    run.SkipWithError("the magnet did not pull");
                    break;
                }
                board.VisualizeSteps(*pull);
                ++replays;
                run.ResumeTiming();
            }
            puzzle.Engine.RunFrame();
            ++frames;
        }
        run.counters["frames_per_replay"] =
            replays > 0 ? static_cast<double>(frames) / static_cast<double>(replays) : 0.0;
    }
    BENCHMARK(BM_MagnetReplayFrame)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
