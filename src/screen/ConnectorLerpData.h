#pragma once

#include "platform/math/Vector3.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    class CellConnector;

    // One connector shown from, or hidden toward, a point.
    struct ConnectorLerpData
    {
        CellConnector* Connector = nullptr;
        // The far end of its movement.
        Platform::Vector3 Position;
        bool Show = false;
    };
}
