#pragma once

#include <cstddef>
#include <optional>

#include "rules/Move.h"
#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"
#include "utilities/OrderedSet.h"
#include "utilities/Random.h"

namespace Korvane::Puzzles::Numbers
{
    // One settling tick: cells above holes fall one row; when nothing falls, every hole gets a
    // new number; then groups are repaired, dissolved, grown by one ring and seeded.
    class NormalizeGridStep : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::NormalizeGrid;

        NormalizeGridStep();

        // The falls of this tick in the order they were made (each destination was free when
        // its move was made); none when no fall was offered, empty when the only offers
        // ungrouped cells.
        const std::optional<Utilities::OrderedSet<Move>>& Moves() const { return _moves; }
        // The holes filled this tick; none when nothing spawned.
        const std::optional<CoordinateSet>& Spawned() const { return _spawned; }

        bool MakeSense() const override { return _makeSense; }
        // A tick on Final would change nothing and draw nothing: nothing could fall, every
        // hole was filled, and the group passes would find nothing to repair, dissolve, grow
        // or seed.
        bool LeavesSettled() const { return _leavesSettled; }

    protected:
        explicit NormalizeGridStep(NumbersStepKind kind);

        void ProcessStep(std::int32_t seed) final;

        virtual bool AllowSpawn() const { return true; }
        // The tick itself.
        virtual void ProcessStep();
        virtual bool CanMove(Utilities::Coordinate p) const;

        Utilities::Random& Sequence() { return *_sequence; }

    private:
        bool AddMoves();
        void AddNewCells();
        void FixTornGroups();
        void RemoveSmallGroups();
        void ExpandGroups();
        void FindNewGroups();
        void EnsureMoves();
        bool NextGroupPassesFindNothing() const;
        bool IsMoved(Utilities::Coordinate p) const;
        bool IsMovedAt(std::size_t index) const;

        std::optional<Utilities::Random> _sequence;
        std::optional<Utilities::OrderedSet<Move>> _moves;
        std::optional<CoordinateSet> _spawned;
        bool _makeSense = false;
        // RemoveSmallGroups took some group away this tick.
        bool _dissolved = false;
        bool _leavesSettled = false;
    };
}
