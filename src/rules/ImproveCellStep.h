#pragma once

#include <cstdint>
#include <optional>

#include "rules/MagnetSchema.h"
#include "rules/NumbersStep.h"

namespace Korvane::Puzzles::Numbers
{
    // The tapped cell of a merge rises one level (moving the spawn window on), or becomes a
    // magnet when the group matched a magnet shape.
    class ImproveCellStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::ImproveCell;

        ImproveCellStep(Utilities::Coordinate cell, Numbers::Conduct conduct,
                        std::optional<Numbers::MagnetSchema> magnetSchema);

        Utilities::Coordinate Cell() const { return _cell; }
        Numbers::Conduct Conduct() const { return _conduct; }
        const std::optional<Numbers::MagnetSchema>& MagnetSchema() const { return _magnetSchema; }
        // The configuration's highest level; 0 there means 32766.
        std::int32_t PotLimit() const;
        std::int32_t PotRange() const { return Config().PotRange(); }
        std::int32_t PotDifference() const { return Config().PotDifference(); }

        bool MakeSense() const override { return true; }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        void IncreasePot();

        Utilities::Coordinate _cell;
        Numbers::Conduct _conduct;
        std::optional<Numbers::MagnetSchema> _magnetSchema;
    };
}
