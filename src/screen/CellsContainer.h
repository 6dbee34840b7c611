#pragma once

#include "platform/scene/Component.h"
#include "platform/reactive/Event.h"
#include "rules/Move.h"
#include "utilities/Coordinate.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Korvane::Orlath::Modules::Puzzle
{
    class CellObject;

    // The cell views of the board by grid coordinate. The two maps are exact inverses: a
    // coordinate holds at most one view and a view at most one coordinate. A failed call
    // leaves both unchanged.
    class CellsContainer : public Platform::Component
    {
    public:
        using Coordinate = Utilities::Coordinate;

        // Registers a new view, then raises OnCellCreated.
        void AddCell(Coordinate coord, CellObject& cell);
        // Re-keys a registered view to a new coordinate.
        void UpdateCell(Coordinate coord, CellObject& cell);
        // Raises OnCellRemoved while the view is still registered, then unregisters it and
        // destroys its object.
        void RemoveCell(Coordinate coord);
        void Swap(Coordinate coord1, Coordinate coord2);
        // Applies the moves to the registry at once: the view at each move's From (as the
        // registry was before the call) gets its To. No event.
        void Shuffle(const std::vector<Puzzles::Numbers::Move>& shuffles);

        // KeyNotFoundException when the key is absent.
        Coordinate operator[](const CellObject& cell) const;
        CellObject& operator()(std::int32_t x, std::int32_t y) const { return (*this)[Coordinate(x, y)]; }
        CellObject& operator[](Coordinate coord) const;
        bool TryGetValue(Coordinate coord, CellObject*& cell) const;
        CellObject* Find(Coordinate coord) const;

        std::size_t Count() const { return _coordToCell.size(); }
        const std::unordered_map<Coordinate, CellObject*>& Cells() const { return _coordToCell; }

        Platform::Event<CellObject*> OnCellCreated;
        Platform::Event<CellObject*> OnCellRemoved;

    private:
        std::unordered_map<Coordinate, CellObject*> _coordToCell;
        std::unordered_map<const CellObject*, Coordinate> _cellToCoord;
    };
}
