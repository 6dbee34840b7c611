/*
 * The constructor compares each connector with a board state, puts the ones that must change at
 * the start of their movement and records them; Evaluate then moves them by t, and Finish puts
 * them in their end state. Ownership is an id stamped on the connector. When a later interpolator
 * claims the same connector, the record kept here for it stops having effect, because the ids are
 * compared again on each call.
 */
#include "screen/ConnectorsInterpolator.h"

#include "rules/NumbersState.h"
#include "screen/BoardSettings.h"
#include "screen/CellConnector.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    std::uint64_t ConnectorsInterpolator::NewOwner()
    {
        // The counter is shared by all callers and is raised before it is returned, so the first
        // id is 1.
        static std::uint64_t next = 0;
        return ++next;
    }

    ConnectorsInterpolator::ConnectorsInterpolator(const std::vector<CellConnector*>& connectors,
                                                   const BoardSettings& settings, const CellsContainer& cells,
                                                   const Puzzles::Numbers::NumbersState& state,
                                                   const StartPoint& showStart)
        : _id(NewOwner())
    {
        for (CellConnector* connector : connectors)
        {
            if (connector->NeedShow(cells, state))
            {
                connector->Enable(settings.GetCellColor(state[connector->Anchor()].Id));
                const Platform::Vector3 from = showStart(*connector);
                connector->ShowFrom(from, 0);
                connector->Claim(_id, true);
                _connectors.push_back({connector, from, true});
            }
            else if (connector->NeedHide(cells, state))
            {
                const Platform::Vector3 to = connector->GetInitialPosition(settings, state);
                connector->HideTo(to, 0);
                connector->Claim(_id, false);
                _connectors.push_back({connector, to, false});
            }
        }
    }

    bool ConnectorsInterpolator::Owns(const ConnectorLerpData& record) const
    {
        return record.Connector->Owner() == _id;
    }

    void ConnectorsInterpolator::Evaluate(float t)
    {
        for (const ConnectorLerpData& record : _connectors)
        {
            // A connector claimed by a newer owner is left alone; otherwise two movements would
            // write its position in turn.
            if (!Owns(record))
            {
                continue;
            }
            if (record.Show)
            {
                record.Connector->ShowFrom(record.Position, t);
            }
            else
            {
                record.Connector->HideTo(record.Position, t);
            }
        }
    }

    void ConnectorsInterpolator::Finish()
    {
        for (const ConnectorLerpData& record : _connectors)
        {
            if (!Owns(record))
            {
                continue;
            }
            if (record.Show)
            {
                record.Connector->ShowFrom(record.Position, 1);
            }
            else
            {
                // A hidden connector is switched off instead of being moved to t = 1, so it does
                // not stay enabled at the far end.
                record.Connector->Disable();
            }
        }
    }
}
