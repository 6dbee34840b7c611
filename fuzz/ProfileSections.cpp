// Section files from the disk: any bytes load without an error escaping, and a saved game the
// profile hands on as one to continue plays on.
#include "platform/engine/Log.h"
#include "rules/NumbersGame.h"
#include "services/LevelConfig.h"
#include "services/UserProfile.h"
#include "utilities/Random.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace Korvane::Puzzles::Numbers;
using Korvane::Orlath::Profile::UserProfile;

namespace
{
    const char* const Sections[] = {"GeneralSection", "SettingsSection", "PuzzleSection", "TutorialSection"};

    const std::filesystem::path& Folder()
    {
        static const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("numbers-fuzz-profile-" + std::to_string(::getpid()));
        return folder;
    }

    std::shared_ptr<const INumbersConfig> Level()
    {
        static const auto level = [] {
            auto config = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
            config->NumbersRangeParamsConfigs().emplace_back();
            return config;
        }();
        return level;
    }

    void PlayOn(const UserProfile& profile)
    {
        const auto& state = profile.PuzzleState();
        if (!state || state->Columns() != Level()->Columns() || state->Rows() != Level()->Rows() || !state->HasMoves())
            return;
        NumbersGame game(Level(), 1);
        if (const auto& history = profile.PuzzleStateHistory())
            game.InitializeGame(state, *history);
        else
            game.InitializeGame(state);
        Korvane::Utilities::Random policy(7);
        for (int move = 0; move < 8; ++move)
        {
            const auto& now = *game.State();
            switch (policy.Next(4))
            {
            case 0: game.UndoGrid(); break;
            case 1: game.ShuffleGrid(false); break;
            case 2: game.UnfreezeGrid(); break;
            default:
                for (const auto p : now.GetPlayableCoords())
                    if (now(p.x, p.y).InGroup())
                    {
                        game.ShrinkGroup(p);
                        break;
                    }
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Platform::Log::SetStderrEnabled(false), true);
    (void)quiet;
    if (size == 0)
        return 0;
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    // The first byte picks the section the rest becomes.
    const char* section = Sections[data[0] % 4];
    std::ofstream(UserProfile::GetSectionPath(Folder(), section), std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    const auto profile = UserProfile::LoadUser({}, Folder());
    PlayOn(*profile);
    profile->Save();
    return 0;
}
