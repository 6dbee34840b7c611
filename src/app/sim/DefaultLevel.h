/*
 * Supplies a fixed rules configuration, so a game can be built without a configuration file.
 * DefaultLevel answers INumbersConfig with constants and holds one DefaultRange, which it hands
 * out by pointer through its range list. The magnet shapes and the range list are returned by
 * reference, so both stay valid only as long as the level object lives. main builds the level in a
 * shared pointer and passes that to SimPlayer.
 */
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "rules/INumbersConfig.h"
#include "rules/INumbersRangeParams.h"

namespace Korvane::Puzzles::Numbers::Sim
{
    // The default number range: levels 1 to 5, a freeze every 5 moves.
    class DefaultRange final : public INumbersRangeParams
    {
    public:
        std::int32_t LowestPot() const override { return 1; }
        std::int32_t HightestPot() const override { return 5; }
        std::int16_t MaxFreezeLevel() const override { return 2; }
        std::int16_t MovesLimit() const override { return 20; }
        std::int16_t FreezeIncCorrector() const override { return 0; }
        bool CanMagnetSpawn() const override { return true; }
        std::int16_t RequiredFreezeCountMin() const override { return 1; }
        std::int16_t RequiredFreezeCountMax() const override { return 2; }
        std::int16_t FreezeIncStep() const override { return 5; }
    };

    // The default level: 5 x 7, groups of 3, levels up to 10, one default range and one
    // three-in-a-line magnet shape.
    class DefaultLevel final : public INumbersConfig
    {
    public:
        DefaultLevel()
        {
            MagnetSchema line;
            // Three cells side by side: x runs from 0 to 2 while y stays 0.
            line.Coords = {{0, 0}, {1, 0}, {2, 0}};
            _schemas.push_back(line);
        }

        // The range list points into the level itself.
        DefaultLevel(const DefaultLevel&) = delete;
        // Declaring the copy operations also leaves the class without implicit moves, so a level
        // keeps one address and the pointer in _ranges keeps naming its own _range.
        DefaultLevel& operator=(const DefaultLevel&) = delete;

        std::int16_t Columns() const override { return 5; }
        std::int16_t Rows() const override { return 7; }
        std::int16_t MinCellsInGroup() const override { return 3; }
        std::int16_t PotInitial() const override { return 1; }
        std::int16_t PotLimit() const override { return 10; }
        std::int16_t PotRange() const override { return 3; }
        std::int16_t PotDifference() const override { return 4; }
        std::int16_t ExplodeRadius() const override { return 2; }
        bool MovableFrozenCell() const override { return false; }
        bool MagnetSimpleMode() const override { return false; }
        bool NeighborUnfreeze() const override { return false; }
        Scoring ScoringType() const override { return Scoring::PowerOfTwo; }
        std::uint64_t ScoreMultiplier() const override { return 1; }
        std::int32_t RecordedStepsLimit() const override { return 100; }
        std::vector<Utilities::Coordinate> VoidCells() const override { return {}; }
        std::unordered_map<Utilities::Coordinate, std::int16_t> InitialValues() const override { return {}; }
        const std::vector<MagnetSchema>& MagnetSchemas() const override { return _schemas; }
        const std::vector<const INumbersRangeParams*>& NumbersRangeParams() const override { return _ranges; }

    private:
        DefaultRange _range;
        // The list does not own what it points to: _range is a member of the same object and ends
        // together with the list.
        std::vector<const INumbersRangeParams*> _ranges{&_range};
        std::vector<MagnetSchema> _schemas;
    };
}
