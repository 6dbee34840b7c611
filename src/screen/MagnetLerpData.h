#pragma once

#include "platform/math/Vector3.h"
#include "utilities/Coordinate.h"

#include <cstdint>

namespace Platform
{
    class Transform;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // One cell pulled into a fired magnet.
    struct MagnetLerpData
    {
        Utilities::Coordinate Cell;
        Platform::Transform* Transform = nullptr;
        Platform::Vector3 From;
        Platform::Vector3 InitialUp;
        Platform::Vector3 TargetUp;
        // The cell's own score, without the multiplier.
        std::uint64_t Score = 0;
        // From the cell to the magnet.
        float DistanceSqr = 0;

        MagnetLerpData(Utilities::Coordinate cell, Platform::Transform* transform, Platform::Vector3 from,
                       Platform::Vector3 initialUp, Platform::Vector3 targetUp, std::uint64_t score, float distanceSqr)
            : Cell(cell), Transform(transform), From(from), InitialUp(initialUp), TargetUp(targetUp), Score(score),
              DistanceSqr(distanceSqr)
        {
        }
    };
}
