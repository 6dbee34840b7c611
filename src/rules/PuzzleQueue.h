#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "utilities/Exceptions.h"
#include "utilities/Random.h"

namespace Korvane::Puzzles
{
    // The steps of one action: each added step starts from the previous kept step's Final;
    // finishing makes the last Final the game's state.
    template <typename TGame, typename TConfig, typename TState, typename TStep, typename TCell>
    class PuzzleQueue
    {
    public:
        using Steps = std::vector<std::shared_ptr<const TStep>>;

        PuzzleQueue(TGame& game, std::int32_t seed)
            : _game(game), _random(seed), _initial(game.State()), _final(_initial)
        {
            // Room for the steps of a common action in one allocation.
            _steps.reserve(16);
        }

        const std::shared_ptr<const TState>& Initial() const { return _initial; }
        const std::shared_ptr<const TState>& Final() const { return _final; }

        // Runs the step on the running state with the queue's next draw (drawn also for a
        // step that is then dropped); true when the step made sense and was kept.
        template <typename TConcreteStep>
        bool AddStep(const std::shared_ptr<TConcreteStep>& step)
        {
            if (_finished)
            {
                throw Utilities::InvalidOperationException(
                    "Can't add step to queue because it is already has finished");
            }
            const std::int32_t seed = _random.Next();
            step->CalculateFinalGrid(_game.ConfigPtr(), _final, seed);
            if (!step->MakeSense())
            {
                return false;
            }
            _final = step->Final();
            _steps.push_back(step);
            return true;
        }

        // Takes the draw of a step known to make no sense on the running state, without
        // running it: the same draws as adding it.
        void SkipStep()
        {
            if (_finished)
            {
                throw Utilities::InvalidOperationException(
                    "Can't add step to queue because it is already has finished");
            }
            static_cast<void>(_random.Next());
        }

        // Applies the running state to the game and hands out the kept steps, first added first.
        Steps Finish()
        {
            if (_finished)
            {
                throw Utilities::InvalidOperationException("Can't finish queue because it is already has finished");
            }
            _finished = true;
            if (_initial != _game.State())
            {
                throw Utilities::InvalidOperationException("Queue initial state isn't equal to current game state");
            }
            _game.ApplyState(_final);
            return std::move(_steps);
        }

    private:
        TGame& _game;
        Utilities::Random _random;
        Steps _steps;
        bool _finished = false;
        std::shared_ptr<const TState> _initial;
        std::shared_ptr<const TState> _final;
    };
}
