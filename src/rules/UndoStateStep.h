#pragma once

#include <memory>

#include "rules/NumbersStep.h"

namespace Korvane::Puzzles::Numbers
{
    // The second step of an undo: the recorded state returns, without its groups.
    class UndoStateStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::UndoState;

        explicit UndoStateStep(std::shared_ptr<const NumbersState> state)
            : NumbersStep(StepKind), _state(std::move(state))
        {
        }

        bool MakeSense() const override { return _state != nullptr; }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        std::shared_ptr<const NumbersState> _state;
    };
}
