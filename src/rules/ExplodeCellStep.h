#pragma once

#include <cstdint>
#include <optional>

#include "rules/DestroyedCell.h"
#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"
#include "utilities/OrderedSet.h"

namespace Korvane::Puzzles::Numbers
{
    // The bomb booster: clears a square of side 2 x radius - 1 around the cell; ice shields a
    // cell for one blast.
    class ExplodeCellStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::ExplodeCell;

        explicit ExplodeCellStep(Utilities::Coordinate cell) : NumbersStep(StepKind), _cell(cell) {}

        Utilities::Coordinate Cell() const { return _cell; }
        std::int16_t Radius() const { return Config().ExplodeRadius(); }
        // Each destroyed cell at its own place, in blast order (columns outer, rows inner).
        const std::optional<Utilities::OrderedSet<DestroyedCell>>& Destroyed() const { return _destroyed; }
        const std::optional<CoordinateSet>& Defrosted() const { return _defrosted; }
        bool MakeSense() const override { return _destroyed.has_value() || _defrosted.has_value(); }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        Utilities::Coordinate _cell;
        std::optional<Utilities::OrderedSet<DestroyedCell>> _destroyed;
        std::optional<CoordinateSet> _defrosted;
    };
}
