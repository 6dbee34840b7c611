#pragma once

#include "rules/Move.h"
#include "rules/NumbersStep.h"

namespace Korvane::Puzzles::Numbers
{
    // The switch booster: two numbers change places, each with its ice; both lose their group.
    class SwitchCellsStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::SwitchCells;

        SwitchCellsStep(Utilities::Coordinate cell1, Utilities::Coordinate cell2)
            : NumbersStep(StepKind), _move(cell1, cell2)
        {
        }

        // From = the first cell, To = the second.
        const Numbers::Move& Move() const { return _move; }
        bool MakeSense() const override { return _makeSense; }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        Numbers::Move _move;
        bool _makeSense = false;
    };
}
