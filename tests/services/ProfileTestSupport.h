/*
 * Gives the profile tests their files, played boards and a profile service to start. The remote
 * configuration and the local settings belong to the whole process, so ProfileFixture replaces
 * them when it is built and resets them when it goes, which keeps one test's values out of the
 * next. A test first lays out files, preferences or remote values, then calls Start, and only
 * after that asks for Profile().
 */
#pragma once

#include "DeviceServicesSupport.h"

#include "platform/storage/AtomicFile.h"
#include "platform/sdk/FirebaseRemoteConfigStandIn.h"
#include "platform/sdk/LocalSettings.h"
#include "rules/NumbersGame.h"
#include "services/AppService.h"
#include "services/ConfigService.h"
#include "services/LevelConfig.h"
#include "services/ModulesHistory.h"
#include "services/ProfileService.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace ProfileTest
{
    namespace fs = std::filesystem;
    using Korvane::Orlath::Profile::UserProfile;
    using Korvane::Puzzles::Numbers::NumbersGame;
    using Korvane::Puzzles::Numbers::NumbersState;

    inline std::string ReadFile(const fs::path& path)
    {
        return Platform::AtomicFile::Read(path).value_or("<none>");
    }

    inline void WriteFile(const fs::path& path, const std::string& text)
    {
        // The stream doesn't create folders itself. It is a temporary, closed at the end of its
        // statement, so the text can be read back straight away.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The default level with one number range: 5 x 7.
    inline std::shared_ptr<Korvane::Orlath::Configs::LevelConfig> DefaultLevel()
    {
        auto level = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
        level->NumbersRangeParamsConfigs().emplace_back();
        return level;
    }

    // A game on the default level after a few merges, with its undo records.
    inline NumbersGame PlayedGame(int merges, std::int32_t seed = 3)
    {
        NumbersGame game(DefaultLevel(), seed);
        game.InitializeGame(nullptr);
        // A pass without a merge shuffles instead and still counts, so the game may hold fewer
        // merges than asked for. The loop also ends early once no moves are left.
        for (int i = 0; i < merges && game.State()->HasMoves(); ++i)
        {
            const auto& state = *game.State();
            bool merged = false;
            for (auto p : state.GetPlayableCoords())
                if (state(p.x, p.y).InGroup() && !state(p.x, p.y).IsFrozen())
                {
                    merged = !game.ShrinkGroup(p).empty();
                    if (merged)
                        break;
                }
            if (!merged)
                game.ShuffleGrid(false);
        }
        return game;
    }

    // The root scene with the app, configuration and profile services on a fresh data folder.
    struct ProfileFixture : ::testing::Test
    {
        // Declared first, because the service references below are filled from it.
        DeviceTest::Root root;
        Korvane::Orlath::Modules::ModulesHistory history;
        Korvane::Orlath::AppService& app = root.Add<Korvane::Orlath::AppService>();
        Korvane::Orlath::ConfigService& config = root.Add<Korvane::Orlath::ConfigService>();
        Korvane::Orlath::ProfileService& profiles = root.Add<Korvane::Orlath::ProfileService>();

        ProfileFixture()
        {
            // No remote values unless a test gives some: the counts are the configuration's own.
            Platform::FirebaseRemoteConfigStandIn::DefaultInstance().Reset();
            Platform::FirebaseRemoteConfigStandIn::DefaultInstance().SetFetchMode(
                Platform::FirebaseRemoteConfigStandIn::FetchMode::Fail);
            Platform::LocalSettings::Use(Platform::LocalSettings(std::map<std::string, std::string, std::less<>>{}));
            root.Bind(history);
            // Four different counts, so a booster given another one's count is noticed. The single
            // level with one empty range has the size of DefaultLevel(), so boards played on that
            // fit it.
            config.SetConfigText(R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}],
                "Profile": {"DefaultShufflesCount": 1, "DefaultSwitchesCount": 2, "DefaultBombsCount": 3,
                            "DefaultUndoCount": 4}})");
        }
        ~ProfileFixture() override
        {
            Platform::FirebaseRemoteConfigStandIn::DefaultInstance().Reset();
            Platform::LocalSettings::Reset();
        }

        // The folder the profile is kept in once the app knows the player.
        fs::path Folder() const { return root.folder / "profiles" / "client-7"; }
        fs::path Section(const char* name) const { return UserProfile::GetSectionPath(Folder(), name); }

        void Start() { root.Load(profiles); }
        UserProfile& Profile() { return profiles.Current(); }
    };
}
