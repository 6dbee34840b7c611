// Saving the player's profile with a game in progress on the default board and a full undo
// history (100 records): the puzzle file is the one that changes with every move.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/log/Log.h"
#include "rules/NumbersGame.h"
#include "services/LevelConfig.h"
#include "services/PuzzleSection.h"
#include "services/UserProfile.h"

using namespace Korvane::Puzzles::Numbers;
using Korvane::Orlath::Profile::UserProfile;

namespace
{
    // A game on the default level with as many undo records as the level keeps.
    std::unique_ptr<NumbersGame> FullGame()
    {
        auto level = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
        level->NumbersRangeParamsConfigs().emplace_back();
        auto game = std::make_unique<NumbersGame>(level, 5);
        game->InitializeGame(nullptr);
        while (game->RecordedStates().size() < static_cast<std::size_t>(level->RecordedStepsLimit()))
        {
            const auto& state = *game->State();
            bool merged = false;
            for (auto p : state.GetPlayableCoords())
                if (state(p.x, p.y).InGroup() && !state(p.x, p.y).IsFrozen() && !game->ShrinkGroup(p).empty())
                {
                    merged = true;
                    break;
                }
            if (!merged)
                game->ShuffleGrid(false);
        }
        return game;
    }

    std::filesystem::path Folder()
    {
        return std::filesystem::temp_directory_path() / ("numbers-bench-profile-" + std::to_string(::getpid()));
    }

    // Each save writes the puzzle file anew: atomically, with its flush to the disk.
    void BM_SavePuzzleSectionWithFullHistory(benchmark::State& run)
    {
        Platform::Log::SetStderrEnabled(false);
        const auto game = FullGame();
        std::filesystem::remove_all(Folder());
        auto profile = UserProfile::LoadUser({}, Folder());
        profile->Save();
        const auto& history = game->RecordedStates();
        const auto other = history.front().State;
        bool flip = false;
        for (auto _ : run)
        {
            profile->UpdatePuzzleSate(flip ? other : game->State(), history);
            profile->Save();
            flip = !flip;
        }
        run.counters["records"] = static_cast<double>(history.size());
        run.counters["bytes"] = static_cast<double>(std::filesystem::file_size(
            UserProfile::GetSectionPath(Folder(), Korvane::Orlath::Profile::Sections::PuzzleSection::Name)));
        std::filesystem::remove_all(Folder());
    }
    BENCHMARK(BM_SavePuzzleSectionWithFullHistory)->Unit(benchmark::kMillisecond);

    // The text alone, without the disk.
    void BM_PuzzleSectionText(benchmark::State& run)
    {
        const auto game = FullGame();
        Korvane::Orlath::Profile::Sections::PuzzleSection section;
        section.State = game->State();
        section.History = game->RecordedStates();
        for (auto _ : run)
            benchmark::DoNotOptimize(section.Write().dump());
    }
    BENCHMARK(BM_PuzzleSectionText)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
