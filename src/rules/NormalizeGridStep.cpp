#include "rules/NormalizeGridStep.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "rules/CellMarks.h"
#include "rules/FloodFill.h"
#include "rules/StepArithmetic.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;

    // The tests of the passes have no side effects; each is written cheapest and most
    // often failing first.
    namespace
    {
        // A start cell of the group passes.
        bool IsGroupedStart(const NumbersCell& cell)
        {
            return cell.IsRegular() && cell.Group != NumbersCell::EmptyGroupId;
        }

        // A Normal cell without ice: the kind of cell that can join a group (IsNormal() and
        // not IsFrozen(), in the fewest tests).
        bool IsFreeNormal(const NumbersCell& cell)
        {
            return cell.Conduct == Conduct::Normal && cell.FreezeLevel <= 0 && !cell.IsSpecial();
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
            NumbersCell& operator[](Coordinate p) { return _cells[Index(p)]; }
            std::span<NumbersCell> All() { return _cells; }
            std::size_t Index(Coordinate p) const
            {
                return static_cast<std::size_t>(p.x) * static_cast<std::size_t>(_rows) + static_cast<std::size_t>(p.y);
            }

            // Rows from the bottom (from row firstRow on), columns from the left; visit gets
            // the coordinate and its storage index.
            template <typename TVisit>
            void ForEachInGridOrder(TVisit visit, std::int32_t firstRow = 0)
            {
                const auto rows = static_cast<std::size_t>(_rows);
                for (std::int32_t y = firstRow; y < _rows; ++y)
                {
                    std::size_t i = static_cast<std::size_t>(y);
                    for (std::int32_t x = 0; x < _columns; ++x, i += rows)
                    {
                        visit(Coordinate{x, y}, i);
                    }
                }
            }

        private:
            std::span<NumbersCell> _cells;
            std::int32_t _columns;
            std::int32_t _rows;
        };

        // The board split into pieces: side neighbours of one key are in one piece, named by
        // its root's storage index; a cell keyed NoKey is in no piece.
        class Pieces
        {
        public:
            static constexpr std::size_t None = static_cast<std::size_t>(-1);
            static constexpr std::int32_t NoKey = std::numeric_limits<std::int32_t>::min();

            // key(cell, storage index) is the cell's piece key or NoKey.
            template <typename TKey>
            void Split(FlatBoard& board, TKey key)
            {
                const auto cells = board.All();
                const auto rows = static_cast<std::size_t>(board.Rows());
                _key.resize(cells.size());
                _parent.resize(cells.size());
                _size.resize(cells.size());
                // Column by column; each cell meets its lower and left neighbours, which came
                // before it.
                const auto columns = static_cast<std::size_t>(board.Columns());
                for (std::size_t x = 0, i = 0; x < columns; ++x)
                {
                    for (std::size_t y = 0; y < rows; ++y, ++i)
                    {
                        const std::int32_t k = key(cells[i], i);
                        _key[i] = k;
                        _size[i] = 0;
                        if (k == NoKey)
                        {
                            _parent[i] = None;
                            continue;
                        }
                        _parent[i] = y != 0 && _key[i - 1] == k ? _parent[i - 1] : i;
                        if (x != 0 && _key[i - rows] == k)
                        {
                            Unite(i - rows, i);
                        }
                    }
                }
                // A root is the smallest index of its piece, so every parent comes before
                // its child and one walk names every cell's root; a root, its own parent,
                // counts itself and is listed (every index is written, only a root's kept).
                _roots.resize(cells.size());
                std::size_t roots = 0;
                for (std::size_t i = 0; i < cells.size(); ++i)
                {
                    if (const std::size_t parent = _parent[i]; parent != None)
                    {
                        const std::size_t root = _parent[parent];
                        _parent[i] = root;
                        ++_size[root];
                        _roots[roots] = i;
                        roots += parent == i ? 1 : 0;
                    }
                }
                _rootCount = roots;
            }

            // The roots in storage order.
            std::span<const std::size_t> Roots() const { return {_roots.data(), _rootCount}; }

            // None for a cell in no piece.
            std::size_t Root(std::size_t i) const { return _parent[i]; }

            // Of a root only (0 for a cell in no piece, anything for another cell).
            std::size_t Size(std::size_t root) const { return _size[root]; }

        private:
            std::size_t Find(std::size_t i)
            {
                while (_parent[i] != i)
                {
                    _parent[i] = _parent[_parent[i]];
                    i = _parent[i];
                }
                return i;
            }

            void Unite(std::size_t a, std::size_t b)
            {
                a = Find(a);
                b = Find(b);
                if (a != b)
                {
                    _parent[std::max(a, b)] = std::min(a, b);
                }
            }

            std::vector<std::int32_t> _key;
            std::vector<std::size_t> _parent;
            std::vector<std::size_t> _size;
            std::vector<std::size_t> _roots;
            std::size_t _rootCount = 0;
        };

        // Free Normal cells of one level make a piece.
        std::int32_t LevelKey(const NumbersCell& cell)
        {
            return IsFreeNormal(cell) ? cell.Id : Pieces::NoKey;
        }

        // A seed candidate of a new group and its random key.
        struct Keyed
        {
            std::int32_t key;
            std::size_t position;
            Coordinate at;
        };

        // Working space of the passes, shared by every tick of a thread to spare allocations;
        // a tick never runs inside another.
        struct Scratch
        {
            CellMarks checked;
            CellMarks moved;
            std::vector<Coordinate> pending;
            std::vector<Coordinate> piece;
            std::vector<Keyed> keyed;
            // Per seedable piece, the cell of the lowest key.
            std::vector<Keyed> firsts;
            // The falls and the spawns of the tick, in the order they were made.
            std::vector<Move> falls;
            std::vector<Coordinate> spawned;
            Pieces pieces;
            // The cells grouped when FixTornGroups began, in grid order (storage index and
            // coordinate), and their union-find links. The later passes of the tick only take
            // groups away or give them to cells they mark, so these are all the starts they meet.
            std::vector<std::size_t> grouped;
            std::vector<Coordinate> groupedAt;
            std::size_t groupedCount = 0;
            // The cells ExpandGroups gave a group, and those FindNewGroups seeded.
            std::vector<std::size_t> joined;
            std::vector<std::size_t> seeded;
            std::vector<std::size_t> parent;
            // Per piece root: a number or a flag of the pass.
            std::vector<std::int32_t> perRoot;
            // Per level piece: its cells RemoveSmallGroups left grouped.
            std::vector<std::int32_t> keptPerRoot;

            std::span<const std::size_t> Grouped() const { return {grouped.data(), groupedCount}; }
        };

        thread_local Scratch scratch;

        // Fills scratch.piece from start with the cells accept() allows and marks them checked.
        template <typename TAccept>
        void CollectPiece(FlatBoard& board, Coordinate start, TAccept accept)
        {
            scratch.piece.clear();
            FloodFill(
                start, board.Columns(), board.Rows(), accept,
                [&](Coordinate q) {
                    scratch.piece.push_back(q);
                    scratch.checked.Mark(q);
                },
                scratch.pending);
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
        scratch.checked.Reset(final.Columns(), final.Rows());
        ProcessStep();
    }

    bool NormalizeGridStep::CanMove(Coordinate) const
    {
        return true;
    }

    void NormalizeGridStep::ProcessStep()
    {
        // A board without holes has nothing to fall or to fill.
        const auto board = std::as_const(FinalState()).Cells().StorageOrder();
        const bool holes =
            std::any_of(board.begin(), board.end(), [](const NumbersCell& cell) { return cell.IsEmpty(); });
        const bool fell = holes && AddMoves();
        if (holes && !fell && AllowSpawn())
        {
            AddNewCells();
        }
        _dissolved = false;
        FixTornGroups();
        RemoveSmallGroups();
        ExpandGroups();
        FindNewGroups();
        // Nothing could fall and every hole was filled, so the next tick has no fall and no
        // spawn, and its level pieces are this tick's.
        _leavesSettled = !fell && AllowSpawn() && !_dissolved && NextGroupPassesFindNothing();

        // Whether any cell differs; the order of the comparison does not change the answer.
        const auto before = Initial()->Cells().StorageOrder();
        const auto after = std::as_const(FinalState()).Cells().StorageOrder();
        _makeSense = !std::equal(before.begin(), before.end(), after.begin(), after.end());
    }

    bool NormalizeGridStep::NextGroupPassesFindNothing() const
    {
        // The cells that joined a group or were seeded are the only starts that can have a
        // neighbour to take or to merge with (every other start took its ring this tick, and
        // merges rename whole groups). This tick dissolved nothing, so the groups it met sit
        // in big pieces, and so do the seeds: only a joined cell may sit in a small one. And
        // every group is whole: the next numbering changes nothing when the groups first met
        // in grid order are numbered 1, 2, 3... Every piece that could be seeded holds a
        // group now.
        const NumbersState& final = *Final();
        const auto cells = final.Cells().StorageOrder();
        const auto rows = static_cast<std::size_t>(final.Rows());
        auto canGrow = [&](std::size_t i) {
            const NumbersCell& start = cells[i];
            const std::size_t y = i % rows;
            const std::size_t around[] = {i >= rows ? i - rows : i, y + 1 < rows ? i + 1 : i,
                                          i + rows < cells.size() ? i + rows : i, y > 0 ? i - 1 : i};
            for (const std::size_t n : around)
            {
                const NumbersCell& neighbour = cells[n];
                if (n != i && neighbour.Id == start.Id &&
                    (neighbour.InGroup() ? neighbour.Group != start.Group
                                         : IsFreeNormal(neighbour) && neighbour.Group == NumbersCell::EmptyGroupId))
                {
                    return true;
                }
            }
            return false;
        };
        if (std::any_of(scratch.joined.begin(), scratch.joined.end(), canGrow) ||
            std::any_of(scratch.seeded.begin(), scratch.seeded.end(), canGrow))
        {
            return false;
        }
        const std::size_t minCells = static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0));
        const Pieces& pieces = scratch.pieces;
        for (const std::size_t i : scratch.joined)
        {
            const std::size_t root = pieces.Root(i);
            if (root != Pieces::None && pieces.Size(root) < minCells)
            {
                return false;
            }
        }
        std::int32_t highest = 0;
        for (std::size_t y = 0; y < rows; ++y)
        {
            for (std::size_t i = y; i < cells.size(); i += rows)
            {
                const NumbersCell& cell = cells[i];
                if (cell.Group == NumbersCell::EmptyGroupId)
                {
                    continue;
                }
                if (cell.Group < 0 || !cell.IsRegular() || cell.Group > highest + 1)
                {
                    return false;
                }
                highest = std::max<std::int32_t>(highest, cell.Group);
            }
        }
        return true;
    }

    void NormalizeGridStep::EnsureMoves()
    {
        if (!_moves)
        {
            _moves.emplace();
            const NumbersState& final = FinalState();
            scratch.moved.Reset(final.Columns(), final.Rows());
        }
    }

    bool NormalizeGridStep::IsMoved(Coordinate p) const
    {
        return _moves && scratch.moved.Has(p);
    }

    bool NormalizeGridStep::IsMovedAt(std::size_t index) const
    {
        return _moves && scratch.moved.HasAt(index);
    }

    bool NormalizeGridStep::AddMoves()
    {
        NumbersState& final = FinalState();
        const NumbersState& initial = *Initial();
        FlatBoard board(final.Cells());
        const bool frozenMove = Config().MovableFrozenCell();
        bool offered = false;
        scratch.falls.clear();
        // Rows from the bottom, each cell tested as the earlier moves left it: a column falls
        // by one row in one walk.
        const auto cells = board.All();
        board.ForEachInGridOrder(
            [&](Coordinate p, std::size_t i) {
                NumbersCell& from = cells[i];
                if (!cells[i - 1].IsEmpty() || from.IsSpecial() || (!frozenMove && from.IsFrozen()) || !CanMove(p))
                {
                    return;
                }
                const Coordinate below{p.x, p.y - 1};
                offered = true;
                EnsureMoves();
                if (from.InGroup())
                {
                    // A grouped cell first loses its group and falls in a later tick.
                    from.Group = NumbersCell::EmptyGroupId;
                    scratch.moved.MarkAt(i);
                }
                else
                {
                    NumbersCell fallen = initial.Cells().Get(p);
                    fallen.Group = NumbersCell::EmptyGroupId;
                    from = NumbersCell::Empty;
                    cells[i - 1] = fallen;
                    scratch.falls.emplace_back(p, below);
                    scratch.moved.MarkAt(i - 1);
                }
            },
            1);
        if (_moves)
        {
            _moves->Reserve(scratch.falls.size());
            _moves->AddRange(scratch.falls);
        }
        return offered;
    }

    void NormalizeGridStep::AddNewCells()
    {
        NumbersState& final = FinalState();
        FlatBoard board(final.Cells());
        scratch.spawned.clear();
        const auto cells = board.All();
        board.ForEachInGridOrder([&](Coordinate p, std::size_t i) {
            if (!cells[i].IsEmpty() || !CanMove(p))
            {
                return;
            }
            const std::int32_t level = Sequence().Next(final.MinPossibleId(), final.MaxPossibleId());
            cells[i] = NewCell(ClampToInt16(level), Conduct::Normal);
            scratch.spawned.push_back(p);
        });
        if (!scratch.spawned.empty())
        {
            _spawned.emplace();
            _spawned->Reserve(scratch.spawned.size());
            _spawned->AddRange(scratch.spawned);
        }
    }

    void NormalizeGridStep::FixTornGroups()
    {
        // Pieces are the side-touching cells of one group without ice; they are numbered
        // from 1 in grid order of their first start cell. A start with ice takes a number
        // and keeps nothing; every cell no piece took, frozen ones included, leaves its group.
        // Only grouped cells can change, so only they are walked.
        FlatBoard board(FinalState().Cells());
        const auto cells = board.All();
        const auto rows = static_cast<std::size_t>(board.Rows());
        // Every cell is written and only a grouped one kept: no branch per cell.
        scratch.grouped.resize(std::max(scratch.grouped.size(), cells.size()));
        scratch.groupedAt.resize(std::max(scratch.groupedAt.size(), cells.size()));
        std::size_t count = 0;
        board.ForEachInGridOrder([&](Coordinate p, std::size_t i) {
            scratch.grouped[count] = i;
            scratch.groupedAt[count] = p;
            count += cells[i].Group != NumbersCell::EmptyGroupId ? 1 : 0;
        });
        scratch.groupedCount = count;
        const std::span<const std::size_t> grouped = scratch.Grouped();
        if (grouped.empty())
        {
            return;
        }
        // Union-find over the grouped cells without ice; a root is its piece's smallest index.
        std::vector<std::size_t>& parent = scratch.parent;
        std::vector<std::int32_t>& numbers = scratch.perRoot;
        parent.resize(std::max(parent.size(), cells.size()));
        numbers.resize(std::max(numbers.size(), cells.size()));
        auto find = [&parent](std::size_t i) {
            while (parent[i] != i)
            {
                parent[i] = parent[parent[i]];
                i = parent[i];
            }
            return i;
        };
        // In grid order the left and lower neighbours come first, so they are in the sets
        // already when a cell meets them.
        for (std::size_t k = 0; k < grouped.size(); ++k)
        {
            const std::size_t i = grouped[k];
            parent[i] = i;
            numbers[i] = 0;
            const NumbersCell& cell = cells[i];
            if (cell.IsFrozen())
            {
                continue;
            }
            auto join = [&](std::size_t other) {
                if (cells[other].Group == cell.Group && !cells[other].IsFrozen())
                {
                    const std::size_t a = find(i);
                    const std::size_t b = find(other);
                    if (a != b)
                    {
                        parent[std::max(a, b)] = std::min(a, b);
                    }
                }
            };
            const Coordinate p = scratch.groupedAt[k];
            if (p.x > 0)
            {
                join(i - rows);
            }
            if (p.y > 0)
            {
                join(i - 1);
            }
        }
        std::int32_t counter = 1;
        for (std::size_t i : grouped)
        {
            if (!IsGroupedStart(cells[i]))
            {
                continue;
            }
            if (cells[i].IsFrozen())
            {
                ++counter;
            }
            else if (std::int32_t& number = numbers[find(i)]; number == 0)
            {
                number = counter++;
            }
        }
        for (std::size_t i : grouped)
        {
            cells[i].Group =
                cells[i].IsFrozen() ? NumbersCell::EmptyGroupId : static_cast<std::int16_t>(numbers[find(i)]);
        }
    }

    void NormalizeGridStep::RemoveSmallGroups()
    {
        // Every piece of one level's free Normal cells that is smaller than a group may be
        // leaves its groups.
        FlatBoard board(FinalState().Cells());
        const std::size_t minCells = static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0));
        Pieces& pieces = scratch.pieces;
        pieces.Split(board, [](const NumbersCell& cell, std::size_t) { return LevelKey(cell); });
        const auto cells = board.All();
        std::vector<std::int32_t>& kept = scratch.keptPerRoot;
        kept.assign(cells.size(), 0);
        // Only a grouped cell changes: every one of them was grouped when FixTornGroups began.
        for (const std::size_t i : scratch.Grouped())
        {
            const std::size_t root = pieces.Root(i);
            if (root == Pieces::None)
            {
                continue;
            }
            if (pieces.Size(root) < minCells)
            {
                cells[i].Group = NumbersCell::EmptyGroupId;
                _dissolved = true;
            }
            else if (cells[i].Group != NumbersCell::EmptyGroupId)
            {
                ++kept[root];
            }
        }
    }

    void NormalizeGridStep::ExpandGroups()
    {
        FlatBoard board(FinalState().Cells());
        const auto cells = board.All();
        const auto rows = static_cast<std::size_t>(board.Rows());
        constexpr std::size_t Outside = static_cast<std::size_t>(-1);
        scratch.checked.Clear();
        scratch.joined.clear();
        // The starts in grid order: every cell grouped now was grouped when FixTornGroups began.
        for (std::size_t k = 0; k < scratch.groupedCount; ++k)
        {
            const std::size_t i = scratch.grouped[k];
            const Coordinate start = scratch.groupedAt[k];
            if (!IsGroupedStart(cells[i]) || scratch.checked.HasAt(i))
            {
                continue;
            }
            const NumbersCell c = cells[i];
            scratch.checked.MarkAt(i);

            // Per neighbour, Left, Top, Right, Bottom: a touching group of the same level becomes
            // C's group, and a free cell of the level joins it (one ring per tick). Doing both in
            // one walk gives what two walks give: a merge only renames grouped cells and a
            // joining cell was ungrouped, so neither changes what the other one tests.
            const std::size_t around[] = {
                start.x > 0 ? i - rows : Outside, start.y + 1 < board.Rows() ? i + 1 : Outside,
                start.x + 1 < board.Columns() ? i + rows : Outside, start.y > 0 ? i - 1 : Outside};
            for (const std::size_t n : around)
            {
                if (n == Outside)
                {
                    continue;
                }
                NumbersCell& neighbour = cells[n];
                // Both a merge and a join need the same level.
                if (neighbour.Id != c.Id)
                {
                    continue;
                }
                if (neighbour.InGroup())
                {
                    if (neighbour.Group != c.Group)
                    {
                        const std::int16_t merged = neighbour.Group;
                        for (NumbersCell& cell : cells)
                        {
                            if (cell.Group == merged)
                            {
                                cell.Group = c.Group;
                            }
                        }
                    }
                }
                else if (!scratch.checked.HasAt(n) && !IsMovedAt(n) && IsFreeNormal(neighbour) &&
                         neighbour.Group == NumbersCell::EmptyGroupId)
                {
                    scratch.checked.MarkAt(n);
                    scratch.joined.push_back(n);
                    neighbour.Group = c.Group;
                }
            }
        }
    }

    void NormalizeGridStep::FindNewGroups()
    {
        scratch.seeded.clear();
        NumbersState& final = FinalState();
        FlatBoard board(final.Cells());

        // Pieces are the side-touching free Normal cells of one level that did not fall in
        // this tick; one can be seeded when it is big enough and wholly ungrouped.
        const std::size_t minCells = static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0));
        // Without falls they are the pieces of RemoveSmallGroups, which only changed groups.
        Pieces& pieces = scratch.pieces;
        const auto cells = board.All();
        // With falls they lie inside those pieces: so when no piece of RemoveSmallGroups has
        // minCells cells that did not fall and have no group, none can be seeded. Groups only
        // grew since then, so a piece whose cells beside the groups it kept are fewer than
        // that holds none.
        bool roomy = false;
        for (const std::size_t root : pieces.Roots())
        {
            const std::size_t size = pieces.Size(root);
            const auto kept = static_cast<std::size_t>(scratch.keptPerRoot[root]);
            roomy |= (size >= minCells) & (size - kept >= minCells);
        }
        if (!roomy)
        {
            return;
        }
        {
            std::vector<std::int32_t>& free = scratch.perRoot;
            free.assign(cells.size(), 0);
            bool enough = false;
            for (std::size_t i = 0; i < cells.size() && !enough; ++i)
            {
                if (cells[i].Group != NumbersCell::EmptyGroupId)
                {
                    continue;
                }
                const std::size_t root = pieces.Root(i);
                enough = root != Pieces::None && !IsMovedAt(i) && static_cast<std::size_t>(++free[root]) >= minCells;
            }
            if (!enough)
            {
                return;
            }
        }
        if (_moves)
        {
            pieces.Split(board, [](const NumbersCell& cell, std::size_t i) {
                return scratch.moved.HasAt(i) ? Pieces::NoKey : LevelKey(cell);
            });
        }
        // Per root: 0 not seedable, 1 seedable (then the scan's mark). A piece holding a grouped
        // cell is not seedable: those are the cells grouped when FixTornGroups began that kept
        // a group, and the cells ExpandGroups gave one.
        std::vector<std::int32_t>& state = scratch.perRoot;
        state.resize(std::max(state.size(), cells.size()));
        std::size_t seedablePieces = 0;
        for (const std::size_t root : pieces.Roots())
        {
            const bool big = pieces.Size(root) >= minCells;
            state[root] = big ? 1 : 0;
            seedablePieces += big ? 1 : 0;
        }
        auto spoil = [&](std::size_t i) {
            const std::size_t root = pieces.Root(i);
            if (root != Pieces::None && state[root] == 1)
            {
                state[root] = 0;
                --seedablePieces;
            }
        };
        for (const std::size_t i : scratch.Grouped())
        {
            if (cells[i].Group != NumbersCell::EmptyGroupId)
            {
                spoil(i);
            }
        }
        for (const std::size_t i : scratch.joined)
        {
            spoil(i);
        }
        // The step draws nothing after this pass: when no piece can be seeded, the random
        // scan would change nothing.
        if (seedablePieces == 0)
        {
            return;
        }
        std::int32_t nextGroup = 0;
        for (const NumbersCell& cell : cells)
        {
            nextGroup = std::max<std::int32_t>(nextGroup, cell.Group);
        }
        ++nextGroup;
        scratch.checked.Clear();

        // The scan visits every coordinate in the order of one random key each, drawn in grid
        // order (equal keys keep grid order), and seeds a seedable piece from the first of its
        // cells it meets. Seeding touches only the seeded piece, so the scan comes down to
        // the seedable pieces in the order of their first cell, each seeded from that cell.
        std::vector<Keyed>& firsts = scratch.firsts;
        firsts.clear();
        const auto rows = static_cast<std::size_t>(board.Rows());
        for (std::int32_t y = 0, order = 0; y < board.Rows(); ++y)
        {
            for (std::int32_t x = 0; x < board.Columns(); ++x, ++order)
            {
                const std::int32_t key = Sequence().Next();
                const std::size_t i = static_cast<std::size_t>(x) * rows + static_cast<std::size_t>(y);
                const std::size_t root = pieces.Root(i);
                if (root == Pieces::None || state[root] == 0)
                {
                    continue;
                }
                // state 1: seedable, no cell met yet; then 3 + the piece's place in firsts.
                if (state[root] == 1)
                {
                    state[root] = 3 + static_cast<std::int32_t>(firsts.size());
                    firsts.push_back({key, static_cast<std::size_t>(order), Coordinate{x, y}});
                }
                else if (Keyed& first = firsts[static_cast<std::size_t>(state[root] - 3)]; key < first.key)
                {
                    first = {key, static_cast<std::size_t>(order), Coordinate{x, y}};
                }
            }
        }
        std::sort(firsts.begin(), firsts.end(), [](const Keyed& a, const Keyed& b) {
            return a.key != b.key ? a.key < b.key : a.position < b.position;
        });

        for (const Keyed& firstMet : firsts)
        {
            const Coordinate start = firstMet.at;
            const NumbersCell& first = board[start];
            // The piece in the fill order from the start the scan met first.
            const std::int16_t id = first.Id;
            CollectPiece(board, start, [&](Coordinate q) {
                const NumbersCell& cell = board[q];
                return cell.Id == id && IsFreeNormal(cell) && !scratch.checked.Has(q) && !IsMoved(q);
            });
            // One key per cell in the piece's order; equal keys keep that order.
            std::vector<Keyed>& keyed = scratch.keyed;
            keyed.clear();
            for (std::size_t i = 0; i < scratch.piece.size(); ++i)
            {
                keyed.push_back({Sequence().Next(), i, scratch.piece[i]});
            }
            std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                return a.key != b.key ? a.key < b.key : a.position < b.position;
            });
            const std::size_t seeds = scratch.piece.size() / 5 + 1;
            for (std::size_t i = 0; i < seeds && i < keyed.size(); ++i)
            {
                board[keyed[i].at].Group = static_cast<std::int16_t>(nextGroup);
                scratch.seeded.push_back(board.Index(keyed[i].at));
                ++nextGroup;
            }
        }
    }
}
