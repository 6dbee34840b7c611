/*
 * Steps from a coordinate to the cells around it and tests whether cells touch. The single-step
 * functions are constexpr and build on nothing else; SideNeighbors, GetNeighbor and the Neighbors
 * list are made from them. Neighbors stores its results inside itself, so walking it needs no heap
 * memory.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "utilities/Coordinate.h"
#include "utilities/Direction.h"

namespace Korvane::Utilities
{
    // The side (and diagonal) neighbours of a coordinate, clockwise from the left.
    class Neighbors
    {
    public:
        Neighbors(Coordinate p, bool includeDiagonals);

        // Both pointers lead into this object's own array, so they must not be kept after the
        // Neighbors object is gone.
        const Coordinate* begin() const { return _items.data(); }
        const Coordinate* end() const { return _items.data() + _count; }
        std::size_t size() const { return _count; }

    private:
        // Sized for the diagonal case; with sides only, the last four slots stay unused and end()
        // stops before them.
        std::array<Coordinate, 8> _items{};
        std::size_t _count = 0;
    };

    // Coordinate arithmetic; nothing here is clipped to a grid.
    namespace IndexExtensions
    {
        // The sums are not checked for overflow, so the caller keeps them within the coordinate's
        // range.
        constexpr Coordinate Shift(Coordinate p, std::int32_t dx, std::int32_t dy)
        {
            return {p.x + dx, p.y + dy};
        }
        constexpr Coordinate Left(Coordinate p)
        {
            return {p.x - 1, p.y};
        }
        constexpr Coordinate Top(Coordinate p)
        {
            return {p.x, p.y + 1};
        }
        constexpr Coordinate Right(Coordinate p)
        {
            return {p.x + 1, p.y};
        }
        constexpr Coordinate Bottom(Coordinate p)
        {
            return {p.x, p.y - 1};
        }
        constexpr Coordinate TopLeft(Coordinate p)
        {
            return {p.x - 1, p.y + 1};
        }
        constexpr Coordinate TopRight(Coordinate p)
        {
            return {p.x + 1, p.y + 1};
        }
        constexpr Coordinate BottomRight(Coordinate p)
        {
            return {p.x + 1, p.y - 1};
        }
        constexpr Coordinate BottomLeft(Coordinate p)
        {
            return {p.x - 1, p.y - 1};
        }

        // The side neighbours in the order Left, Top, Right, Bottom.
        constexpr std::array<Coordinate, 4> SideNeighbors(Coordinate p)
        {
            return {Left(p), Top(p), Right(p), Bottom(p)};
        }

        Coordinate GetNeighbor(Coordinate p, Direction direction);
        Neighbors GetNeighbors(Coordinate p, bool includeDiagonals);

        // Side adjacency only; a coordinate is not its own neighbour.
        constexpr bool IsNeighbor(Coordinate a, Coordinate b)
        {
            // Widened to 64 bits before subtracting, since 2147483647 - (-1) would not fit in 32.
            const auto dx = static_cast<std::int64_t>(a.x) - b.x;
            const auto dy = static_cast<std::int64_t>(a.y) - b.y;
            // One axis must agree and the other differ by exactly one: (2,3) and (2,4) give dx 0,
            // dy -1 and pass, while (2,3) and (3,4) differ on both axes and fail.
            return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
        }

        // Stops at the first adjacent member. An empty group gives false, and a being in the group
        // does not count by itself.
        template <typename TSequence>
        bool IsNeighbor(Coordinate a, const TSequence& group)
        {
            for (const Coordinate& member : group)
            {
                if (IsNeighbor(a, member))
                {
                    return true;
                }
            }
            return false;
        }

        // "[x:y]"
        std::string CoordToString(Coordinate p);

        // Gives Direction::None when there is no match, a value GetNeighbor throws on, so test the
        // result before passing it there.
        Direction GetDirectionTo(Coordinate from, Coordinate to, bool includeDiagonals);
    }
}
