#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "rules/INumbersConfig.h"
#include "rules/MagnetSchema.h"
#include "rules/Move.h"
#include "rules/NumbersState.h"
#include "rules/Shrink.h"
#include "utilities/Coordinate.h"
#include "utilities/OrderedSet.h"

namespace Korvane::Puzzles::Numbers
{
    using CoordinateSet = Utilities::OrderedSet<Utilities::Coordinate>;
    using CanMovePredicate = std::function<bool(Utilities::Coordinate)>;

    // The falls of a state, one row down each, found while the sequence is walked: a caller
    // that applies each move before asking for the next moves a whole column in one walk.
    class MovesSequence
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Move;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Move;

            Iterator() = default;
            Iterator(const MovesSequence* owner, PlayableCoords::Iterator at);

            Move operator*() const { return _move; }
            Iterator& operator++();
            void operator++(int) { ++*this; }
            bool operator==(const Iterator& other) const { return _at == other._at; }

        private:
            void FindMove();

            const MovesSequence* _owner = nullptr;
            PlayableCoords::Iterator _at;
            Move _move;
        };

        MovesSequence(const NumbersState& state, const INumbersConfig& config, CanMovePredicate canMove)
            : _state(&state), _config(&config), _canMove(std::move(canMove))
        {
        }

        Iterator begin() const;
        Iterator end() const { return Iterator(); }

    private:
        const NumbersState* _state;
        const INumbersConfig* _config;
        CanMovePredicate _canMove;
    };

    // The rule queries on which the steps and the screen rely.
    namespace NumbersUtils
    {
        // The side-connected regular cells carrying the tapped cell's group number, in the
        // order a depth-first visit (Left, Top, Right, Bottom) finds them; none when the cell
        // is outside the grid or not grouped.
        std::optional<CoordinateSet> GetCellsGroup(const NumbersState& state, std::int32_t x, std::int32_t y);
        std::optional<CoordinateSet> GetCellsGroup(const NumbersState& state, Utilities::Coordinate p);

        // Whether the cell may fall. Outside the grid: ArgumentOutOfRangeException; an Empty
        // cell: ArgumentException.
        bool IsCellMovable(const NumbersState& state, const INumbersConfig& config, std::int32_t x, std::int32_t y);
        bool IsCellMovable(const NumbersState& state, const INumbersConfig& config, Utilities::Coordinate p);

        MovesSequence GetMoves(const NumbersState& state, const INumbersConfig& config, CanMovePredicate canMove = {});

        // The merge layers of a group tapped at cell, farthest first; each cell but the tapped
        // one appears once, with the side it slides toward.
        std::vector<std::vector<Shrink>> GetShrinkDirections(const CoordinateSet& group, Utilities::Coordinate cell);
        std::vector<std::vector<Shrink>> GetShrinkDirections(const std::optional<CoordinateSet>& group,
                                                             Utilities::Coordinate cell);

        // The first magnet shape of the configuration that the group matches, or none.
        std::optional<MagnetSchema> GetMagnetSchema(const INumbersConfig& config, const CoordinateSet& group);
        bool MatchesSchema(const MagnetSchema& schema, const CoordinateSet& group);

        // The first range holding MaxCreatedId, else the last; InvalidOperationException when
        // the configuration has no range.
        const INumbersRangeParams& GetCurrentNumbersRange(const NumbersState& state, const INumbersConfig& config);
    }
}
