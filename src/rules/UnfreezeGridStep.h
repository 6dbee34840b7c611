/*
 * Declares a step without input that reports which cells it cleared of ice.
 */
#pragma once

#include <optional>

#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"

namespace Korvane::Puzzles::Numbers
{
    // The unfreeze action: all ice leaves the board.
    class UnfreezeGridStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::UnfreezeGrid;

        UnfreezeGridStep() : NumbersStep(StepKind) {}

        const std::optional<CoordinateSet>& Defrosted() const { return _defrosted; }
        bool MakeSense() const override { return _defrosted.has_value(); }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        // Stays unset until a first cell thaws; MakeSense relies on that, so a board without ice
        // gives a step that makes no sense.
        std::optional<CoordinateSet> _defrosted;
    };
}
