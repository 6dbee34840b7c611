#pragma once

#include <memory>

namespace Korvane::Puzzles::PuzzleUtilities
{
    // A new state with every saved property of the source and its own grid.
    template <typename TState>
    std::shared_ptr<TState> DeepClone(const TState& state)
    {
        return std::make_shared<TState>(state);
    }
}
