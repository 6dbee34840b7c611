#pragma once

#include <optional>

#include "rules/DestroyedCell.h"
#include "rules/NumbersStep.h"
#include "utilities/OrderedSet.h"

namespace Korvane::Puzzles::Numbers
{
    // Destroys and scores every cell left below the spawn window.
    class NormalizePotStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::NormalizePot;

        NormalizePotStep() : NumbersStep(StepKind) {}

        // Each destroyed cell with its own score; none when nothing was destroyed.
        const std::optional<Utilities::OrderedSet<DestroyedCell>>& Destroyed() const { return _destroyed; }
        bool MakeSense() const override { return _destroyed.has_value(); }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        std::optional<Utilities::OrderedSet<DestroyedCell>> _destroyed;
    };
}
