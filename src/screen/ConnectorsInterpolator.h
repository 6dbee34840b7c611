#pragma once

#include "screen/ConnectorLerpData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Korvane::Puzzles::Numbers
{
    class NumbersState;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class BoardSettings;
    class CellConnector;
    class CellsContainer;

    // Shows and hides the connectors whose state differs from what a board state asks for.
    // Each connector it takes is driven by it until a newer interpolator takes it over.
    class ConnectorsInterpolator
    {
    public:
        // Where a connector that is to be shown starts.
        using StartPoint = std::function<Platform::Vector3(const CellConnector&)>;

        ConnectorsInterpolator(const std::vector<CellConnector*>& connectors, const BoardSettings& settings,
                               const CellsContainer& cells, const Puzzles::Numbers::NumbersState& state,
                               const StartPoint& showStart);

        // An owner id no interpolator has.
        static std::uint64_t NewOwner();

        bool MakeSense() const { return !_connectors.empty(); }
        void Evaluate(float t);
        void Finish();

        const std::vector<ConnectorLerpData>& Records() const { return _connectors; }

    private:
        bool Owns(const ConnectorLerpData& record) const;

        std::vector<ConnectorLerpData> _connectors;
        std::uint64_t _id;
    };
}
