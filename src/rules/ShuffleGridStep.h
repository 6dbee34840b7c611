#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/Move.h"
#include "rules/NumbersStep.h"
#include "utilities/OrderedSet.h"
#include "utilities/Random.h"

namespace Korvane::Puzzles::Numbers
{
    // The shuffle booster and the revive: every number goes to a random place; without
    // boosters on the board a connected shape of one level is placed first, so a move stays.
    class ShuffleGridStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::ShuffleGrid;

        ShuffleGridStep() : NumbersStep(StepKind) {}

        // Each cell's placement; none when fewer than two numbers were on the board.
        const std::optional<Utilities::OrderedSet<Move>>& Moves() const { return _moves; }
        bool MakeSense() const override { return _moves.has_value(); }

        // The base text, then "Moves:" and one line per move.
        std::string ToDiagnosticString() const override;

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        void MoveCell(Utilities::Coordinate from, Utilities::Coordinate to);
        std::optional<std::int32_t> FindIdForGroup(const std::vector<Utilities::Coordinate>& sources,
                                                   Utilities::Random& random, bool countFrozen) const;
        void BuildGroup(std::vector<Utilities::Coordinate>& sources, std::vector<Utilities::Coordinate>& shuffled,
                        Utilities::Random& random);

        std::optional<Utilities::OrderedSet<Move>> _moves;
    };
}
