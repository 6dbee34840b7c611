#include "rules/NormalizeGridStep.h"

#include <algorithm>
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

        _makeSense = false;
        const NumbersState& initial = *Initial();
        const NumbersState& final = FinalState();
        for (Coordinate p : GridExtensions::GetCoords(final))
        {
            if (!(initial.Cells().Get(p) == final.Cells().Get(p)))
            {
                _makeSense = true;
                break;
            }
        }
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
        for (Coordinate p : GridExtensions::GetCoords(final))
        {
            if (!CanMove(p) || !final.Cells().Get(p).IsEmpty())
            {
                continue;
            }
            const std::int32_t level = Sequence().Next(final.MinPossibleId(), final.MaxPossibleId());
            final.Cells()[p] = NewCell(ClampToInt16(level), Conduct::Normal);
            if (!_spawned)
            {
                _spawned.emplace();
            }
            _spawned->Add(p);
        }
    }

    void NormalizeGridStep::FixTornGroups()
    {
        NumbersState& final = FinalState();
        auto& cells = final.Cells();
        _checked.Clear();
        std::int32_t counter = 1;
        std::vector<Coordinate> piece;
        for (Coordinate start : GridExtensions::GetCoords(final))
        {
            const NumbersCell startCell = cells.Get(start);
            if (!IsGroupedStart(startCell) || _checked.Has(start))
            {
                continue;
            }
            piece.clear();
            FloodFill(
                start,
                [&](Coordinate q) {
                    if (!GridExtensions::IsValid(final, q) || _checked.Has(q))
                    {
                        return false;
                    }
                    const NumbersCell& cell = cells.Get(q);
                    return !cell.IsFrozen() && cell.Group == startCell.Group;
                },
                [&](Coordinate q) {
                    piece.push_back(q);
                    _checked.Mark(q);
                });
            for (Coordinate q : piece)
            {
                cells[q].Group = static_cast<std::int16_t>(counter);
            }
            ++counter;
        }
        for (Coordinate p : GridExtensions::GetCoords(final))
        {
            if (!_checked.Has(p))
            {
                cells[p].Group = NumbersCell::EmptyGroupId;
            }
        }
    }

    void NormalizeGridStep::RemoveSmallGroups()
    {
        NumbersState& final = FinalState();
        auto& cells = final.Cells();
        _checked.Clear();
        const std::size_t minCells = static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0));
        std::vector<Coordinate> piece;
        for (Coordinate start : GridExtensions::GetCoords(final))
        {
            const NumbersCell startCell = cells.Get(start);
            if (!IsGroupedStart(startCell) || _checked.Has(start))
            {
                continue;
            }
            piece.clear();
            // Cells of earlier pieces are of another level or of this very area, so the
            // checked marks serve as this piece's marks.
            FloodFill(
                start,
                [&](Coordinate q) {
                    if (!GridExtensions::IsValid(final, q) || _checked.Has(q))
                    {
                        return false;
                    }
                    const NumbersCell& cell = cells.Get(q);
                    return IsFreeNormal(cell) && cell.Id == startCell.Id;
                },
                [&](Coordinate q) {
                    piece.push_back(q);
                    _checked.Mark(q);
                });
            if (piece.size() < minCells)
            {
                for (Coordinate q : piece)
                {
                    cells[q].Group = NumbersCell::EmptyGroupId;
                }
            }
        }
    }

    void NormalizeGridStep::ExpandGroups()
    {
        NumbersState& final = FinalState();
        auto& cells = final.Cells();
        _checked.Clear();
        for (Coordinate start : GridExtensions::GetCoords(final))
        {
            if (!IsGroupedStart(cells.Get(start)) || _checked.Has(start))
            {
                continue;
            }
            const NumbersCell c = cells.Get(start);
            _checked.Mark(start);

            // Touching groups of the same level become C's group.
            for (Coordinate n : IndexExtensions::SideNeighbors(start))
            {
                if (!GridExtensions::IsValid(final, n))
                {
                    continue;
                }
                const NumbersCell neighbour = cells.Get(n);
                if (!neighbour.InGroup() || neighbour.Id != c.Id || neighbour.Group == c.Group)
                {
                    continue;
                }
                for (Coordinate q : GridExtensions::GetCoords(final))
                {
                    if (cells.Get(q).Group == neighbour.Group)
                    {
                        cells[q].Group = c.Group;
                    }
                }
            }

            // One ring of free cells of the level joins.
            for (Coordinate n : IndexExtensions::SideNeighbors(start))
            {
                if (!GridExtensions::IsValid(final, n) || _checked.Has(n) || (_moves && _moved.Has(n)))
                {
                    continue;
                }
                NumbersCell& neighbour = cells[n];
                if (IsFreeNormal(neighbour) && neighbour.Group == NumbersCell::EmptyGroupId && neighbour.Id == c.Id)
                {
                    _checked.Mark(n);
                    neighbour.Group = c.Group;
                }
            }
        }
    }

    void NormalizeGridStep::FindNewGroups()
    {
        NumbersState& final = FinalState();
        auto& cells = final.Cells();
        _checked.Clear();
        std::int32_t nextGroup = 0;
        for (const NumbersCell& cell : cells)
        {
            nextGroup = std::max<std::int32_t>(nextGroup, cell.Group);
        }
        ++nextGroup;

        const std::size_t minCells = static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0));
        auto isMoved = [&](Coordinate q) { return _moves && _moved.Has(q); };
        std::vector<Coordinate> piece;
        std::vector<std::pair<std::int32_t, Coordinate>> keyed;
        for (Coordinate start : GridExtensions::GetCoords(final, Sequence()))
        {
            const NumbersCell startCell = cells.Get(start);
            if (!IsFreeNormal(startCell) || startCell.Group != NumbersCell::EmptyGroupId || isMoved(start) ||
                _checked.Has(start))
            {
                continue;
            }
            piece.clear();
            FloodFill(
                start,
                [&](Coordinate q) {
                    if (!GridExtensions::IsValid(final, q) || isMoved(q) || _checked.Has(q))
                    {
                        return false;
                    }
                    const NumbersCell& cell = cells.Get(q);
                    return IsFreeNormal(cell) && cell.Id == startCell.Id;
                },
                [&](Coordinate q) {
                    piece.push_back(q);
                    _checked.Mark(q);
                });
            const bool anyGrouped = std::any_of(piece.begin(), piece.end(), [&](Coordinate q) {
                return cells.Get(q).Group != NumbersCell::EmptyGroupId;
            });
            if (piece.size() < minCells || anyGrouped)
            {
                continue;
            }
            keyed.clear();
            for (Coordinate q : piece)
            {
                keyed.emplace_back(Sequence().Next(), q);
            }
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            const std::size_t seeds = piece.size() / 5 + 1;
            for (std::size_t i = 0; i < seeds && i < keyed.size(); ++i)
            {
                cells[keyed[i].second].Group = static_cast<std::int16_t>(nextGroup);
                ++nextGroup;
            }
        }
    }
}
