#pragma once

#include "services/AnalyticsConfig.h"
#include "services/AudioConfig.h"
#include "services/ConfigField.h"
#include "services/LevelConfig.h"
#include "services/MarketingConfig.h"
#include "services/ProfileConfig.h"
#include "services/PuzzleConfig.h"
#include "services/RemoteConfig.h"
#include "services/SpecificPlatformConfig.h"
#include "services/TutorialConfig.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // Every tunable value of the game. One tree per process: everybody holds the same objects,
    // and values change in place. Only the first level is ever played.
    class GameConfig
    {
    public:
        GameConfig() = default;
        GameConfig(const GameConfig&) = delete;
        GameConfig& operator=(const GameConfig&) = delete;

        // Built-in defaults, then the JSON text's values. A text that is not JSON for this
        // tree, or whose levels the rules engine cannot play, or that has no level, is a
        // SerializationException naming the key.
        static std::unique_ptr<GameConfig> FromJson(std::string_view text);
        // Every field at its built-in value, with one level of one number range: what the game
        // plays on when its configuration can't be used.
        static std::unique_ptr<GameConfig> Defaults();

        // Levels are shared so that a puzzle can hold the one it plays.
        std::vector<std::shared_ptr<LevelConfig>>& Levels() { return _levels; }
        const std::vector<std::shared_ptr<LevelConfig>>& Levels() const { return _levels; }
        MarketingConfig& Marketing() { return _marketing; }
        const MarketingConfig& Marketing() const { return _marketing; }
        PuzzleConfig& Puzzle() { return _puzzle; }
        const PuzzleConfig& Puzzle() const { return _puzzle; }
        ProfileConfig& Profile() { return _profile; }
        const ProfileConfig& Profile() const { return _profile; }
        AudioConfig& Audio() { return _audio; }
        const AudioConfig& Audio() const { return _audio; }
        AnalyticsConfig& Analytics() { return _analytics; }
        const AnalyticsConfig& Analytics() const { return _analytics; }
        TutorialConfig& Tutorial() { return _tutorial; }
        const TutorialConfig& Tutorial() const { return _tutorial; }
        SpecificPlatformConfig& SpecificPlatform() { return _specificPlatform; }
        const SpecificPlatformConfig& SpecificPlatform() const { return _specificPlatform; }
        Configs::RemoteConfig& Remote() { return _remote; }
        const Configs::RemoteConfig& Remote() const { return _remote; }

        // The level every part of the game plays; InvalidOperationException without levels.
        LevelConfig& FirstLevel() const;

        static const std::vector<ConfigField<GameConfig>>& Fields();

    private:
        std::vector<std::shared_ptr<LevelConfig>> _levels;
        MarketingConfig _marketing;
        PuzzleConfig _puzzle;
        ProfileConfig _profile;
        AudioConfig _audio;
        AnalyticsConfig _analytics;
        TutorialConfig _tutorial;
        SpecificPlatformConfig _specificPlatform;
        Configs::RemoteConfig _remote;
    };
}
