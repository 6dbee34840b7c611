/*
 * Turns and reverses directions by their place in a clockwise ring of eight, where a step is an
 * index change modulo 8. ClockwiseIndex finds the place and throws for a value outside the ring,
 * such as None, so Turn and Reverse need no such check of their own. The two axis tests compare
 * directly and never throw.
 */
#include "utilities/Direction.h"

#include <array>

#include "utilities/Exceptions.h"

namespace Korvane::Utilities::DirectionExtensions
{
    namespace
    {
        // The eight directions clockwise from the left.
        constexpr std::array<Direction, 8> Clockwise = {
            Direction::Left,  Direction::TopLeft,     Direction::Top,    Direction::TopRight,
            Direction::Right, Direction::BottomRight, Direction::Bottom, Direction::BottomLeft,
        };

        [[noreturn]] void ThrowBadDirection(Direction d)
        {
            throw ArgumentOutOfRangeException("direction", static_cast<std::int64_t>(d));
        }

        int ClockwiseIndex(Direction d)
        {
            for (int i = 0; i < static_cast<int>(Clockwise.size()); ++i)
            {
                if (Clockwise[static_cast<std::size_t>(i)] == d)
                {
                    return i;
                }
            }
            ThrowBadDirection(d);
        }

        // Sides and diagonals alternate from Left at 0, so the odd places are the diagonals;
        // reordering the table would break this and the steps in Turn.
        bool IsDiagonal(int clockwiseIndex)
        {
            return clockwiseIndex % 2 == 1;
        }

        Direction Turn(Direction d, bool includeDiagonals, int sign)
        {
            const int index = ClockwiseIndex(d);
            // Steps of 2 from a diagonal would only reach other diagonals, so such a start is
            // refused.
            if (!includeDiagonals && IsDiagonal(index))
            {
                ThrowBadDirection(d);
            }
            const int step = includeDiagonals ? 1 : 2;
            // Adding 8 keeps the sum from going negative before the remainder: Left turned back
            // without diagonals is (0 - 2 + 8) % 8 = 6, Bottom.
            return Clockwise[static_cast<std::size_t>((index + sign * step + 8) % 8)];
        }
    }

    bool IsHorizontal(Direction d)
    {
        // An exact comparison rather than a flag test, so TopLeft is neither horizontal nor
        // vertical.
        return d == Direction::Left || d == Direction::Right;
    }

    bool IsVertical(Direction d)
    {
        return d == Direction::Top || d == Direction::Bottom;
    }

    Direction Reverse(Direction d, bool /*includeDiagonals*/)
    {
        const int index = ClockwiseIndex(d);
        // Four places are half the ring: TopLeft at 1 becomes BottomRight at 5.
        return Clockwise[static_cast<std::size_t>((index + 4) % 8)];
    }

    Direction NextDirection(Direction d, bool includeDiagonals)
    {
        return Turn(d, includeDiagonals, +1);
    }

    Direction PrevDirection(Direction d, bool includeDiagonals)
    {
        return Turn(d, includeDiagonals, -1);
    }
}
