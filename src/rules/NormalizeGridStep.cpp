#include "rules/NormalizeGridStep.h"

#include <algorithm>
#include <span>
#include <utility>

#include "rules/FloodFill.h"
#include "rules/StepArithmetic.h"
#include "utilities/GridExtensions.h"
#include "utilities/IndexExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;
    namespace GridExtensions = Utilities::GridExtensions;
    namespace IndexExtensions = Utilities::IndexExtensions;

    // The tests of the passes have no side effects; each is written cheapest and most
    // often failing first.
    namespace
    {
        // A start cell of the group passes.
        bool IsGroupedStart(const NumbersCell& cell)
        {
            return cell.IsRegular() && cell.Group != NumbersCell::EmptyGroupId;
        }

        // A Normal cell without ice: the kind of cell that can join a group.
        bool IsFreeNormal(const NumbersCell& cell)
        {
            return cell.IsNormal() && !cell.IsFrozen();
        }

        // The final board's cells in storage order, read and written without a bounds check
        // by coordinates the passes have checked (or got from a fill or a scan).
        class FlatBoard
        {
        public:
            explicit FlatBoard(Utilities::RegularGrid<NumbersCell>& grid)
                : _cells(grid.StorageOrder()), _columns(grid.Columns()), _rows(grid.Rows())
            {
            }

            std::int32_t Columns() const { return _columns; }
            std::int32_t Rows() const { return _rows; }
            bool Inside(Coordinate p) const { return p.x >= 0 && p.y >= 0 && p.x < _columns && p.y < _rows; }
            NumbersCell& operator[](Coordinate p)
            {
                return _cells[static_cast<std::size_t>(p.x) * static_cast<std::size_t>(_rows) +
                              static_cast<std::size_t>(p.y)];
            }
            std::span<NumbersCell> All() { return _cells; }

            // Rows from the bottom, columns from the left.
            template <typename TVisit>
            void ForEachInGridOrder(TVisit visit)
            {
                for (std::int32_t y = 0; y < _rows; ++y)
                {
                    for (std::int32_t x = 0; x < _columns; ++x)
                    {
                        visit(Coordinate{x, y});
                    }
                }
            }

        private:
            std::span<NumbersCell> _cells;
            std::int32_t _columns;
            std::int32_t _rows;
        };
    }

    NormalizeGridStep::NormalizeGridStep() : NormalizeGridStep(StepKind)
    {
    }

    NormalizeGridStep::NormalizeGridStep(NumbersStepKind kind) : NumbersStep(kind)
    {
    }

    void NormalizeGridStep::ProcessStep(std::int32_t seed)
    {
        _sequence.emplace(seed);
        const NumbersState& final = FinalState();
        _checked.Reset(final.Columns(), final.Rows());
        const auto cells = final.Cells().StorageOrder().size();
        _pending.reserve(cells * 3 + 1);
        _piece.reserve(cells);
        ProcessStep();
    }

    bool NormalizeGridStep::CanMove(Coordinate) const
    {
        return true;
    }

    void NormalizeGridStep::ProcessStep()
    {
        const bool fell = AddMoves();
        if (!fell && AllowSpawn())
        {
            AddNewCells();
        }
        FixTornGroups();
        RemoveSmallGroups();
        ExpandGroups();
        FindNewGroups();

        // Whether any cell differs; the order of the comparison does not change the answer.
        const auto before = Initial()->Cells().StorageOrder();
        const auto after = std::as_const(FinalState()).Cells().StorageOrder();
        _makeSense = !std::equal(before.begin(), before.end(), after.begin(), after.end());
    }

    // Fills _piece from start with the cells accept() allows and marks them checked.
    template <typename TAccept>
    void NormalizeGridStep::CollectPiece(std::int32_t columns, std::int32_t rows, Coordinate start, TAccept accept)
    {
        _piece.clear();
        FloodFill(
            start, columns, rows, accept,
            [&](Coordinate q) {
                _piece.push_back(q);
                _checked.Mark(q);
            },
            _pending);
    }

    void NormalizeGridStep::EnsureMoves()
    {
        if (!_moves)
        {
            _moves.emplace();
            const NumbersState& final = FinalState();
            _moved.Reset(final.Columns(), final.Rows());
        }
    }

    bool NormalizeGridStep::AddMoves()
    {
        NumbersState& final = FinalState();
        const NumbersState& initial = *Initial();
        bool offered = false;
        for (const Move move : NumbersUtils::GetMoves(final, Config(), [this](Coordinate p) { return CanMove(p); }))
        {
            offered = true;
            EnsureMoves();
            NumbersCell& from = final.Cells()[move.From];
            if (from.InGroup())
            {
                // A grouped cell first loses its group and falls in a later tick.
                from.Group = NumbersCell::EmptyGroupId;
                _moved.Mark(move.From);
            }
            else if (final.Cells().Get(move.To).IsEmpty())
            {
                NumbersCell fallen = initial.Cells().Get(move.From);
                fallen.Group = NumbersCell::EmptyGroupId;
                from = NumbersCell::Empty;
                final.Cells()[move.To] = fallen;
                _moves->Add(move);
                _moved.Mark(move.To);
            }
        }
        return offered;
    }

    void NormalizeGridStep::AddNewCells()
    {
        NumbersState& final = FinalState();
        FlatBoard board(final.Cells());
        board.ForEachInGridOrder([&](Coordinate p) {
            if (!CanMove(p) || !board[p].IsEmpty())
            {
                return;
            }
            const std::int32_t level = Sequence().Next(final.MinPossibleId(), final.MaxPossibleId());
            board[p] = NewCell(ClampToInt16(level), Conduct::Normal);
            AddToResult(_spawned, p);
        });
    }

    void NormalizeGridStep::FixTornGroups()
    {
        FlatBoard board(FinalState().Cells());
        _checked.Clear();
        std::int32_t counter = 1;
        board.ForEachInGridOrder([&](Coordinate start) {
            const NumbersCell startCell = board[start];
            if (!IsGroupedStart(startCell) || _checked.Has(start))
            {
                return;
            }
            CollectPiece(board.Columns(), board.Rows(), start,
                [&](Coordinate q) {
                    const NumbersCell& cell = board[q];
                    return cell.Group == startCell.Group && !cell.IsFrozen() && !_checked.Has(q);
                });
            for (Coordinate q : _piece)
            {
                board[q].Group = static_cast<std::int16_t>(counter);
            }
            ++counter;
        });
        // Every cell no piece took, frozen ones included, leaves its group.
        const auto cells = board.All();
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            if (!_checked.HasAt(i))
            {
                cells[i].Group = NumbersCell::EmptyGroupId;
            }
        }
    }

    void NormalizeGridStep::RemoveSmallGroups()
    {
        FlatBoard board(FinalState().Cells());
        _checked.Clear();
        const std::size_t minCells = static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0));
        board.ForEachInGridOrder([&](Coordinate start) {
            const NumbersCell startCell = board[start];
            if (!IsGroupedStart(startCell) || _checked.Has(start))
            {
                return;
            }
            // Cells of earlier pieces are of another level or of this very area, so the
            // checked marks serve as this piece's marks.
            CollectPiece(board.Columns(), board.Rows(), start,
                [&](Coordinate q) {
                    const NumbersCell& cell = board[q];
                    return cell.Id == startCell.Id && IsFreeNormal(cell) && !_checked.Has(q);
                });
            if (_piece.size() < minCells)
            {
                for (Coordinate q : _piece)
                {
                    board[q].Group = NumbersCell::EmptyGroupId;
                }
            }
        });
    }

    void NormalizeGridStep::ExpandGroups()
    {
        FlatBoard board(FinalState().Cells());
        _checked.Clear();
        board.ForEachInGridOrder([&](Coordinate start) {
            if (!IsGroupedStart(board[start]) || _checked.Has(start))
            {
                return;
            }
            const NumbersCell c = board[start];
            _checked.Mark(start);

            // Per neighbour, Left, Top, Right, Bottom: a touching group of the same level becomes
            // C's group, and a free cell of the level joins it (one ring per tick). Doing both in
            // one walk gives what two walks give: a merge only renames grouped cells and a
            // joining cell was ungrouped, so neither changes what the other one tests.
            for (Coordinate n : IndexExtensions::SideNeighbors(start))
            {
                if (!board.Inside(n))
                {
                    continue;
                }
                NumbersCell& neighbour = board[n];
                if (neighbour.InGroup())
                {
                    if (neighbour.Id == c.Id && neighbour.Group != c.Group)
                    {
                        const std::int16_t merged = neighbour.Group;
                        for (NumbersCell& cell : board.All())
                        {
                            if (cell.Group == merged)
                            {
                                cell.Group = c.Group;
                            }
                        }
                    }
                }
                else if (!_checked.Has(n) && !(_moves && _moved.Has(n)) && IsFreeNormal(neighbour) &&
                         neighbour.Group == NumbersCell::EmptyGroupId && neighbour.Id == c.Id)
                {
                    _checked.Mark(n);
                    neighbour.Group = c.Group;
                }
            }
        });
    }

    void NormalizeGridStep::FindNewGroups()
    {
        NumbersState& final = FinalState();
        FlatBoard board(final.Cells());
        _checked.Clear();
        std::int32_t nextGroup = 0;
        for (const NumbersCell& cell : board.All())
        {
            nextGroup = std::max<std::int32_t>(nextGroup, cell.Group);
        }
        ++nextGroup;

        const std::size_t minCells = static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0));
        auto isMoved = [&](Coordinate q) { return _moves && _moved.Has(q); };
        auto isStart = [&](Coordinate start) {
            const NumbersCell& cell = board[start];
            return IsFreeNormal(cell) && cell.Group == NumbersCell::EmptyGroupId && !isMoved(start) &&
                   !_checked.Has(start);
        };
        // Collects the start's piece; true when it is big enough and wholly ungrouped.
        auto collectSeedable = [&](Coordinate start) {
            const std::int16_t id = board[start].Id;
            CollectPiece(board.Columns(), board.Rows(), start, [&](Coordinate q) {
                const NumbersCell& cell = board[q];
                return cell.Id == id && IsFreeNormal(cell) && !_checked.Has(q) && !isMoved(q);
            });
            return _piece.size() >= minCells && std::none_of(_piece.begin(), _piece.end(), [&](Coordinate q) {
                       return board[q].Group != NumbersCell::EmptyGroupId;
                   });
        };

        // The pieces do not depend on the scan order, and the step draws nothing after this
        // pass: when no piece can be seeded, the random scan would change nothing.
        bool anySeedable = false;
        board.ForEachInGridOrder([&](Coordinate start) {
            if (!anySeedable && isStart(start))
            {
                anySeedable = collectSeedable(start);
            }
        });
        if (!anySeedable)
        {
            return;
        }
        _checked.Clear();

        for (Coordinate start : GridExtensions::GetCoords(final, Sequence()))
        {
            if (!isStart(start) || !collectSeedable(start))
            {
                continue;
            }
            // One key per cell in the piece's order; equal keys keep that order.
            _keyed.clear();
            for (std::size_t i = 0; i < _piece.size(); ++i)
            {
                _keyed.push_back({Sequence().Next(), i, _piece[i]});
            }
            std::sort(_keyed.begin(), _keyed.end(), [](const Keyed& a, const Keyed& b) {
                return a.key != b.key ? a.key < b.key : a.position < b.position;
            });
            const std::size_t seeds = _piece.size() / 5 + 1;
            for (std::size_t i = 0; i < seeds && i < _keyed.size(); ++i)
            {
                board[_keyed[i].at].Group = static_cast<std::int16_t>(nextGroup);
                ++nextGroup;
            }
        }
    }
}
