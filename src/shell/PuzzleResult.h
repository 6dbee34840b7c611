/*
 * Wraps one of three puzzle outcomes, fixed at construction and read back through Type(), as the
 * value a PuzzleToken finishes with.
 */
#pragma once

#include <cstdint>

namespace Korvane::Orlath::Modules::Puzzle
{
    // How a puzzle run ended.
    class PuzzleResult
    {
    public:
        enum class Kind : std::int32_t
        {
            Restart = 0,
            Lose = 1,
            Home = 2,
        };

        explicit PuzzleResult(Kind type) : _type(type) {}

        Kind Type() const { return _type; }

    private:
        Kind _type;
    };
}
