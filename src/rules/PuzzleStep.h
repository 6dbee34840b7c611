#pragma once

#include <cstdint>
#include <memory>
#include <utility>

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
        // A work copy nobody else holds any more becomes the next step's work copy.
        virtual ~PuzzleStep()
        {
            if (_final && _final.get() == _copy && _final.use_count() == 1)
            {
                SpareState() = std::const_pointer_cast<TState>(std::move(_final));
            }
        }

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
            _copy = _working.get();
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
            _copy = nullptr;
            _working.reset();
            _final = std::move(state);
        }

        // Makes a new state the step's Final; it may still be changed during the calculation.
        void ReplaceFinal(std::shared_ptr<TState> state)
        {
            _copy = nullptr;
            _working = std::move(state);
            _final = _working;
        }

    private:
        // Steps that are not kept give their copy back, so most of them make no allocation.
        static std::shared_ptr<TState>& SpareState()
        {
            thread_local std::shared_ptr<TState> spare;
            return spare;
        }

        static std::shared_ptr<TState> WorkCopy(const TState& initial)
        {
            if (auto spare = std::move(SpareState()))
            {
                *spare = initial;
                return spare;
            }
            return PuzzleUtilities::DeepClone(initial);
        }

        std::shared_ptr<const TConfig> _config;
        std::shared_ptr<const TState> _initial;
        std::shared_ptr<const TState> _final;
        std::shared_ptr<TState> _working;
        // The work copy this step made, while it is the step's Final.
        const TState* _copy = nullptr;
    };
}
