/*
 * Changes the list of picked cells of one request. Once the expected count is reached both methods
 * do nothing, so a complete request stays as it is.
 */
#include "screen/InputData.h"

#include <algorithm>

namespace Korvane::Orlath::Modules::Puzzle
{
    bool InputData::Contains(Utilities::Coordinate cell) const
    {
        return std::find(_selectedCells.begin(), _selectedCells.end(), cell) != _selectedCells.end();
    }

    void InputData::AddCell(Utilities::Coordinate cell)
    {
        if (Done() || Contains(cell))
        {
            return;
        }
        // Inside the callback Count() and Done() still give the values from before this pick.
        if (_addedCallback)
        {
            _addedCallback(cell);
        }
        _selectedCells.push_back(cell);
    }

    void InputData::RemoveCell(Utilities::Coordinate cell)
    {
        if (Done() || !Contains(cell))
        {
            return;
        }
        if (_removedCallback)
        {
            _removedCallback(cell);
        }
        _selectedCells.erase(std::find(_selectedCells.begin(), _selectedCells.end(), cell));
    }
}
