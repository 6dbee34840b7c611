/*
 * Wraps the menu's outcome, an enum value given at construction, and turns it into text.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Modules::Menu
{
    // How the menu ended.
    class MenuResult
    {
    public:
        enum class Next : std::int32_t
        {
            PlayPuzzle = 0,
        };

        explicit MenuResult(Next nextState) : _nextState(nextState) {}

        Next NextState() const { return _nextState; }
        std::string ToString() const
        {
            // A value without a name prints as its number, so one cast from 5 gives "5".
            return _nextState == Next::PlayPuzzle ? "PlayPuzzle"
                                                  : std::to_string(static_cast<std::int32_t>(_nextState));
        }

    private:
        Next _nextState;
    };
}
