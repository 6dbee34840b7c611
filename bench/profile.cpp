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
    // One merge, or a shuffle when there is none.
    void Tap(NumbersGame& game)
    {
        const auto& state = *game.State();
        for (auto p : state.GetPlayableCoords())
            if (state(p.x, p.y).InGroup() && !state(p.x, p.y).IsFrozen() && !game.ShrinkGroup(p).empty())
                return;
        game.ShuffleGrid(false);
    }

    // A game on the default level with as many undo records as the level keeps.
    std::unique_ptr<NumbersGame> FullGame()
    {
        auto level = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
        level->NumbersRangeParamsConfigs().emplace_back();
        auto game = std::make_unique<NumbersGame>(level, 5);
        game->InitializeGame(nullptr);
        while (game->RecordedStates().size() < static_cast<std::size_t>(level->RecordedStepsLimit()))
            Tap(*game);
        return game;
    }

    std::filesystem::path Folder()
    {
        return std::filesystem::temp_directory_path() / ("numbers-bench-profile-" + std::to_string(::getpid()));
    }

    // A new player's profile on an empty folder, its log kept quiet.
    std::unique_ptr<UserProfile> NewProfile()
    {
        Platform::Log::SetStderrEnabled(false);
        std::filesystem::remove_all(Folder());
        return UserProfile::LoadUser({}, Folder());
    }

    // Each save writes the puzzle file anew: atomically, with its flush to the disk.
    void BM_SavePuzzleSectionWithFullHistory(benchmark::State& run)
    {
        const auto game = FullGame();
        auto profile = NewProfile();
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

    // What the board saves at the start of a tap's replay, the history full: one new state and
    // one new undo record, the oldest record gone.
    void BM_SaveAfterATap(benchmark::State& run)
    {
        const auto game = FullGame();
        auto profile = NewProfile();
        auto save = [&] {
            profile->UpdatePuzzleSate(game->State(), game->RecordedStates());
            profile->UpdateLastMaxTile(game->State()->MaxCreatedId());
            profile->Save();
        };
        save();
        for (auto _ : run)
        {
            run.PauseTiming();
            Tap(*game);
            run.ResumeTiming();
            save();
        }
        run.counters["records"] = static_cast<double>(game->RecordedStates().size());
        std::filesystem::remove_all(Folder());
    }
    BENCHMARK(BM_SaveAfterATap)->Unit(benchmark::kMillisecond);

    // A save asked for when nothing changed since the last one, a game in progress.
    void BM_SaveWithNothingChanged(benchmark::State& run)
    {
        const auto game = FullGame();
        auto profile = NewProfile();
        profile->UpdatePuzzleSate(game->State(), game->RecordedStates());
        profile->Save();
        for (auto _ : run)
            profile->Save();
        std::filesystem::remove_all(Folder());
    }
    BENCHMARK(BM_SaveWithNothingChanged)->Unit(benchmark::kMillisecond);

    // The text of that save alone, without the disk.
    void BM_PuzzleTextAfterATap(benchmark::State& run)
    {
        const auto game = FullGame();
        Korvane::Orlath::Profile::Sections::PuzzleSection section;
        section.State = game->State();
        section.History = game->RecordedStates();
        benchmark::DoNotOptimize(section.Text(-1));
        for (auto _ : run)
        {
            run.PauseTiming();
            Tap(*game);
            section.State = game->State();
            section.History = game->RecordedStates();
            run.ResumeTiming();
            benchmark::DoNotOptimize(section.Text(-1));
        }
    }
    BENCHMARK(BM_PuzzleTextAfterATap)->Unit(benchmark::kMillisecond);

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
