/*
 * Builds a move's text: (2, 5) to (2, 4) gives "2:5 to 2:4".
 */
#include "rules/Move.h"

namespace Korvane::Puzzles::Numbers
{
    std::string Move::ToString() const
    {
        return std::to_string(From.x) + ":" + std::to_string(From.y) + " to " + std::to_string(To.x) + ":" +
               std::to_string(To.y);
    }
}
