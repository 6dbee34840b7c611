// The save at the start of every replayed queue, on the default board with a full undo history
// (100 records), with the profile saving after each change as the profile service does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/log/Log.h"
#include "rules/NumbersGame.h"
#include "screen/NumbersBoard.h"
#include "services/LevelConfig.h"
#include "services/UserProfile.h"

using Korvane::Orlath::Modules::Puzzle::NumbersBoard;
using Korvane::Orlath::Profile::UserProfile;
using Korvane::Puzzles::Numbers::NumbersGame;

namespace
{
    // With background saving, as the profile service runs the profile, the time is what the
    // frame waits for; without it, the whole text and the disk.
    void BM_QueueStartSave(benchmark::State& run)
    {
        const bool background = run.range(0) != 0;
        Platform::Log::SetStderrEnabled(false);
        auto level = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
        level->NumbersRangeParamsConfigs().emplace_back();
        NumbersGame game(level, 9);
        game.InitializeGame(nullptr);
        // Shuffles are recorded like any move and keep the board full.
        while (game.RecordedStates().size() < static_cast<std::size_t>(level->RecordedStepsLimit()))
        {
            game.ShuffleGrid(false);
        }
        const auto folder =
            std::filesystem::temp_directory_path() / ("numbers-bench-board-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        auto profile = UserProfile::LoadUser({}, folder);
        profile->SetBackgroundSaving(background);
        auto saving = profile->OnProfileChanged().Subscribe([](UserProfile& p) { p.Save(); });
        profile->Save();
        const auto other = game.RecordedStates().front().State;
        bool flip = false;
        for (auto _ : run)
        {
            NumbersBoard::SaveGame(*profile, flip ? other : game.State(), game.RecordedStates());
            flip = !flip;
        }
        profile->Flush();
        std::filesystem::remove_all(folder);
    }
    BENCHMARK(BM_QueueStartSave)->ArgName("background")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
