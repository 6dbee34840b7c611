#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "rules/INumbersConfig.h"
#include "rules/NumbersCell.h"
#include "rules/PuzzleState.h"
#include "utilities/Coordinate.h"
#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    class NumbersState;
    class PlayableCoords;

    // The board of the number puzzle with its counters. Published states are shared as
    // std::shared_ptr<const NumbersState> and never change; the setters are for the steps
    // working on their own copy.
    class NumbersState final : public PuzzleState<NumbersState, NumbersCell>
    {
    public:
        // No grid and every counter 0 (not valid).
        NumbersState() = default;
        // Columns x Rows Empty cells; the spawn window [PotInitial, PotInitial + PotRange).
        explicit NumbersState(const INumbersConfig& config);
        // Every saved property read on its own (see PuzzleState::ReadRecord).
        explicit NumbersState(const Utilities::KeyValueRecord& record);

        std::uint64_t Score() const { return _score; }
        std::int32_t Moves() const { return _moves; }
        std::int32_t CurrentRangeMoves() const { return _currentRangeMoves; }
        std::int32_t MovesForNextFreeze() const { return _movesForNextFreeze; }
        std::int32_t MinPossibleId() const { return _minPossibleId; }
        std::int32_t MaxPossibleId() const { return _maxPossibleId; }
        std::int32_t MaxCreatedId() const { return _maxCreatedId; }
        std::int32_t FreezeCounter() const { return _freezeCounter; }

        void SetScore(std::uint64_t value) { _score = value; }
        void SetMoves(std::int32_t value) { _moves = value; }
        void SetCurrentRangeMoves(std::int32_t value) { _currentRangeMoves = value; }
        void SetMovesForNextFreeze(std::int32_t value) { _movesForNextFreeze = value; }
        void SetMinPossibleId(std::int32_t value) { _minPossibleId = value; }
        void SetMaxPossibleId(std::int32_t value) { _maxPossibleId = value; }
        void SetMaxCreatedId(std::int32_t value) { _maxCreatedId = value; }
        void SetFreezeCounter(std::int32_t value) { _freezeCounter = value; }

        // Some cell is grouped or a booster; false means no move is left.
        bool HasMoves() const;
        bool HasFrozenCells() const;
        // Inside the grid and not Void.
        bool IsPlayableCell(std::int32_t x, std::int32_t y) const;
        bool IsPlayableCell(Utilities::Coordinate p) const { return IsPlayableCell(p.x, p.y); }
        PlayableCoords GetPlayableCoords() const;

        // Rows from the top: "[scores] -- [groups] -- [ice] -- [conducts]", each value padded
        // with "_" to the widest value of its block.
        std::string ToDiagnosticString() const;

        // "Score", "Moves", "CurrentRangeMoves", "MovesForNextFreeze", "MinPossibleId",
        // "MaxPossibleId", "MaxCreatedId", "FreezeCounter", "Cells".
        static const std::vector<SavedProperty<NumbersState>>& SavedProperties();

        // Property by property and cell by cell (cells compare without Scoring).
        friend bool operator==(const NumbersState& a, const NumbersState& b);

    private:
        std::uint64_t _score = 0;
        std::int32_t _moves = 0;
        std::int32_t _currentRangeMoves = 0;
        std::int32_t _movesForNextFreeze = 0;
        std::int32_t _minPossibleId = 0;
        std::int32_t _maxPossibleId = 0;
        std::int32_t _maxCreatedId = 0;
        std::int32_t _freezeCounter = 0;
    };

    // The coordinates of a state whose cell is not Void, in grid order; lazy.
    class PlayableCoords
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Utilities::Coordinate;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Utilities::Coordinate;

            Iterator() = default;
            Iterator(const NumbersState* state, Utilities::GridCoords<NumbersState>::Iterator at);

            Utilities::Coordinate operator*() const { return *_at; }
            Iterator& operator++();
            void operator++(int) { ++*this; }
            bool operator==(const Iterator& other) const { return _at == other._at; }

        private:
            void SkipVoid();

            const NumbersState* _state = nullptr;
            Utilities::GridCoords<NumbersState>::Iterator _at;
        };

        explicit PlayableCoords(const NumbersState& state) : _state(&state) {}

        Iterator begin() const;
        Iterator end() const { return Iterator(); }

    private:
        const NumbersState* _state;
    };

    inline PlayableCoords NumbersState::GetPlayableCoords() const
    {
        return PlayableCoords(*this);
    }
}
