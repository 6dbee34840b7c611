#pragma once

#include <memory>
#include <optional>

#include "rules/NumbersStep.h"
#include "rules/NumbersUtils.h"

namespace Korvane::Puzzles::Numbers
{
    // The first step of every game: fills a new board, or adopts a restored state.
    class InitializeGridStep final : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::InitializeGrid;

        // No state: a new game.
        explicit InitializeGridStep(std::shared_ptr<const NumbersState> state = nullptr);

        // The cells placed (a new game) or found (a restored one), in grid order.
        const std::optional<CoordinateSet>& Spawned() const { return _spawned; }
        bool MakeSense() const override { return _spawned.has_value(); }

    protected:
        void ProcessStep(std::int32_t seed) override;

    private:
        void SetFallbackMaxCreatedId(NumbersState& state) const;

        std::shared_ptr<const NumbersState> _state;
        std::optional<CoordinateSet> _spawned;
    };
}
