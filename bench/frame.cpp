// One frame of the busiest replay on the default 5 x 7 board: a magnet pulls every cell of
// the most common number, the rest fall and new cells spawn, drawn through the null backend.
// The time is the main thread's per frame, update and drawing together.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/di/DiContainer.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Presenter.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "rules/NumbersGame.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleBoardBuilder.h"
#include "services/GameConfig.h"
#include "services/LevelConfig.h"
#include "services/UserProfile.h"

namespace
{
    using namespace Korvane::Orlath::Modules::Puzzle;
    using Korvane::Puzzles::Numbers::NumbersGame;
    using Korvane::Puzzles::Numbers::NumbersState;
    using Korvane::Utilities::Coordinate;

    void InjectTree(Platform::SceneObject& object, Platform::DiContainer& container)
    {
        for (auto* component : object.Components())
            component->Inject(container);
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            InjectTree(object.Child(i), container);
    }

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
        Platform::Log::SetStderrEnabled(false);
        auto level = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
        level->NumbersRangeParamsConfigs().emplace_back();
        Korvane::Orlath::Configs::GameConfig config;
        const auto folder =
            std::filesystem::temp_directory_path() / ("numbers-bench-frame-" + std::to_string(::getpid()));
        Korvane::Orlath::Profile::UserProfile profile(folder);
        NumbersGame game(level, 9);

        Platform::NullBackend backend;
        Platform::Engine engine{Platform::EngineOptions{1.0 / 64}};
        Platform::Presenter presenter(engine, backend);
        engine.GetScenes().Register("Puzzle", [](Platform::Scene&) {});
        Platform::Scene& scene = engine.GetScenes().LoadScene("Puzzle");
        const PuzzleBoardObjects board = BuildPuzzleBoard(scene);
        Platform::DiContainer container;
        container.Bind<NumbersGame>(game);
        container.Bind<Korvane::Puzzles::Numbers::INumbersConfig>(*level);
        container.Bind<Korvane::Orlath::Configs::GameConfig>(config);
        container.Bind<Korvane::Orlath::Configs::PuzzleConfig>(config.Puzzle());
        container.Bind<Korvane::Orlath::Profile::UserProfile>(profile);
        BindPuzzleBoard(container, board);
        for (Platform::SceneObject* root : scene.RootObjects())
            InjectTree(*root, container);
        container.RunInitializers();

        auto first = game.InitializeGame(nullptr);
        board.Board->VisualizeSteps(first);
        engine.RunUntil([&] { return !board.Board->Visualizing(); }, 64 * 20);
        const Coordinate magnet{2, 3};
        auto start = std::make_shared<NumbersState>(*first.back()->Final());
        start->Cells()[magnet].Conduct = Korvane::Puzzles::Numbers::Conduct::Magnet;
        const std::int16_t target = MostCommon(*start);

        std::int64_t frames = 0;
        std::int64_t replays = 0;
        for (auto _ : run)
        {
            if (!board.Board->Visualizing())
            {
                run.PauseTiming();
                board.Board->VisualizeSteps(game.InitializeGame(start));
                engine.RunUntil([&] { return !board.Board->Visualizing(); }, 64 * 20);
                const auto pull = game.ActivateMagnet(magnet, target);
                if (!pull)
                {
                    run.SkipWithError("the magnet did not pull");
                    break;
                }
                board.Board->VisualizeSteps(*pull);
                ++replays;
                run.ResumeTiming();
            }
            engine.RunFrame();
            ++frames;
        }
        run.counters["frames_per_replay"] = replays > 0 ? static_cast<double>(frames) / static_cast<double>(replays) : 0.0;
        container.RunDisposers();
        std::filesystem::remove_all(folder);
    }
    BENCHMARK(BM_MagnetReplayFrame)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
