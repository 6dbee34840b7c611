/*
 * Removes one layer of a merging group and lets the base step settle the board. ProcessStep takes
 * the group number from the first layer cell, gathers the group's cells outside the layer, scores
 * and empties the layer, then runs the base ProcessStep. CanMove holds back cells that had this
 * group number in Initial, so the number must be set before the base step runs.
 */
#include "rules/ShrinkCellsStep.h"

#include <algorithm>

#include "utilities/Exceptions.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;

    ShrinkCellsStep::ShrinkCellsStep(std::vector<Shrink> cells)
        : NormalizeGridStep(StepKind), _shrinks(std::move(cells))
    {
        if (_shrinks.empty())
        {
            throw Utilities::ArgumentException("A shrink layer needs at least one cell", "cells");
        }
    }

    bool ShrinkCellsStep::CanMove(Coordinate p) const
    {
        return Initial()->Cells().Get(p).Group != _shrinkGroupId;
    }

    void ShrinkCellsStep::ProcessStep()
    {
        const NumbersState& initial = *Initial();
        NumbersState& final = FinalState();
        _shrinkGroupId = initial.Cells().Get(_shrinks.front().Cell).Group;

        auto inLayer = [&](Coordinate p) {
            return std::any_of(_shrinks.begin(), _shrinks.end(), [&](const Shrink& s) { return s.Cell == p; });
        };
        // Reused by every layer of the thread.
        thread_local std::vector<Coordinate> rest;
        rest.clear();
        const auto cells = initial.Cells().StorageOrder();
        for (std::int32_t y = 0; y < initial.Rows(); ++y)
        {
            for (std::int32_t x = 0; x < initial.Columns(); ++x)
            {
                // Storage runs column by column: with 5 rows, cell (2, 3) is at 2 * 5 + 3 = 13.
                const auto i = static_cast<std::size_t>(x) * static_cast<std::size_t>(initial.Rows()) +
                               static_cast<std::size_t>(y);
                if (cells[i].Group == _shrinkGroupId && !inLayer({x, y}))
                {
                    rest.push_back({x, y});
                }
            }
        }

        for (const Shrink& shrink : _shrinks)
        {
            // The score has to be read before the next line overwrites the cell.
            _score += final.Cells().Get(shrink.Cell).Score();
            final.Cells()[shrink.Cell] = NumbersCell::Empty;
        }

        NormalizeGridStep::ProcessStep();

        // The remaining group keeps one number until the merge ends, even when it became too
        // small to stand as a group.
        if (!rest.empty() && !final.Cells().Get(rest.front()).InGroup())
        {
            // One above the largest number on the settled board clashes with no other group: if
            // the largest is 4, the rest get 5.
            std::int32_t largest = 0;
            for (const NumbersCell& cell : final.Cells().StorageOrder())
            {
                largest = std::max<std::int32_t>(largest, cell.Group);
            }
            for (Coordinate p : rest)
            {
                final.Cells()[p].Group = static_cast<std::int16_t>(largest + 1);
            }
        }

        AddScore(_score);
    }
}
