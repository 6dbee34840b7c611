#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "utilities/Coordinate.h"

namespace Korvane::Puzzles::Numbers
{
    // A set of board coordinates kept as one flag per cell; coordinates outside the board are
    // never members.
    class CellMarks
    {
    public:
        void Reset(std::int32_t columns, std::int32_t rows)
        {
            _columns = columns;
            _rows = rows;
            _marks.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
        }

        void Clear() { std::fill(_marks.begin(), _marks.end(), 0); }

        bool Has(Utilities::Coordinate p) const { return Inside(p) && _marks[Index(p)] != 0; }

        void Mark(Utilities::Coordinate p)
        {
            if (Inside(p))
            {
                _marks[Index(p)] = 1;
            }
        }

        // By position in the grid's storage order (column by column).
        bool HasAt(std::size_t index) const { return _marks[index] != 0; }
        void MarkAt(std::size_t index) { _marks[index] = 1; }

    private:
        bool Inside(Utilities::Coordinate p) const { return p.x >= 0 && p.y >= 0 && p.x < _columns && p.y < _rows; }
        std::size_t Index(Utilities::Coordinate p) const
        {
            return static_cast<std::size_t>(p.x) * static_cast<std::size_t>(_rows) + static_cast<std::size_t>(p.y);
        }

        std::int32_t _columns = 0;
        std::int32_t _rows = 0;
        std::vector<std::uint8_t> _marks;
    };
}
