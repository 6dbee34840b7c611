#pragma once

#include <cstdint>
#include <optional>

#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"

namespace Korvane::Puzzles::Numbers
{
    // Every few moves, freezes some cells; the first freeze of a game lands next to a group.
    class FreezeCellsStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::FreezeCells;

        FreezeCellsStep() : NumbersStep(StepKind) {}

        // The frozen cells in the order they froze; none when nothing froze.
        const std::optional<CoordinateSet>& Frozen() const { return _frozen; }
        std::int32_t FrozenCount() const { return _frozen ? static_cast<std::int32_t>(_frozen->Count()) : 0; }
        bool MakeSense() const override { return _frozen.has_value(); }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        std::optional<CoordinateSet> _frozen;
    };
}
