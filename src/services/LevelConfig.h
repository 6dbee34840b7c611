#pragma once

#include "rules/INumbersConfig.h"
#include "services/ConfigField.h"
#include "services/NumbersRangeParamsConfig.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korvane::Orlath::Configs
{
    // A preset level of a new board.
    struct InitialValue
    {
        Korvane::Utilities::Coordinate Key;
        std::int16_t Value = 0;

        friend bool operator==(const InitialValue&, const InitialValue&) = default;
    };

    // The rules of one level, as the rules engine reads them. The lists are filled in place:
    // the non-const accessors hand them out for editing, the const ones are the engine's view.
    class LevelConfig final : public Korvane::Puzzles::Numbers::INumbersConfig
    {
    public:
        using Scoring = Korvane::Puzzles::Numbers::Scoring;
        using MagnetSchema = Korvane::Puzzles::Numbers::MagnetSchema;
        using Coordinate = Korvane::Utilities::Coordinate;

        std::int16_t Columns() const override { return _columns; }
        std::int16_t Rows() const override { return _rows; }
        std::int16_t MinCellsInGroup() const override { return _minCellsInGroup; }
        std::int16_t PotInitial() const override { return _potInitial; }
        std::int16_t PotLimit() const override { return _potLimit; }
        std::int16_t PotRange() const override { return _potRange; }
        std::int16_t PotDifference() const override { return _potDifference; }
        std::int16_t ExplodeRadius() const override { return _explodeRadius; }
        bool MovableFrozenCell() const override { return _movableFrozenCell; }
        bool MagnetSimpleMode() const override { return _magnetSimpleMode; }
        bool NeighborUnfreeze() const override { return _neighborUnfreeze; }
        Scoring ScoringType() const override { return _scoringType; }
        std::uint64_t ScoreMultiplier() const override { return _scoreMultiplier; }
        std::int32_t RecordedStepsLimit() const override { return _recordedStepsLimit; }
        // The list itself, copied.
        std::vector<Coordinate> VoidCells() const override { return _voidCells; }
        // A new map built from the list on every read.
        std::unordered_map<Coordinate, std::int16_t> InitialValues() const override;
        const std::vector<MagnetSchema>& MagnetSchemas() const override { return _magnetSchemas; }
        // Points into the range list; renewed when the list was changed or moved since the
        // last read.
        const std::vector<const Korvane::Puzzles::Numbers::INumbersRangeParams*>& NumbersRangeParams() const override;

        std::vector<Coordinate>& VoidCells() { return _voidCells; }
        std::vector<InitialValue>& InitialValues() { return _initialValues; }
        std::vector<MagnetSchema>& MagnetSchemas() { return _magnetSchemas; }
        std::vector<NumbersRangeParamsConfig>& NumbersRangeParamsConfigs() { return _numbersRangeParamsConfigs; }
        const std::vector<NumbersRangeParamsConfig>& NumbersRangeParamsConfigs() const
        {
            return _numbersRangeParamsConfigs;
        }

        void SetColumns(std::int16_t value) { _columns = value; }
        void SetRows(std::int16_t value) { _rows = value; }
        void SetMinCellsInGroup(std::int16_t value) { _minCellsInGroup = value; }
        void SetPotInitial(std::int16_t value) { _potInitial = value; }
        void SetPotLimit(std::int16_t value) { _potLimit = value; }
        void SetPotRange(std::int16_t value) { _potRange = value; }
        void SetPotDifference(std::int16_t value) { _potDifference = value; }
        void SetExplodeRadius(std::int16_t value) { _explodeRadius = value; }
        void SetMovableFrozenCell(bool value) { _movableFrozenCell = value; }
        void SetMagnetSimpleMode(bool value) { _magnetSimpleMode = value; }
        void SetNeighborUnfreeze(bool value) { _neighborUnfreeze = value; }
        void SetScoringType(Scoring value) { _scoringType = value; }
        void SetScoreMultiplier(std::uint64_t value) { _scoreMultiplier = value; }
        void SetRecordedStepsLimit(std::int32_t value) { _recordedStepsLimit = value; }

        // The first value that the rules engine cannot play with: the key (as the JSON names
        // it, with an index for list items) and why. Nothing when the level is playable.
        struct Problem
        {
            std::string Key;
            std::string Message;
        };
        std::optional<Problem> FindProblem() const;

        static const std::vector<ConfigField<LevelConfig>>& Fields();

    private:
        std::int16_t _columns = 5;
        std::int16_t _rows = 7;
        std::int16_t _minCellsInGroup = 3;
        std::int16_t _potInitial = 1;
        std::int16_t _potLimit = 10;
        std::int16_t _potRange = 3;
        std::int16_t _potDifference = 4;
        std::int16_t _explodeRadius = 2;
        bool _movableFrozenCell = false;
        bool _magnetSimpleMode = false;
        bool _neighborUnfreeze = false;
        Scoring _scoringType = Scoring::PowerOfTwo;
        std::uint64_t _scoreMultiplier = 1;
        std::int32_t _recordedStepsLimit = 100;
        std::vector<Coordinate> _voidCells;
        std::vector<InitialValue> _initialValues;
        std::vector<MagnetSchema> _magnetSchemas;
        std::vector<NumbersRangeParamsConfig> _numbersRangeParamsConfigs;
        mutable std::vector<const Korvane::Puzzles::Numbers::INumbersRangeParams*> _numbersRangeParams;
    };
}
