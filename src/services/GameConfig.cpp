/*
 * Builds the game's configuration tree from JSON text or from defaults, and refuses a text whose
 * values the game could not use. Fields pairs each top-level key with the function that reads it
 * into the tree. FromJson parses, reads the whole tree, and then checks the levels and the remote
 * settings, so the caller gets a finished tree or an exception.
 */
#include "services/GameConfig.h"

#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Configs
{
    using Json = nlohmann::json;
    using Korvane::Utilities::SerializationException;
    using Korvane::Utilities::JsonRead::Fail;

    namespace
    {
        // Section is an accessor fixed at compile time, so each section yields a plain function
        // with the signature of ReadLevels and fits the same table.
        template <auto Section>
        void ReadSection(GameConfig& config, const Json& value, ConfigReader& reader)
        {
            reader.ReadObject((config.*Section)(), value);
        }

        void ReadLevels(GameConfig& config, const Json& value, ConfigReader& reader)
        {
            reader.ReadArray(value, [&](const Json& item) {
                // Each item fills a fresh default level, appended in array order, so the first
                // item becomes the one FirstLevel returns.
                auto level = std::make_shared<LevelConfig>();
                reader.ReadObject(*level, item);
                config.Levels().push_back(std::move(level));
            });
        }

        void CheckRemote(const RemoteConfig& remote)
        {
            // An interval of 0 passes; the timeout has to be 1 or more.
            if (remote.FetchIntervalMinutesDev < 0)
                Fail("Remote.FetchIntervalMinutesDev", "a fetch interval can't be below 0");
            if (remote.FetchIntervalMinutesProd < 0)
                Fail("Remote.FetchIntervalMinutesProd", "a fetch interval can't be below 0");
            if (remote.FetchTimeoutMilliseconds < 1)
                Fail("Remote.FetchTimeoutMilliseconds", "a fetch timeout must be at least 1 ms");
        }
    }

    std::unique_ptr<GameConfig> GameConfig::FromJson(std::string_view text)
    {
        Json json;
        try
        {
            json = Json::parse(text.begin(), text.end());
        }
        catch (const Json::exception& error)
        {
            // The library's exception is turned into the type used for a bad configuration, so
            // callers need not know the JSON library.
            throw SerializationException(std::string("The game configuration is not JSON: ") + error.what());
        }
        auto config = std::make_unique<GameConfig>();
        ConfigReader reader;
        reader.ReadObject(*config, json);

        if (config->_levels.empty())
            Fail("Levels", "the configuration has no level");
        // Stops at the first level with a problem. The index counts from 0, so a fault in the
        // second level is reported under "Levels[1]." and its key.
        for (std::size_t i = 0; i < config->_levels.size(); ++i)
            if (auto problem = config->_levels[i]->FindProblem())
                Fail("Levels[" + std::to_string(i) + "]." + problem->Key, problem->Message);
        CheckRemote(config->_remote);
        return config;
    }

    std::unique_ptr<GameConfig> GameConfig::Defaults()
    {
        auto config = std::make_unique<GameConfig>();
        auto level = std::make_shared<LevelConfig>();
        level->NumbersRangeParamsConfigs().emplace_back();
        config->_levels.push_back(std::move(level));
        return config;
    }

    LevelConfig& GameConfig::FirstLevel() const
    {
        // front() on an empty vector is undefined behaviour, hence the check.
        if (_levels.empty())
            throw Korvane::Utilities::InvalidOperationException("The game configuration has no level");
        return *_levels.front();
    }

    const std::vector<ConfigField<GameConfig>>& GameConfig::Fields()
    {
        using C = GameConfig;
        // Built once, on the first call. The casts choose the non-const overload of each accessor,
        // since the bare name is ambiguous as a template argument.
        static const std::vector<ConfigField<C>> fields = {
            {"Levels", &ReadLevels},
            {"Marketing", &ReadSection<static_cast<MarketingConfig& (C::*)()>(&C::Marketing)>},
            {"Puzzle", &ReadSection<static_cast<PuzzleConfig& (C::*)()>(&C::Puzzle)>},
            {"Profile", &ReadSection<static_cast<ProfileConfig& (C::*)()>(&C::Profile)>},
            {"Audio", &ReadSection<static_cast<AudioConfig& (C::*)()>(&C::Audio)>},
            {"Analytics", &ReadSection<static_cast<AnalyticsConfig& (C::*)()>(&C::Analytics)>},
            {"Tutorial", &ReadSection<static_cast<TutorialConfig& (C::*)()>(&C::Tutorial)>},
            {"SpecificPlatform", &ReadSection<static_cast<SpecificPlatformConfig& (C::*)()>(&C::SpecificPlatform)>},
            {"Remote", &ReadSection<static_cast<RemoteConfig& (C::*)()>(&C::Remote)>},
        };
        return fields;
    }
}
