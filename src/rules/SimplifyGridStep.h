/*
 * Declares a step that resets special cell traits and reports which cells it ungrouped and which
 * it changed in some way. Both sets have no value until the calculation records a cell.
 */
#pragma once

#include <optional>

#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"

namespace Korvane::Puzzles::Numbers
{
    // The first step of an undo: the board stripped of groups, ice and magnets.
    class SimplifyGridStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::SimplifyGrid;

        SimplifyGridStep() : NumbersStep(StepKind) {}

        const std::optional<CoordinateSet>& UngroupedCells() const { return _ungroupedCells; }
        const std::optional<CoordinateSet>& Changed() const { return _changed; }
        // A board with nothing to strip makes the queue drop the step.
        bool MakeSense() const override { return _changed.has_value(); }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        std::optional<CoordinateSet> _ungroupedCells;
        std::optional<CoordinateSet> _changed;
    };
}
