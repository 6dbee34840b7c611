#pragma once

#include <cstdint>
#include <optional>

#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"

namespace Korvane::Puzzles::Numbers
{
    // Clears groups before an action changes cells: every group, one cell, or every cell of
    // one level.
    class UngroupCellStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::UngroupCell;

        // Every grouped cell.
        UngroupCellStep();
        // That one cell; a coordinate outside the grid ungroups nothing.
        explicit UngroupCellStep(Utilities::Coordinate coord);
        // Every cell of that level.
        explicit UngroupCellStep(std::int16_t id);

        const std::optional<CoordinateSet>& UngroupedCells() const { return _ungroupedCells; }
        bool MakeSense() const override { return _ungroupedCells.has_value(); }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        enum class Candidates : std::uint8_t
        {
            AllGrouped,
            OneCell,
            OneLevel,
        };

        Candidates _candidates;
        Utilities::Coordinate _coord;
        std::int16_t _id = 0;
        std::optional<CoordinateSet> _ungroupedCells;
    };
}
