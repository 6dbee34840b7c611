#pragma once

namespace Korvane::Orlath::Modules::Puzzle
{
    // What the popups ask of the puzzle's input controller, which binds itself under this.
    class INumbersController
    {
    public:
        virtual ~INumbersController() = default;

        // Reshuffles the board; a revive shuffle also drops the undo records.
        virtual void ShuffleGrid(bool revive) = 0;
        // Thaws every frozen cell; InvalidOperationException while the board plays a queue.
        virtual void UnfreezeGrid() = 0;
    };
}
