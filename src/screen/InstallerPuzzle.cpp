/*
 * Starts a new game of the loaded level and binds the level and the game before the board and its
 * services. Without a level it throws and binds nothing.
 */
#include "screen/InstallerPuzzle.h"

#include "platform/di/DiContainer.h"
#include "rules/NumbersGame.h"
#include "screen/BoardServiceAdapters.h"
#include "shell/ConfigLoader.h"
#include "utilities/Exceptions.h"
#include "utilities/Random.h"

#include <random>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Korvane::Puzzles::Numbers::INumbersConfig;
    using Korvane::Puzzles::Numbers::NumbersGame;

    std::int32_t InstallerPuzzle::NextSeed()
    {
        // The mask clears the sign bit, so 0xFFFFFFFF becomes 2147483647 and the seed is never
        // negative.
        static Korvane::Utilities::Random generator(static_cast<std::int32_t>(std::random_device{}() & 0x7FFFFFFF));
        return generator.Next();
    }

    void InstallerPuzzle::InstallBindings(Platform::DiContainer& container)
    {
        // The member keeps a share in the level for as long as this installer lives.
        _numbersConfig = _config != nullptr ? _config->NumbersConfig() : nullptr;
        if (_numbersConfig == nullptr)
            throw Korvane::Utilities::InvalidOperationException("The puzzle has no level to play");

        auto game = std::make_shared<NumbersGame>(_numbersConfig, NextSeed());
        container.Bind<const INumbersConfig>(*_numbersConfig);
        container.Bind(game);
        BindPuzzleBoard(container, _board);
        BindBoardServices(container);
    }
}
