/*
 * Declares the step that counts a move: it holds no data of its own and reports that it makes
 * sense unconditionally.
 */
#pragma once

#include "rules/NumbersStep.h"

namespace Korvane::Puzzles::Numbers
{
    // Counts one merge move.
    class IncreaseMoveStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::IncreaseMove;

        IncreaseMoveStep() : NumbersStep(StepKind) {}

        bool MakeSense() const override { return true; }

    protected:
        void ProcessStep(std::int32_t seed) override;
    };
}
