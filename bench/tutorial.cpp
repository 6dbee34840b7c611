// The five lessons' readiness tests that follow every finished queue, on the default 5 x 7
// board with a few frozen cells and a magnet, as the puzzle scene runs them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/di/DiContainer.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "rules/NumbersGame.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleBoardBuilder.h"
#include "screen/PuzzleTutorialBase.h"
#include "screen/TutorialBuilder.h"
#include "screen/TutorialController.h"
#include "services/GameConfig.h"
#include "services/LevelConfig.h"
#include "services/UserProfile.h"

namespace
{
    using namespace Korvane::Orlath::Modules::Puzzle;
    using Korvane::Puzzles::Numbers::NumbersGame;
    using Korvane::Puzzles::Numbers::NumbersState;

    void InjectTree(Platform::SceneObject& object, Platform::DiContainer& container)
    {
        for (auto* component : object.Components())
            component->Inject(container);
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            InjectTree(object.Child(i), container);
    }

    void BM_ReadinessAfterAQueue(benchmark::State& run)
    {
        Platform::Log::SetStderrEnabled(false);
        auto level = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
        level->NumbersRangeParamsConfigs().emplace_back();
        Korvane::Orlath::Configs::GameConfig config;
        const auto folder =
            std::filesystem::temp_directory_path() / ("numbers-bench-tutorial-" + std::to_string(::getpid()));
        Korvane::Orlath::Profile::UserProfile profile(folder);
        NumbersGame game(level, 9);

        Platform::Engine engine{Platform::EngineOptions{1.0 / 64}};
        engine.GetScenes().Register("Puzzle", [](Platform::Scene&) {});
        Platform::Scene& scene = engine.GetScenes().LoadScene("Puzzle");
        const PuzzleBoardObjects board = BuildPuzzleBoard(scene);
        const TutorialObjects tutorial = BuildTutorial(scene, board, nullptr);
        // Readiness is what is measured; no lesson is played.
        tutorial.Controller->Object().SetActive(false);
        Platform::DiContainer container;
        container.Bind<NumbersGame>(game);
        container.Bind<Korvane::Puzzles::Numbers::INumbersConfig>(*level);
        container.Bind<Korvane::Orlath::Configs::GameConfig>(config);
        container.Bind<Korvane::Orlath::Configs::PuzzleConfig>(config.Puzzle());
        container.Bind<Korvane::Orlath::Profile::UserProfile>(profile);
        BindPuzzleBoard(container, board);
        BindTutorial(container, tutorial);
        for (Platform::SceneObject* root : scene.RootObjects())
            InjectTree(*root, container);
        container.RunInitializers();

        auto first = game.InitializeGame(nullptr);
        board.Board->VisualizeSteps(first);
        engine.RunUntil([&] { return !board.Board->Visualizing(); }, 64 * 20);
        auto state = std::make_shared<NumbersState>(*first.back()->Final());
        for (const Korvane::Utilities::Coordinate frozen :
             {Korvane::Utilities::Coordinate{1, 1}, {3, 2}, {0, 5}, {4, 6}})
            state->Cells()[frozen].FreezeLevel = 1;
        state->Cells()[{2, 4}].Conduct = Korvane::Puzzles::Numbers::Conduct::Magnet;
        board.Board->VisualizeSteps(game.InitializeGame(state));
        engine.RunUntil([&] { return !board.Board->Visualizing(); }, 64 * 20);

        const Korvane::Puzzles::Numbers::NumbersSteps none;
        int ready = 0;
        for (auto _ : run)
        {
            board.Board->OnVisualizationFinished.Raise(none);
            for (const auto* step : tutorial.Steps)
                ready += step->ReadyToShow() ? 1 : 0;
        }
        benchmark::DoNotOptimize(ready);
        run.counters["ready"] = static_cast<double>(ready) / static_cast<double>(run.iterations());
        container.RunDisposers();
        std::filesystem::remove_all(folder);
    }
    BENCHMARK(BM_ReadinessAfterAQueue)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
