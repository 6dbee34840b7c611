#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "rules/PuzzleUtilities.h"
#include "utilities/Exceptions.h"

namespace Korvane::Puzzles
{
    template <typename TGame, typename TConfig, typename TState, typename TStep, typename TCell>
    class PuzzleQueue;

    // One step of an action: it starts from Initial, works on its own copy, and is kept by its
    // queue only when it changed something (MakeSense).
    template <typename TConfig, typename TState, typename TCell>
    class PuzzleStep
    {
    public:
        virtual ~PuzzleStep() = default;

        const TConfig& Config() const { return *_config; }
        const std::shared_ptr<const TState>& Initial() const { return _initial; }
        const std::shared_ptr<const TState>& Final() const { return _final; }

        virtual bool MakeSense() const = 0;

        // Stores the configuration and the initial state, makes Final a deep copy of it and
        // runs the step's own calculation. Used by the queue.
        void CalculateFinalGrid(std::shared_ptr<const TConfig> config, std::shared_ptr<const TState> initial,
                                std::int32_t seed)
        {
            if (!config || !initial)
            {
                throw Utilities::ArgumentNullException(!config ? "config" : "initial");
            }
            _config = std::move(config);
            _initial = std::move(initial);
            _working = WorkCopy(*_initial);
            _final = _working;
            CalculateFinalGrid(seed);
            _working.reset();
        }

    protected:
        PuzzleStep() = default;
        PuzzleStep(const PuzzleStep&) = default;
        PuzzleStep& operator=(const PuzzleStep&) = default;

        // Computes Final from Initial; changes only Final.
        virtual void CalculateFinalGrid(std::int32_t seed) = 0;

        // The final state while the step computes it.
        TState& FinalState()
        {
            if (!_working)
            {
                throw Utilities::InvalidOperationException(
                    "The final state of a step can't change after it was calculated");
            }
            return *_working;
        }

        // Makes an existing state object the step's Final, in place of the copy.
        void AdoptFinal(std::shared_ptr<const TState> state)
        {
            _working.reset();
            _final = std::move(state);
        }

        // Makes a new state the step's Final; it may still be changed during the calculation.
        void ReplaceFinal(std::shared_ptr<TState> state)
        {
            _working = std::move(state);
            _final = _working;
        }

    private:
        // The work copies made last on this thread, oldest replaced first. One that nobody
        // else holds any more (its step was dropped, or its queue's steps were let go) is
        // copied over in place, so most work copies make no allocation.
        struct WorkCopies
        {
            static constexpr std::size_t Limit = 16;
            std::vector<std::shared_ptr<TState>> states;
            std::size_t next = 0;
        };

        static std::shared_ptr<TState> WorkCopy(const TState& initial)
        {
            thread_local WorkCopies copies;
            for (const std::shared_ptr<TState>& state : copies.states)
            {
                if (state.use_count() == 1)
                {
                    // The last other holder let go before this: its reads come before our writes.
                    std::atomic_thread_fence(std::memory_order_acquire);
                    *state = initial;
                    return state;
                }
            }
            auto state = PuzzleUtilities::DeepClone(initial);
            if (copies.states.size() < WorkCopies::Limit)
            {
                copies.states.push_back(state);
            }
            else
            {
                copies.states[copies.next] = state;
                copies.next = (copies.next + 1) % WorkCopies::Limit;
            }
            return state;
        }

        std::shared_ptr<const TConfig> _config;
        std::shared_ptr<const TState> _initial;
        std::shared_ptr<const TState> _final;
        std::shared_ptr<TState> _working;
    };
}
