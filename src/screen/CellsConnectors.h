#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "screen/BoardSettings.h"
#include "screen/ConnectorsInterpolator.h"
#include "screen/CornerConnector.h"
#include "utilities/Coordinate.h"
#include "utilities/Direction.h"
#include "utilities/OrderedSet.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Korvane::Puzzles::Numbers
{
    class NumbersGame;
    class NumbersStep;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class CellConnector;
    class CellsContainer;
    class CornerJoint;

    // Every connector the board shape allows, made once when the scene initialises and only
    // shown and hidden afterwards, indexed by the cells each one depends on.
    class CellsConnectors : public Platform::Component, public Platform::IInitializable
    {
    public:
        using ConnectorSet = Utilities::OrderedSet<CellConnector*>;

        struct Parts
        {
            ViewTemplate SidePrefab;
            ViewTemplate CornerPrefab;
            // The filler where four corner pieces meet; none leaves the joints open.
            ViewTemplate JointPrefab;
        };

        void SetParts(Parts parts) { _parts = std::move(parts); }
        void Construct(BoardSettings& settings, Puzzles::Numbers::NumbersGame& game, CellsContainer& cells);

        // Builds all connectors.
        void Initialize() override;

        // The connectors that depend on the cell; KeyNotFoundException when none does.
        const ConnectorSet& operator[](Utilities::Coordinate coord) const;
        // The same, or null when none depends on the cell (one walled in by voids).
        const ConnectorSet* Find(Utilities::Coordinate coord) const;
        const std::vector<CellConnector*>& Connectors() const { return _connectors; }
        const std::vector<std::unique_ptr<CornerJoint>>& Joints() const { return _joints; }

        // Shows and hides against the step's Final; shown ones start where the step began.
        ConnectorsInterpolator CreateInterpolator(const Puzzles::Numbers::NumbersStep& step) const;
        // Shows and hides against the game's state over one timed board step; shown ones grow
        // out of their anchor cell.
        void UpdateConnectors();
        // Puts every connector at once where the state wants it, ending any running change.
        void SnapTo(const Puzzles::Numbers::NumbersState& state);

    private:
        void Register(CellConnector& connector, Utilities::Coordinate anchor, Platform::Vector3 position,
                      Utilities::Direction direction);
        Platform::Routine Run(ConnectorsInterpolator interpolator, float duration);
        void MakeJoints();

        Parts _parts;
        BoardSettings* _settings = nullptr;
        Puzzles::Numbers::NumbersGame* _game = nullptr;
        CellsContainer* _cells = nullptr;
        std::vector<CellConnector*> _connectors;
        std::unordered_map<Utilities::Coordinate, ConnectorSet> _map;
        std::vector<std::unique_ptr<CornerJoint>> _joints;
    };
}
