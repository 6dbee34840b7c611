/*
 * Keeps the transform and both end positions of a slide, resolved once, so that a frame only has
 * to interpolate. It owns none of the objects it points to.
 */
#pragma once

#include "platform/math/Vector3.h"
#include "rules/Move.h"

namespace Platform
{
    class Transform;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class CellObject;

    // One view sliding from one place to another.
    struct MoveLerpData
    {
        Puzzles::Numbers::Move Move;
        CellObject* Cell = nullptr;
        Platform::Transform* Transform = nullptr;
        Platform::Vector3 From;
        Platform::Vector3 To;
    };
}
