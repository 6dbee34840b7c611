#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "rules/INumbersConfig.h"
#include "screen/PuzzleBoardBuilder.h"

#include <cstdint>
#include <memory>

namespace Korvane::Orlath::Modules::Puzzle
{
    class ConfigLoader;

    // The puzzle scene's installer: a new game of the loaded level, then the board's objects.
    class InstallerPuzzle : public Platform::Component, public Platform::IInstaller
    {
    public:
        // Set by the scene builder.
        void SetReferences(ConfigLoader* config, const PuzzleBoardObjects& board)
        {
            _config = config;
            _board = board;
        }

        void InstallBindings(Platform::DiContainer& container) override;

        // A seed for a new game, in [0, 2147483647), from one generator per process that is
        // seeded from the system's entropy.
        static std::int32_t NextSeed();

    private:
        ConfigLoader* _config = nullptr;
        PuzzleBoardObjects _board;
        std::shared_ptr<const Korvane::Puzzles::Numbers::INumbersConfig> _numbersConfig;
    };
}
