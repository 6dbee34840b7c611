#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "utilities/Coordinate.h"
#include "utilities/RegularGrid.h"

namespace Korvane::Utilities
{
    // Anything with Columns() and Rows(): grids and puzzle states.
    template <typename T>
    concept GridShaped = requires(const T& grid)
    {
        {
            grid.Columns()
            } -> std::convertible_to<std::int32_t>;
        {
            grid.Rows()
            } -> std::convertible_to<std::int32_t>;
    };

    // Every coordinate of a grid in grid order: rows from the bottom, columns from the left.
    // Lazy; Columns and Rows are read again at every step of a walk.
    template <GridShaped TGrid>
    class GridCoords
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Coordinate;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Coordinate;

            Iterator() = default;
            explicit Iterator(const TGrid* grid) : _grid(grid) { Settle(); }

            Coordinate operator*() const { return _at; }
            Iterator& operator++()
            {
                ++_at.x;
                Settle();
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(const Iterator& other) const
            {
                return _grid == other._grid && (_grid == nullptr || _at == other._at);
            }

        private:
            // Moves to the next row when the column runs out; ends after the last row.
            void Settle()
            {
                if (_grid == nullptr)
                {
                    return;
                }
                if (_at.x >= _grid->Columns())
                {
                    _at.x = 0;
                    ++_at.y;
                }
                if (_at.y >= _grid->Rows() || _grid->Columns() <= 0)
                {
                    _grid = nullptr;
                    _at = {};
                }
            }

            const TGrid* _grid = nullptr;
            Coordinate _at{0, 0};
        };

        explicit GridCoords(const TGrid& grid) : _grid(&grid) {}

        Iterator begin() const { return Iterator(_grid); }
        Iterator end() const { return Iterator(); }

    private:
        const TGrid* _grid;
    };

    // The coordinates of a grid in an order drawn from the caller's generator: each walk
    // draws one key per coordinate in grid order and yields them by ascending key (stable).
    template <GridShaped TGrid, typename TRandom>
    class RandomGridCoords
    {
    public:
        RandomGridCoords(const TGrid& grid, TRandom& random) : _grid(&grid), _random(&random) {}

        using Iterator = std::vector<Coordinate>::const_iterator;

        // Draws the keys of a new walk.
        Iterator begin()
        {
            // Key and grid position in one number: sorting it sorts by key, and equal keys
            // keep grid order.
            const auto cells = static_cast<std::size_t>(std::max(_grid->Columns(), 0)) *
                               static_cast<std::size_t>(std::max(_grid->Rows(), 0));
            _gridOrder.clear();
            _gridOrder.reserve(cells);
            _keyed.clear();
            _keyed.reserve(cells);
            for (Coordinate p : GridCoords<TGrid>(*_grid))
            {
                const auto key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(_random->Next()));
                _keyed.push_back((key << 32) | static_cast<std::uint32_t>(_gridOrder.size()));
                _gridOrder.push_back(p);
            }
            std::sort(_keyed.begin(), _keyed.end());
            _order.clear();
            _order.reserve(_keyed.size());
            for (const std::uint64_t entry : _keyed)
            {
                _order.push_back(_gridOrder[static_cast<std::size_t>(entry & 0xFFFFFFFFu)]);
            }
            return _order.cbegin();
        }
        Iterator end() const { return _order.cend(); }

    private:
        const TGrid* _grid;
        TRandom* _random;
        std::vector<Coordinate> _gridOrder;
        std::vector<std::uint64_t> _keyed;
        std::vector<Coordinate> _order;
    };

    namespace GridExtensions
    {
        template <GridShaped TGrid>
        GridCoords<TGrid> GetCoords(const TGrid& grid)
        {
            return GridCoords<TGrid>(grid);
        }

        template <GridShaped TGrid, typename TRandom>
        RandomGridCoords<TGrid, TRandom> GetCoords(const TGrid& grid, TRandom& random)
        {
            return RandomGridCoords<TGrid, TRandom>(grid, random);
        }

        template <GridShaped TGrid>
        bool IsValid(const TGrid& grid, std::int32_t x, std::int32_t y)
        {
            return x >= 0 && y >= 0 && x < grid.Columns() && y < grid.Rows();
        }

        template <GridShaped TGrid>
        bool IsValid(const TGrid& grid, Coordinate p)
        {
            return IsValid(grid, p.x, p.y);
        }

        // The text of one cell in a diagnostic dump.
        template <typename TCell>
        std::string CellText(const TCell& cell)
        {
            if constexpr (std::is_same_v<TCell, std::string>)
            {
                return cell;
            }
            else if constexpr (std::is_arithmetic_v<TCell>)
            {
                return std::to_string(cell);
            }
            else
            {
                return ToString(cell);
            }
        }

        // One line per row, the top row first: "[" cells left-padded to the widest cell text,
        // separated by ", " "]"; no line break after the last row.
        template <typename TCell>
        std::string ToDiagnosticString(const IReadOnlyRegularGrid<TCell>& grid)
        {
            std::size_t width = 0;
            for (const TCell& cell : grid)
            {
                width = std::max(width, CellText(cell).size());
            }
            std::string text;
            for (std::int32_t y = grid.Rows() - 1; y >= 0; --y)
            {
                text += "[";
                for (std::int32_t x = 0; x < grid.Columns(); ++x)
                {
                    const std::string cell = CellText(grid(x, y));
                    if (x > 0)
                    {
                        text += ", ";
                    }
                    text.append(width - cell.size(), ' ');
                    text += cell;
                }
                text += "]";
                if (y > 0)
                {
                    text += "\n";
                }
            }
            return text;
        }
    }
}
