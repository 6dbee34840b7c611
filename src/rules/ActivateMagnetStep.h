#pragma once

#include <cstdint>
#include <optional>

#include "rules/DestroyedCell.h"
#include "rules/NumbersStep.h"
#include "utilities/OrderedSet.h"

namespace Korvane::Puzzles::Numbers
{
    // The magnet move: every Normal cell of the target level is destroyed, frozen or not.
    class ActivateMagnetStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::ActivateMagnet;

        ActivateMagnetStep(Utilities::Coordinate magnet, std::int16_t targetId)
            : NumbersStep(StepKind), _magnet(magnet), _targetId(targetId)
        {
        }

        Utilities::Coordinate Magnet() const { return _magnet; }
        std::int16_t TargetId() const { return _targetId; }
        const std::optional<Utilities::OrderedSet<DestroyedCell>>& Destroyed() const { return _destroyed; }
        // True whenever the cell held a magnet, even when nothing was destroyed.
        bool MakeSense() const override { return _makeSense; }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        Utilities::Coordinate _magnet;
        std::int16_t _targetId;
        std::optional<Utilities::OrderedSet<DestroyedCell>> _destroyed;
        bool _makeSense = false;
    };
}
