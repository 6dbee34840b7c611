#pragma once

#include "rules/INumbersConfig.h"
#include "services/Service.h"

#include <memory>

namespace Korvane::Orlath::Configs
{
    class GameConfig;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The puzzle scene's own service: picks the level the puzzle plays before the scene's
    // installers run.
    class ConfigLoader : public Korvane::Utilities::Services::Service
    {
    public:
        void InjectDependencies(Platform::DiContainer& container);
        void Construct(Configs::GameConfig& gameConfig);

        // Null until loaded, and when the configuration has no level.
        const std::shared_ptr<const Korvane::Puzzles::Numbers::INumbersConfig>& NumbersConfig() const
        {
            return _numbersConfig;
        }

    protected:
        Platform::Task<> InitializeAsync() override;

    private:
        Configs::GameConfig* _gameConfig = nullptr;
        std::shared_ptr<const Korvane::Puzzles::Numbers::INumbersConfig> _numbersConfig;
    };
}
