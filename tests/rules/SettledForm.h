/*
 * Checks a settled board against rules that don't depend on the seed, and returns the first fault
 * as text. It walks the grid once and flood-fills each region of equal free cells from the first
 * cell it meets. Large regions must carry one group number of their own, small ones none.
 */
#pragma once

#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "utilities/GridExtensions.h"
#include "utilities/IndexExtensions.h"

namespace RulesTest
{
    // What a settled board looks like whatever the seed; an empty text when it holds.
    inline std::string SettledFormFault(const NumbersState& state, const INumbersConfig& config)
    {
        using namespace Korvane::Utilities;
        const int minCells = config.MinCellsInGroup();
        std::vector<int> seenGroups;
        std::vector<bool> visited(static_cast<std::size_t>(state.Columns() * state.Rows()), false);
        // Row by row: on a board 5 wide, (2, 1) is 7.
        auto index = [&](Coordinate p) { return static_cast<std::size_t>(p.y * state.Columns() + p.x); };
        // Ice and magnets fail this test, so they bound a region and may not carry a group.
        auto free = [](const NumbersCell& c) { return c.IsNormal() && !c.IsFrozen(); };
        for (Coordinate p : GridExtensions::GetCoords(state))
        {
            const NumbersCell cell = state[p];
            const std::string at = IndexExtensions::CoordToString(p);
            if (cell.IsEmpty())
            {
                return "an Empty cell at " + at;
            }
            if (cell.Group != 0 && !free(cell))
            {
                return "a grouped cell that can't be grouped at " + at;
            }
            if (!free(cell) || visited[index(p)])
            {
                continue;
            }
            // The maximal region of free cells of this level.
            std::vector<Coordinate> region{p}, pending{p};
            visited[index(p)] = true;
            while (!pending.empty())
            {
                const Coordinate q = pending.back();
                pending.pop_back();
                for (Coordinate n : IndexExtensions::SideNeighbors(q))
                {
                    // IsValid has to come first, since a neighbour of an edge cell can lie off the
                    // board.
                    if (GridExtensions::IsValid(state, n) && !visited[index(n)] && free(state[n]) &&
                        state[n].Id == cell.Id)
                    {
                        visited[index(n)] = true;
                        region.push_back(n);
                        pending.push_back(n);
                    }
                }
            }
            const bool big = static_cast<int>(region.size()) >= minCells;
            for (Coordinate q : region)
            {
                // With a minimum of 3, a pair must have group 0, while three cells must share the
                // first cell's non-zero number.
                if (big ? state[q].Group != cell.Group || cell.Group == 0 : state[q].Group != 0)
                {
                    return "region at " + at + " is not one group exactly";
                }
            }
            if (big)
            {
                for (int g : seenGroups)
                {
                    if (g == cell.Group)
                    {
                        return "group number reused at " + at;
                    }
                }
                seenGroups.push_back(cell.Group);
                // The number was just added, so the size is the one expected: 1 for the first
                // large region, 2 for the second.
                if (cell.Group != static_cast<int>(seenGroups.size()))
                {
                    return "group numbers not in grid order at " + at;
                }
            }
        }
        return {};
    }
}
