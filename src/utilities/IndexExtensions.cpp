/*
 * Turns a coordinate and a direction into neighbouring coordinates, and two coordinates back into
 * a direction. The one-step helpers hold the offsets, with y growing upwards; the constructor and
 * GetNeighbor apply them, and GetDirectionTo inverts GetNeighbor by trying directions until one
 * lands on the target. No grid is consulted, so results can be negative and callers must check
 * bounds.
 */
#include "utilities/IndexExtensions.h"

#include "utilities/Exceptions.h"

namespace Korvane::Utilities
{
    // Diagonals are slotted between the sides as the list is filled, so _count ends at 4 or 8, the
    // latter exactly filling the array. For (2,3) with diagonals: (1,3), (1,4), (2,4), (3,4),
    // (3,3), (3,2), (2,2), (1,2).
    Neighbors::Neighbors(Coordinate p, bool includeDiagonals)
    {
        using namespace IndexExtensions;
        _items[_count++] = Left(p);
        if (includeDiagonals)
        {
            _items[_count++] = TopLeft(p);
        }
        _items[_count++] = Top(p);
        if (includeDiagonals)
        {
            _items[_count++] = TopRight(p);
        }
        _items[_count++] = Right(p);
        if (includeDiagonals)
        {
            _items[_count++] = BottomRight(p);
        }
        _items[_count++] = Bottom(p);
        if (includeDiagonals)
        {
            _items[_count++] = BottomLeft(p);
        }
    }
}

namespace Korvane::Utilities::IndexExtensions
{
    Coordinate GetNeighbor(Coordinate p, Direction direction)
    {
        switch (direction)
        {
        case Direction::Left:
            return Left(p);
        case Direction::Top:
            return Top(p);
        case Direction::Right:
            return Right(p);
        case Direction::Bottom:
            return Bottom(p);
        case Direction::TopLeft:
            return TopLeft(p);
        case Direction::TopRight:
            return TopRight(p);
        case Direction::BottomRight:
            return BottomRight(p);
        case Direction::BottomLeft:
            return BottomLeft(p);
        case Direction::None:
            break;
        }
        // Direction::None has no neighbour and ends here, as does a number cast to Direction that
        // matches no case.
        throw ArgumentOutOfRangeException("direction", static_cast<std::int64_t>(direction));
    }

    Neighbors GetNeighbors(Coordinate p, bool includeDiagonals)
    {
        return Neighbors(p, includeDiagonals);
    }

    std::string CoordToString(Coordinate p)
    {
        std::string text = "[";
        text += std::to_string(p.x);
        text += ':';
        text += std::to_string(p.y);
        text += ']';
        return text;
    }

    // Only an exact single step matches, so equal or more distant coordinates give None. From
    // (2,3) to (3,4) the result is TopRight with diagonals and None without.
    Direction GetDirectionTo(Coordinate from, Coordinate to, bool includeDiagonals)
    {
        static constexpr Direction Sides[] = {Direction::Left, Direction::Top, Direction::Right, Direction::Bottom};
        static constexpr Direction Diagonals[] = {Direction::TopLeft, Direction::TopRight, Direction::BottomRight,
                                                  Direction::BottomLeft};
        for (Direction d : Sides)
        {
            if (GetNeighbor(from, d) == to)
            {
                return d;
            }
        }
        if (includeDiagonals)
        {
            for (Direction d : Diagonals)
            {
                if (GetNeighbor(from, d) == to)
                {
                    return d;
                }
            }
        }
        return Direction::None;
    }
}
