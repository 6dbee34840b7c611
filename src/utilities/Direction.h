#pragma once

#include <cstdint>

#include "utilities/EnumExtensions.h"

namespace Korvane::Utilities
{
    // Bit flags; each diagonal is the union of its two sides.
    enum class Direction : std::int32_t
    {
        None = 0,
        Left = 2,
        Top = 4,
        Right = 8,
        Bottom = 16,
        TopLeft = Top | Left,
        TopRight = Top | Right,
        BottomRight = Bottom | Right,
        BottomLeft = Bottom | Left,
    };

    template <>
    struct EnumTraits<Direction>
    {
        static constexpr EnumMember<Direction> Members[] = {
            {Direction::None, "None"},
            {Direction::Left, "Left"},
            {Direction::Top, "Top"},
            {Direction::Right, "Right"},
            {Direction::Bottom, "Bottom"},
            {Direction::TopLeft, "TopLeft"},
            {Direction::TopRight, "TopRight"},
            {Direction::BottomRight, "BottomRight"},
            {Direction::BottomLeft, "BottomLeft"},
        };
    };

    namespace DirectionExtensions
    {
        bool IsHorizontal(Direction d);
        bool IsVertical(Direction d);
        // The opposite direction; diagonals are reversed whatever the flag says.
        Direction Reverse(Direction d, bool includeDiagonals);
        // The next direction clockwise (Left, [TopLeft], Top, [TopRight], Right, ...).
        Direction NextDirection(Direction d, bool includeDiagonals);
        // The next direction counter-clockwise.
        Direction PrevDirection(Direction d, bool includeDiagonals);
    }
}
