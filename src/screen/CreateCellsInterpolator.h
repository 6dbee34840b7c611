#pragma once

#include "rules/NumbersUtils.h"
#include "utilities/Coordinate.h"

#include <optional>
#include <vector>

namespace Korvane::Puzzles::Numbers
{
    class NumbersStep;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class BoardSettings;
    class CellObject;
    class CellsContainer;

    // New cells of a step grow in from nothing. Places that already have a view are redrawn
    // instead of made again.
    class CreateCellsInterpolator
    {
    public:
        CreateCellsInterpolator(const Puzzles::Numbers::NumbersStep& step, BoardSettings& settings,
                                CellsContainer& cells, const std::optional<Puzzles::Numbers::CoordinateSet>& spawned);

        // Some view was made.
        bool MakeSense() const { return _cells.has_value() && !_cells->empty(); }
        void Evaluate(float t);
        // Full size, and the animators switched on.
        void Finish();

        const std::optional<std::vector<CellObject*>>& Created() const { return _cells; }

        // Makes a view for coord in its place on the board, at the given size, and adds it
        // to the cells.
        static CellObject& CreateView(BoardSettings& settings, CellsContainer& cells, Utilities::Coordinate coord,
                                      float scale);

    private:
        std::optional<std::vector<CellObject*>> _cells;
    };
}
