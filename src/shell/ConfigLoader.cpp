/*
 * Takes the first level from the game configuration during service loading and keeps a shared
 * pointer to it. Construct must have supplied the configuration before InitializeAsync runs.
 */
#include "shell/ConfigLoader.h"

#include "services/GameConfig.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void ConfigLoader::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &ConfigLoader::Construct);
    }

    void ConfigLoader::Construct(Configs::GameConfig& gameConfig)
    {
        _gameConfig = &gameConfig;
    }

    Platform::Task<> ConfigLoader::InitializeAsync()
    {
        // Only the first level is ever played.
        const auto& levels = _gameConfig->Levels();
        // The empty test comes first because front() on an empty vector is undefined; a throw here
        // leaves _numbersConfig as it was.
        if (levels.empty() || levels.front() == nullptr)
            throw Korvane::Utilities::InvalidOperationException("The game configuration has no level to play");
        _numbersConfig = levels.front();
        co_return;
    }
}
