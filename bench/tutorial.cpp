// The five lessons' readiness tests that follow every finished queue, on the default 5 x 7
// board with a few frozen cells and a magnet, as the puzzle scene runs them.
#include <benchmark/benchmark.h>

#include "PuzzleBoardBench.h"
#include "screen/PuzzleTutorialBase.h"
#include "screen/TutorialBuilder.h"
#include "screen/TutorialController.h"

namespace
{
    using namespace Korvane::Orlath::Modules::Puzzle;
    using Korvane::Puzzles::Numbers::NumbersState;

    void BM_ReadinessAfterAQueue(benchmark::State& run)
    {
        PuzzleBench::Board puzzle("tutorial");
        const TutorialObjects tutorial = BuildTutorial(puzzle.Scene, puzzle.Objects, nullptr);
        // Readiness is what is measured; no lesson is played.
        tutorial.Controller->Object().SetActive(false);
        puzzle.Start([&](Platform::DiContainer& container) { BindTutorial(container, tutorial); });

        auto first = puzzle.Game.InitializeGame(nullptr);
        puzzle.Play(first);
        auto state = std::make_shared<NumbersState>(*first.back()->Final());
        for (const Korvane::Utilities::Coordinate frozen :
             {Korvane::Utilities::Coordinate{1, 1}, {3, 2}, {0, 5}, {4, 6}})
            state->Cells()[frozen].FreezeLevel = 1;
        state->Cells()[{2, 4}].Conduct = Korvane::Puzzles::Numbers::Conduct::Magnet;
        puzzle.Play(puzzle.Game.InitializeGame(state));

        const Korvane::Puzzles::Numbers::NumbersSteps none;
        int ready = 0;
        for (auto _ : run)
        {
            puzzle.Objects.Board->OnVisualizationFinished.Raise(none);
            for (const auto* step : tutorial.Steps)
                ready += step->ReadyToShow() ? 1 : 0;
        }
        benchmark::DoNotOptimize(ready);
        run.counters["ready"] = static_cast<double>(ready) / static_cast<double>(run.iterations());
    }
    BENCHMARK(BM_ReadinessAfterAQueue)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
