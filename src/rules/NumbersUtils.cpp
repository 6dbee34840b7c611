#include "rules/NumbersUtils.h"

#include <algorithm>
#include <limits>
#include <string>

#include "rules/CellMarks.h"
#include "rules/FloodFill.h"
#include "utilities/Exceptions.h"
#include "utilities/GridExtensions.h"
#include "utilities/IndexExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;
    using Utilities::Direction;
    namespace GridExtensions = Utilities::GridExtensions;
    namespace IndexExtensions = Utilities::IndexExtensions;

    MovesSequence::Iterator::Iterator(const MovesSequence* owner, PlayableCoords::Iterator at) : _owner(owner), _at(at)
    {
        FindMove();
    }

    MovesSequence::Iterator& MovesSequence::Iterator::operator++()
    {
        ++_at;
        FindMove();
        return *this;
    }

    // Walks on to the next coordinate that can fall into an Empty place below it, testing
    // the cells as they are now.
    void MovesSequence::Iterator::FindMove()
    {
        const PlayableCoords::Iterator end{};
        for (; _at != end; ++_at)
        {
            const Coordinate p = *_at;
            const NumbersState& state = *_owner->_state;
            // The free place below is the cheapest test and the rarest, so it goes first; the
            // tests have no side effects, so their order does not change the moves.
            const Coordinate below = IndexExtensions::Bottom(p);
            if (!GridExtensions::IsValid(state, below) || !state.Cells().Get(below).IsEmpty() ||
                state.Cells().Get(p).IsEmpty() || !NumbersUtils::IsCellMovable(state, *_owner->_config, p) ||
                (_owner->_canMove && !_owner->_canMove(p)))
            {
                continue;
            }
            _move = Move(p, below);
            return;
        }
    }

    MovesSequence::Iterator MovesSequence::begin() const
    {
        return Iterator(this, _state->GetPlayableCoords().begin());
    }

    namespace NumbersUtils
    {
        std::optional<CoordinateSet> GetCellsGroup(const NumbersState& state, std::int32_t x, std::int32_t y)
        {
            return GetCellsGroup(state, Coordinate{x, y});
        }

        std::optional<CoordinateSet> GetCellsGroup(const NumbersState& state, Coordinate p)
        {
            if (!GridExtensions::IsValid(state, p) || !state.Cells().Get(p).InGroup())
            {
                return std::nullopt;
            }
            const std::int16_t group = state.Cells().Get(p).Group;
            // The fill's stack and marks are reused by every call of the thread; the group is
            // gathered first so that the set is made at its size.
            thread_local std::vector<Coordinate> pending;
            thread_local std::vector<Coordinate> found;
            thread_local CellMarks taken;
            taken.Reset(state.Columns(), state.Rows());
            found.clear();
            FloodFill(
                p, state.Columns(), state.Rows(),
                [&](Coordinate q) {
                    const NumbersCell& cell = state.Cells().Get(q);
                    return cell.InGroup() && cell.Group == group && !taken.Has(q);
                },
                [&](Coordinate q) {
                    taken.Mark(q);
                    found.push_back(q);
                },
                pending);
            CoordinateSet result;
            result.Reserve(found.size());
            result.AddRange(found);
            return result;
        }

        bool IsCellMovable(const NumbersState& state, const INumbersConfig& config, std::int32_t x, std::int32_t y)
        {
            auto at = [&] { return "(" + std::to_string(x) + ":" + std::to_string(y) + ")"; };
            if (!GridExtensions::IsValid(state, x, y))
            {
                throw Utilities::ArgumentOutOfRangeException("", "Coordinate " + at() + " is out of grid bounds");
            }
            const NumbersCell& cell = state.Cells().Get({x, y});
            if (cell.IsEmpty())
            {
                throw Utilities::ArgumentException("There is no cell at coordinate " + at() + " (it is empty)");
            }
            if (cell.IsVoid())
            {
                return false;
            }
            return config.MovableFrozenCell() || !cell.IsFrozen();
        }

        bool IsCellMovable(const NumbersState& state, const INumbersConfig& config, Coordinate p)
        {
            return IsCellMovable(state, config, p.x, p.y);
        }

        MovesSequence GetMoves(const NumbersState& state, const INumbersConfig& config, CanMovePredicate canMove)
        {
            return MovesSequence(state, config, std::move(canMove));
        }

        std::vector<std::vector<Shrink>> GetShrinkDirections(const CoordinateSet& group, Coordinate cell)
        {
            struct Found
            {
                Coordinate cell;
                Direction direction;
                int distance;
            };
            // Only membership counts here, so a plain list stands in for the set. The working
            // lists are reused by every call of the thread.
            thread_local std::vector<Coordinate> remaining;
            thread_local std::vector<Found> found;
            thread_local std::vector<Found> recorded;
            remaining.assign(group.begin(), group.end());
            auto take = [](Coordinate n) {
                const auto member = std::find(remaining.begin(), remaining.end(), n);
                if (member == remaining.end())
                {
                    return false;
                }
                *member = remaining.back();
                remaining.pop_back();
                return true;
            };
            found.clear();
            found.push_back({cell, Direction::None, 0});
            std::size_t passStart = 0;
            for (int distance = 0;; ++distance)
            {
                recorded.clear();
                for (std::size_t i = passStart; i < found.size(); ++i)
                {
                    const Coordinate from = found[i].cell;
                    for (Coordinate n : IndexExtensions::SideNeighbors(from))
                    {
                        if (take(n))
                        {
                            recorded.push_back({n, IndexExtensions::GetDirectionTo(n, from, false), distance + 1});
                        }
                    }
                }
                if (recorded.empty())
                {
                    break;
                }
                passStart = found.size();
                found.insert(found.end(), recorded.begin(), recorded.end());
            }

            int farthest = 0;
            for (const Found& f : found)
            {
                farthest = std::max(farthest, f.distance);
            }
            std::vector<std::vector<Shrink>> layers;
            layers.reserve(static_cast<std::size_t>(farthest));
            for (int distance = farthest; distance >= 1; --distance)
            {
                std::vector<Shrink> layer;
                layer.reserve(static_cast<std::size_t>(
                    std::count_if(found.begin(), found.end(), [&](const Found& f) { return f.distance == distance; })));
                for (const Found& f : found)
                {
                    if (f.distance == distance && f.cell != cell)
                    {
                        layer.emplace_back(f.cell, f.direction);
                    }
                }
                if (!layer.empty())
                {
                    layers.push_back(std::move(layer));
                }
            }
            return layers;
        }

        std::vector<std::vector<Shrink>> GetShrinkDirections(const std::optional<CoordinateSet>& group, Coordinate cell)
        {
            return group ? GetShrinkDirections(*group, cell) : std::vector<std::vector<Shrink>>{};
        }

        bool MatchesSchema(const MagnetSchema& schema, const CoordinateSet& group)
        {
            if (schema.Coords.Empty())
            {
                return true;
            }
            std::int64_t gx = std::numeric_limits<std::int64_t>::max(), gy = gx;
            std::int64_t gX = std::numeric_limits<std::int64_t>::min(), gY = gX;
            for (Coordinate p : group)
            {
                gx = std::min<std::int64_t>(gx, p.x);
                gy = std::min<std::int64_t>(gy, p.y);
                gX = std::max<std::int64_t>(gX, p.x);
                gY = std::max<std::int64_t>(gY, p.y);
            }
            std::int64_t sx = std::numeric_limits<std::int64_t>::max(), sy = sx;
            std::int64_t sX = gX, sY = gY;
            for (Coordinate p : schema.Coords)
            {
                sx = std::min<std::int64_t>(sx, p.x);
                sy = std::min<std::int64_t>(sy, p.y);
                sX = std::max<std::int64_t>(sX, p.x);
                sY = std::max<std::int64_t>(sY, p.y);
            }
            // The box (sx, sy)..(sX, sY) of the schema is compared with the box of the same
            // size at (gx, gy) of the board: every schema cell must have its group cell, and
            // the group must have no other cell inside the box.
            const std::int64_t width = sX - sx;
            const std::int64_t height = sY - sy;
            for (Coordinate p : schema.Coords)
            {
                const std::int64_t x = gx + (p.x - sx);
                const std::int64_t y = gy + (p.y - sy);
                if (!std::in_range<std::int32_t>(x) || !std::in_range<std::int32_t>(y) ||
                    !group.Contains({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}))
                {
                    return false;
                }
            }
            std::size_t groupCellsInBox = 0;
            for (Coordinate p : group)
            {
                if (p.x - gx <= width && p.y - gy <= height)
                {
                    ++groupCellsInBox;
                }
            }
            return groupCellsInBox == schema.Coords.Count();
        }

        std::optional<MagnetSchema> GetMagnetSchema(const INumbersConfig& config, const CoordinateSet& group)
        {
            if (group.Empty())
            {
                return std::nullopt;
            }
            for (const MagnetSchema& schema : config.MagnetSchemas())
            {
                if (MatchesSchema(schema, group))
                {
                    return schema;
                }
            }
            return std::nullopt;
        }

        const INumbersRangeParams& GetCurrentNumbersRange(const NumbersState& state, const INumbersConfig& config)
        {
            const auto& ranges = config.NumbersRangeParams();
            if (ranges.empty() || ranges.back() == nullptr)
            {
                throw Utilities::InvalidOperationException("Sequence contains no elements");
            }
            const std::int32_t maxCreated = state.MaxCreatedId();
            for (const INumbersRangeParams* range : ranges)
            {
                if (range != nullptr && range->LowestPot() <= maxCreated && maxCreated <= range->HightestPot())
                {
                    return *range;
                }
            }
            return *ranges.back();
        }
    }
}
