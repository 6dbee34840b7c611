#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "rules/INumbersRangeParams.h"
#include "rules/MagnetSchema.h"
#include "rules/NumbersCell.h"
#include "utilities/Coordinate.h"

namespace Korvane::Puzzles::Numbers
{
    // The level configuration the rules engine reads. Read live: the rules engine asks for a
    // value each time it needs it, so run-time changes reach the next step.
    class INumbersConfig
    {
    public:
        virtual ~INumbersConfig() = default;

        virtual std::int16_t Columns() const = 0;
        virtual std::int16_t Rows() const = 0;
        virtual std::int16_t MinCellsInGroup() const = 0;
        virtual std::int16_t PotInitial() const = 0;
        // 0 is read as 32766 by the level rise.
        virtual std::int16_t PotLimit() const = 0;
        virtual std::int16_t PotRange() const = 0;
        virtual std::int16_t PotDifference() const = 0;
        virtual std::int16_t ExplodeRadius() const = 0;
        virtual bool MovableFrozenCell() const = 0;
        virtual bool MagnetSimpleMode() const = 0;
        virtual bool NeighborUnfreeze() const = 0;
        virtual Scoring ScoringType() const = 0;
        virtual std::uint64_t ScoreMultiplier() const = 0;
        virtual std::int32_t RecordedStepsLimit() const = 0;
        virtual std::vector<Utilities::Coordinate> VoidCells() const = 0;
        virtual std::unordered_map<Utilities::Coordinate, std::int16_t> InitialValues() const = 0;
        // In priority order.
        virtual const std::vector<MagnetSchema>& MagnetSchemas() const = 0;
        // In priority order; the list and its pointers stay valid until the configuration
        // changes.
        virtual const std::vector<const INumbersRangeParams*>& NumbersRangeParams() const = 0;
    };
}
