/*
 * Keeps the board's views and their coordinates in two maps that are inverses of each other: one
 * view per place and one place per view. Changes go to both maps, and the checks that can fail
 * come before the first write, so a refused call leaves the lookups as they were. AddCell and
 * RemoveCell raise events, while UpdateCell, Swap and Shuffle change places silently. Views are
 * held by plain pointer, and RemoveCell also destroys the view's scene object.
 */
#include "screen/CellsContainer.h"

#include "platform/scene/SceneObject.h"
#include "screen/CellObject.h"
#include "utilities/Exceptions.h"
#include "utilities/IndexExtensions.h"

#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Utilities::IndexExtensions::CoordToString;

    namespace
    {
        std::string KeyText(Utilities::Coordinate p)
        {
            return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        }

        std::string Missing(const std::string& key)
        {
            return "The given key '" + key + "' was not present in the dictionary.";
        }
    }

    void CellsContainer::AddCell(Coordinate coord, CellObject& cell)
    {
        if (_coordToCell.contains(coord))
        {
            throw Utilities::InvalidOperationException(CoordToString(coord) + " already exists");
        }
        if (const auto known = _cellToCoord.find(&cell); known != _cellToCoord.end())
        {
            // A view keeps a single place; adding it twice would break the inverse maps.
            throw Utilities::InvalidOperationException(CoordToString(known->second) + " already exists");
        }
        _coordToCell.emplace(coord, &cell);
        _cellToCoord.emplace(&cell, coord);
        // Raised after both maps are filled, so a handler can already look the view up.
        OnCellCreated.Raise(&cell);
    }

    void CellsContainer::UpdateCell(Coordinate coord, CellObject& cell)
    {
        // The target must be free, so order matters when a column moves. With views at (0, 1) and
        // (0, 2) each going down by one in y, the first must move first, or the second finds its
        // place taken.
        if (const auto held = _coordToCell.find(coord); held != _coordToCell.end())
        {
            if (held->second != &cell)
            {
                throw Utilities::InvalidOperationException("Can't update " + CoordToString(coord) +
                                                           " because it already has cell");
            }
            return;
        }
        // Without this the old place would still lead to the view. A view not held so far is just
        // added, without OnCellCreated.
        if (const auto old = _cellToCoord.find(&cell); old != _cellToCoord.end())
        {
            _coordToCell.erase(old->second);
        }
        _coordToCell[coord] = &cell;
        _cellToCoord[&cell] = coord;
    }

    void CellsContainer::RemoveCell(Coordinate coord)
    {
        const auto held = _coordToCell.find(coord);
        if (held == _coordToCell.end())
        {
            throw Utilities::InvalidOperationException("Can't remove cells. Reason: " + CoordToString(coord) +
                                                       " doesn't exist");
        }
        CellObject& cell = *held->second;
        // Handlers run while the view is still mapped and not yet destroyed. They may change the
        // map and invalidate held, so the code below uses only the reference to the view.
        OnCellRemoved.Raise(&cell);
        // A handler may have re-keyed or removed the view; forget whatever it holds now.
        if (const auto place = _cellToCoord.find(&cell); place != _cellToCoord.end())
        {
            _coordToCell.erase(place->second);
            _cellToCoord.erase(place);
        }
        Platform::SceneObject::Destroy(cell.Object());
    }

    void CellsContainer::Swap(Coordinate coord1, Coordinate coord2)
    {
        // Both places are checked before either is written. Equal coordinates pass and change
        // nothing.
        for (const Coordinate coord : {coord1, coord2})
        {
            if (!_coordToCell.contains(coord))
            {
                throw Utilities::InvalidOperationException("Can't swap cells. Reason: " + CoordToString(coord) +
                                                           " doesn't exist");
            }
        }
        CellObject* first = _coordToCell[coord1];
        CellObject* second = _coordToCell[coord2];
        _coordToCell[coord1] = second;
        _coordToCell[coord2] = first;
        _cellToCoord[first] = coord2;
        _cellToCoord[second] = coord1;
    }

    void CellsContainer::Shuffle(const std::vector<Puzzles::Numbers::Move>& shuffles)
    {
        auto cellToCoord = _cellToCoord;
        for (const auto& move : shuffles)
        {
            // Looked up in the unchanged map, so moves do not see each other's results: (0, 0) to
            // (1, 0) together with (1, 0) to (0, 0) exchanges two views. Views without a move keep
            // their place.
            const auto from = _coordToCell.find(move.From);
            if (from == _coordToCell.end())
            {
                throw Utilities::KeyNotFoundException(Missing(KeyText(move.From)));
            }
            cellToCoord[from->second] = move.To;
        }
        std::unordered_map<Coordinate, CellObject*> coordToCell;
        for (const auto& [cell, coord] : cellToCoord)
        {
            // A lone move from (0, 0) to an occupied (1, 0) fails here, before the members are
            // replaced. The const_cast undoes the const of the map's key; the views came in as
            // non-const references.
            if (!coordToCell.emplace(coord, const_cast<CellObject*>(cell)).second)
            {
                // Two views on one place: the moves do not describe a permutation.
                throw Utilities::InvalidOperationException(CoordToString(coord) + " already exists");
            }
        }
        _cellToCoord = std::move(cellToCoord);
        _coordToCell = std::move(coordToCell);
    }

    Utilities::Coordinate CellsContainer::operator[](const CellObject& cell) const
    {
        const auto found = _cellToCoord.find(&cell);
        if (found == _cellToCoord.end())
        {
            throw Utilities::KeyNotFoundException(Missing(cell.Object().Name()));
        }
        return found->second;
    }

    CellObject& CellsContainer::operator[](Coordinate coord) const
    {
        const auto found = _coordToCell.find(coord);
        if (found == _coordToCell.end())
        {
            throw Utilities::KeyNotFoundException(Missing(KeyText(coord)));
        }
        return *found->second;
    }

    bool CellsContainer::TryGetValue(Coordinate coord, CellObject*& cell) const
    {
        // An empty place overwrites the caller's pointer with null.
        cell = Find(coord);
        return cell != nullptr;
    }

    CellObject* CellsContainer::Find(Coordinate coord) const
    {
        const auto found = _coordToCell.find(coord);
        return found == _coordToCell.end() ? nullptr : found->second;
    }
}
