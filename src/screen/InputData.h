#pragma once

#include "utilities/Coordinate.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Korvane::Orlath::Modules::Puzzle
{
    // One pending request for cells: the cells picked so far, in tap order, until as many as
    // expected are picked. The callbacks run before the list changes.
    class InputData
    {
    public:
        using Callback = std::function<void(Utilities::Coordinate)>;

        InputData() = default;
        InputData(int expectedCount, Callback added = {}, Callback removed = {})
            : _expectedCount(expectedCount), _addedCallback(std::move(added)), _removedCallback(std::move(removed))
        {
        }

        bool Done() const { return static_cast<int>(_selectedCells.size()) == _expectedCount; }
        int Count() const { return static_cast<int>(_selectedCells.size()); }
        int ExpectedCount() const { return _expectedCount; }
        Utilities::Coordinate operator[](int index) const { return _selectedCells.at(static_cast<std::size_t>(index)); }
        bool Contains(Utilities::Coordinate cell) const;
        const std::vector<Utilities::Coordinate>& SelectedCells() const { return _selectedCells; }

        // Ignored when done or already picked.
        void AddCell(Utilities::Coordinate cell);
        // Ignored when done or not picked.
        void RemoveCell(Utilities::Coordinate cell);

    private:
        std::vector<Utilities::Coordinate> _selectedCells;
        int _expectedCount = 0;
        Callback _addedCallback;
        Callback _removedCallback;
    };
}
