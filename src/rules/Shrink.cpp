/*
 * Formats a Shrink as text, such as 3:5 to followed by the direction's name.
 */
#include "rules/Shrink.h"

#include "utilities/EnumExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    std::string Shrink::ToString() const
    {
        return std::to_string(Cell.x) + ":" + std::to_string(Cell.y) + " to " +
               Utilities::EnumExtensions::ToString(Direction);
    }
}
