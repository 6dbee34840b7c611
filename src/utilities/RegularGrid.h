#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "utilities/Coordinate.h"
#include "utilities/Exceptions.h"
#include "utilities/KeyValue.h"

namespace Korvane::Utilities
{
    template <typename TCell>
    class IReadOnlyRegularGrid;

    // Walks a grid in grid order (rows from the bottom, columns from the left), reading each
    // cell when it is reached.
    template <typename TCell>
    class GridCellIterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TCell;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TCell;

        GridCellIterator() = default;
        GridCellIterator(const IReadOnlyRegularGrid<TCell>* grid, Coordinate at) : _grid(grid), _at(at) {}

        TCell operator*() const { return (*_grid)(_at.x, _at.y); }
        GridCellIterator& operator++()
        {
            if (++_at.x >= _grid->Columns())
            {
                _at.x = 0;
                ++_at.y;
            }
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const GridCellIterator& other) const
        {
            return AtEnd() == other.AtEnd() && (AtEnd() || _at == other._at);
        }

    private:
        bool AtEnd() const { return _grid == nullptr || _at.y >= _grid->Rows() || _grid->Columns() <= 0; }

        const IReadOnlyRegularGrid<TCell>* _grid = nullptr;
        Coordinate _at;
    };

    // A Columns x Rows board of cells, read by value.
    template <typename TCell>
    class IReadOnlyRegularGrid
    {
    public:
        virtual ~IReadOnlyRegularGrid() = default;

        virtual std::int32_t Columns() const = 0;
        virtual std::int32_t Rows() const = 0;
        virtual TCell operator()(std::int32_t x, std::int32_t y) const = 0;
        virtual TCell operator[](Coordinate p) const = 0;

        GridCellIterator<TCell> begin() const { return GridCellIterator<TCell>(this, {0, 0}); }
        GridCellIterator<TCell> end() const { return GridCellIterator<TCell>(); }
    };

    // A board whose cells may be written through references.
    template <typename TCell>
    class IRegularGrid : public IReadOnlyRegularGrid<TCell>
    {
    public:
        using IReadOnlyRegularGrid<TCell>::operator();
        using IReadOnlyRegularGrid<TCell>::operator[];

        virtual TCell& operator()(std::int32_t x, std::int32_t y) = 0;
        virtual TCell& operator[](Coordinate p) = 0;
    };

    // The grid itself. Cells are stored inline, x-major (the cells of one column are adjacent);
    // a copy of a grid owns its own cells.
    template <typename TCell>
    class RegularGrid final : public IRegularGrid<TCell>
    {
    public:
        // A 0 x 0 grid.
        RegularGrid() = default;

        RegularGrid(std::int32_t columns, std::int32_t rows, const TCell& defaultCell)
        {
            if (columns < 0)
            {
                throw ArgumentOutOfRangeException("columns", columns);
            }
            if (rows < 0)
            {
                throw ArgumentOutOfRangeException("rows", rows);
            }
            _columns = columns;
            _rows = rows;
            _cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), defaultCell);
        }

        explicit RegularGrid(const IReadOnlyRegularGrid<TCell>& source)
            : RegularGrid(source.Columns(), source.Rows(), TCell{})
        {
            for (std::int32_t y = 0; y < _rows; ++y)
            {
                for (std::int32_t x = 0; x < _columns; ++x)
                {
                    _cells[Index(x, y)] = source(x, y);
                }
            }
        }

        // Reads "Columns", "Rows" and the two-dimensional "Cells" array (Columns arrays of
        // Rows cells each). A record that lacks a key, holds a wrong kind of value, or whose
        // array does not have exactly those dimensions is a SerializationException.
        explicit RegularGrid(const KeyValueRecord& record)
        {
            const auto columns = record.At("Columns").As<std::int32_t>();
            const auto rows = record.At("Rows").As<std::int32_t>();
            if (columns < 0 || rows < 0)
            {
                throw SerializationException("A grid can't have negative dimensions");
            }
            const auto& outer = record.At("Cells").AsArray();
            if (outer.size() != static_cast<std::size_t>(columns))
            {
                throw SerializationException("Grid cells don't match its columns");
            }
            std::vector<TCell> cells;
            cells.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
            for (const KeyValue& column : outer)
            {
                const auto& inner = column.AsArray();
                if (inner.size() != static_cast<std::size_t>(rows))
                {
                    throw SerializationException("Grid cells don't match its rows");
                }
                for (const KeyValue& cell : inner)
                {
                    cells.push_back(KeyValueTraits<TCell>::Read(cell));
                }
            }
            _columns = columns;
            _rows = rows;
            _cells = std::move(cells);
        }

        KeyValueRecord ToRecord() const
        {
            KeyValueRecord record;
            record.Add("Columns", _columns);
            record.Add("Rows", _rows);
            KeyValue::ArrayType outer;
            outer.reserve(static_cast<std::size_t>(_columns));
            for (std::int32_t x = 0; x < _columns; ++x)
            {
                KeyValue::ArrayType inner;
                inner.reserve(static_cast<std::size_t>(_rows));
                for (std::int32_t y = 0; y < _rows; ++y)
                {
                    inner.push_back(KeyValueTraits<TCell>::Write(_cells[Index(x, y)]));
                }
                outer.emplace_back(std::move(inner));
            }
            record.Add("Cells", std::move(outer));
            return record;
        }

        std::int32_t Columns() const override { return _columns; }
        std::int32_t Rows() const override { return _rows; }

        TCell operator()(std::int32_t x, std::int32_t y) const override { return _cells[CheckedIndex(x, y)]; }
        TCell operator[](Coordinate p) const override { return _cells[CheckedIndex(p.x, p.y)]; }
        TCell& operator()(std::int32_t x, std::int32_t y) override { return _cells[CheckedIndex(x, y)]; }
        TCell& operator[](Coordinate p) override { return _cells[CheckedIndex(p.x, p.y)]; }

        // The cell by const reference, without copying it.
        const TCell& Get(Coordinate p) const { return _cells[CheckedIndex(p.x, p.y)]; }

        // Every cell in storage order (column by column: index x * Rows + y), for scans whose
        // order does not matter and for tight loops that check their coordinates themselves.
        std::span<const TCell> StorageOrder() const { return _cells; }
        std::span<TCell> StorageOrder() { return _cells; }

        friend bool operator==(const RegularGrid& a, const RegularGrid& b)
        {
            return a._columns == b._columns && a._rows == b._rows && a._cells == b._cells;
        }

    private:
        std::size_t Index(std::int32_t x, std::int32_t y) const
        {
            return static_cast<std::size_t>(x) * static_cast<std::size_t>(_rows) + static_cast<std::size_t>(y);
        }

        std::size_t CheckedIndex(std::int32_t x, std::int32_t y) const
        {
            if (x < 0 || y < 0 || x >= _columns || y >= _rows)
            {
                throw OutOfRangeException();
            }
            return Index(x, y);
        }

        std::int32_t _columns = 0;
        std::int32_t _rows = 0;
        std::vector<TCell> _cells;
    };
}
