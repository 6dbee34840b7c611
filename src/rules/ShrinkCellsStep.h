#pragma once

#include <cstdint>
#include <vector>

#include "rules/NormalizeGridStep.h"
#include "rules/Shrink.h"

namespace Korvane::Puzzles::Numbers
{
    // One merge layer: its cells slide toward the tapped cell and vanish, their score is
    // added, and the rest of the board settles one tick around the group (nothing spawns).
    class ShrinkCellsStep final : public NormalizeGridStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::ShrinkCells;

        // The layer must hold at least one cell.
        explicit ShrinkCellsStep(std::vector<Shrink> cells);

        const std::vector<Shrink>& Shrinks() const { return _shrinks; }
        // The layer's score before the multiplier.
        std::uint64_t Score() const { return _score; }

        bool MakeSense() const override { return true; }

    protected:
        using NormalizeGridStep::ProcessStep;

        bool AllowSpawn() const override { return false; }
        void ProcessStep() override;
        bool CanMove(Utilities::Coordinate p) const override;

    private:
        std::vector<Shrink> _shrinks;
        std::int16_t _shrinkGroupId = NumbersCell::EmptyGroupId;
        std::uint64_t _score = 0;
    };
}
