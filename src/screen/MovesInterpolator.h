#pragma once

#include "rules/Move.h"
#include "screen/MoveLerpData.h"
#include "utilities/OrderedSet.h"

#include <optional>
#include <vector>

namespace Korvane::Puzzles::Numbers
{
    class NumbersStep;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class BoardSettings;
    class CellsContainer;

    // The views of a step's moves slide to their new places; at the end the registry follows,
    // move by move, so each destination must be free when its move is applied.
    class MovesInterpolator
    {
    public:
        using Moves = Utilities::OrderedSet<Puzzles::Numbers::Move>;

        MovesInterpolator(const Puzzles::Numbers::NumbersStep& step, const std::optional<Moves>& moves,
                          BoardSettings& settings, CellsContainer& cells);

        bool MakeSense() const { return _moves.has_value() && !_moves->empty(); }
        void Evaluate(float t);
        void Finish();

        const std::optional<std::vector<MoveLerpData>>& Records() const { return _moves; }

    private:
        std::optional<std::vector<MoveLerpData>> _moves;
        CellsContainer* _cells = nullptr;
    };
}
