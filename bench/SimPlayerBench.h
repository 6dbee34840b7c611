#pragma once

// A headless player on the default level whose log goes nowhere, for the rules benchmarks.
#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>

#include "app/sim/DefaultLevel.h"
#include "app/sim/SimPlayer.h"

namespace SimPlayerBench
{
    class NullBuffer : public std::streambuf
    {
    protected:
        int overflow(int c) override { return c; }
    };

    inline std::ostream& NullStream()
    {
        static NullBuffer buffer;
        static std::ostream stream(&buffer);
        return stream;
    }

    // A started game of the default level.
    inline std::unique_ptr<Korvane::Puzzles::Numbers::Sim::SimPlayer> NewPlayer(std::int32_t seed)
    {
        using namespace Korvane::Puzzles::Numbers;
        auto player = std::make_unique<Sim::SimPlayer>(std::make_shared<Sim::DefaultLevel>(), seed, NullStream());
        player->Game().InitializeGame(nullptr);
        return player;
    }
}
