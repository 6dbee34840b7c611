#pragma once

#include <optional>
#include <vector>

#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"

namespace Korvane::Puzzles::Numbers
{
    // Thaws one ice level at and beside one cell, or each cell of a group.
    class UnfreezeCellStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::UnfreezeCell;

        explicit UnfreezeCellStep(Utilities::Coordinate unfreezeAround);
        explicit UnfreezeCellStep(const CoordinateSet& unfreezeAround);

        // The thawed cells, each at most once; none when nothing thawed.
        const std::optional<CoordinateSet>& Defrosted() const { return _defrosted; }
        bool MakeSense() const override { return _defrosted.has_value(); }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        void Thaw(Utilities::Coordinate p);

        std::vector<Utilities::Coordinate> _unfreezeAround;
        std::optional<CoordinateSet> _defrosted;
    };
}
