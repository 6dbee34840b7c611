/*
 * Holds a run's shared read-only configuration, its random generator and a pointer to the current
 * immutable state. A derived class hands the configuration and seed to the constructor and then
 * sets the first state; until then State() is null. Later states come from a PuzzleQueue, which
 * takes State() as its starting point and swaps in its running state when it finishes.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "utilities/Exceptions.h"
#include "utilities/Random.h"

namespace Korvane::Puzzles
{
    template <typename TGame, typename TConfig, typename TState, typename TStep, typename TCell>
    class PuzzleQueue;

    // A puzzle run: its configuration, its seeded generator and the current published state.
    template <typename TConfig, typename TState, typename TCell>
    class PuzzleGame
    {
    public:
        virtual ~PuzzleGame() = default;

        const TConfig& Config() const { return *_config; }
        const std::shared_ptr<const TConfig>& ConfigPtr() const { return _config; }
        const Utilities::Random& Sequence() const { return _sequence; }
        const std::shared_ptr<const TState>& State() const { return _state; }

    protected:
        PuzzleGame(std::shared_ptr<const TConfig> config, std::int32_t seed)
            : _config(std::move(config)), _sequence(seed)
        {
            // Checked once here because Config() dereferences the pointer without a test.
            if (!_config)
            {
                throw Utilities::ArgumentNullException("config");
            }
        }

        Utilities::Random& MutableSequence() { return _sequence; }

        // Sets the first state; afterwards only a finishing queue replaces it.
        void SetInitialState(std::shared_ptr<const TState> state) { _state = std::move(state); }

    private:
        template <typename, typename, typename, typename, typename>
        friend class PuzzleQueue;

        // Called by PuzzleQueue::Finish after it has checked that the game still holds the queue's
        // initial state.
        void ApplyState(std::shared_ptr<const TState> final) { _state = std::move(final); }

        std::shared_ptr<const TConfig> _config;
        Utilities::Random _sequence;
        std::shared_ptr<const TState> _state;
    };
}
