#pragma once

#include <string>

#include "utilities/Coordinate.h"
#include "utilities/OrderedSet.h"

namespace Korvane::Puzzles::Numbers
{
    // A group shape that makes a magnet, drawn on a small grid from (0, 0).
    class MagnetSchema
    {
    public:
        std::string Id = "default_id";
        Utilities::OrderedSet<Utilities::Coordinate> Coords;
    };
}
