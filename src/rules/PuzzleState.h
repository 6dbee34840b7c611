#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "rules/PuzzleStateUtils.h"
#include "utilities/KeyValue.h"
#include "utilities/RegularGrid.h"

namespace Korvane::Puzzles
{
    // A board state: the grid of cells plus the concrete state's counters. States are values;
    // once published (behind a shared_ptr to const) they never change.
    template <typename TState, typename TCell>
    class PuzzleState : public Utilities::IReadOnlyRegularGrid<TCell>
    {
    public:
        using Cell = TCell;

        const Utilities::RegularGrid<TCell>& Cells() const { return _cells; }
        Utilities::RegularGrid<TCell>& Cells() { return _cells; }

        std::int32_t Columns() const override { return _cells.Columns(); }
        std::int32_t Rows() const override { return _cells.Rows(); }
        TCell operator()(std::int32_t x, std::int32_t y) const override { return _cells(x, y); }
        TCell operator[](Utilities::Coordinate p) const override { return _cells[p]; }

        // False for a state read from a record whose grid could not be read.
        bool IsValid() const { return _hasGrid; }

        // One key per saved property, in the order of the saved-property table.
        Utilities::KeyValueRecord ToRecord() const
        {
            Utilities::KeyValueRecord record;
            for (const auto& property : PuzzleStateUtils::GetProperties<TState>())
            {
                record.Add(std::string(property.Name), property.Write(static_cast<const TState&>(*this)));
            }
            return record;
        }

        // The "Cells" entry of a saved-property table.
        static SavedProperty<TState> CellsProperty()
        {
            return {"Cells",
                    [](const TState& s) -> Utilities::KeyValue {
                        return s.IsValid() ? Utilities::KeyValue(s.Cells().ToRecord()) : Utilities::KeyValue();
                    },
                    [](TState& s, const Utilities::KeyValue& v) {
                        s.SetCells(Utilities::RegularGrid<TCell>(v.AsRecord()));
                    }};
        }

    protected:
        // No grid: the start of reading a record.
        PuzzleState() = default;

        PuzzleState(std::int32_t columns, std::int32_t rows, const TCell& defaultCell)
            : _cells(columns, rows, defaultCell), _hasGrid(true)
        {
        }

        void SetCells(Utilities::RegularGrid<TCell> cells)
        {
            _cells = std::move(cells);
            _hasGrid = true;
        }

        // Reads each saved property on its own; a missing or unreadable one keeps its zero
        // value, and an unreadable grid leaves the state without one.
        void ReadRecord(const Utilities::KeyValueRecord& record)
        {
            auto& self = static_cast<TState&>(*this);
            for (const auto& property : PuzzleStateUtils::GetProperties<TState>())
            {
                const Utilities::KeyValue* value = record.Find(property.Name);
                if (value == nullptr)
                {
                    continue;
                }
                try
                {
                    property.Read(self, *value);
                }
                catch (const std::exception&)
                {
                    // Stays at its zero value.
                }
            }
        }

    private:
        Utilities::RegularGrid<TCell> _cells;
        bool _hasGrid = false;
    };
}
