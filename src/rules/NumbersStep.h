#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/DestroyedCell.h"
#include "rules/INumbersConfig.h"
#include "rules/NumbersCell.h"
#include "rules/NumbersState.h"
#include "rules/PuzzleStep.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"
#include "utilities/OrderedSet.h"

namespace Korvane::Puzzles::Numbers
{
    // Which step class a step is, so that viewers can switch on it.
    enum class NumbersStepKind : std::int32_t
    {
        InitializeGrid,
        NormalizeGrid,
        IncreaseMove,
        UnfreezeCell,
        ShrinkCells,
        ImproveCell,
        NormalizePot,
        FreezeCells,
        UngroupCell,
        ShuffleGrid,
        SwitchCells,
        ExplodeCell,
        ActivateMagnet,
        UnfreezeGrid,
        SimplifyGrid,
        UndoState,
    };

    // The base of every step of the number puzzle.
    class NumbersStep : public PuzzleStep<INumbersConfig, NumbersState, NumbersCell>
    {
    public:
        using PuzzleStep::CalculateFinalGrid;

        NumbersStepKind Kind() const { return _kind; }
        // The step's class name, e.g. "ShrinkCellsStep".
        std::string ClassName() const;

        // The class name, a line break, then the diagnostic text of Final.
        virtual std::string ToDiagnosticString() const;

        // The step as its own class; InvalidOperationException when it is of another kind.
        template <typename TStep>
        const TStep& As() const
        {
            if (_kind != TStep::StepKind)
            {
                throw Utilities::InvalidOperationException("Step " + ClassName() + " is not a " +
                                                           std::string(StepClassName(TStep::StepKind)));
            }
            return static_cast<const TStep&>(*this);
        }

        static std::string StepClassName(NumbersStepKind kind);

    protected:
        explicit NumbersStep(NumbersStepKind kind) : _kind(kind) {}

        void CalculateFinalGrid(std::int32_t seed) final { ProcessStep(seed); }
        virtual void ProcessStep(std::int32_t seed) = 0;

        // A cell of that level and conduct with the configuration's scoring, no group, no ice.
        NumbersCell NewCell(std::int16_t id, Numbers::Conduct conduct) const;
        // Adds score x ScoreMultiplier to Final's score (wrapping in 64 bits).
        void AddScore(std::uint64_t score);
        // Scores the Final cell at p, records it with its own score and empties it.
        void DestroyCell(Utilities::Coordinate p, std::optional<Utilities::OrderedSet<DestroyedCell>>& destroyed);

    private:
        NumbersStepKind _kind;
    };

    // Adds an item to a result set that stays none until its first item.
    template <typename TSet, typename TItem>
    void AddToResult(std::optional<TSet>& set, const TItem& item)
    {
        if (!set)
        {
            set.emplace();
        }
        set->Add(item);
    }

    // The kept steps of one action, first added first.
    using NumbersSteps = std::vector<std::shared_ptr<const NumbersStep>>;
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Puzzles::Numbers::NumbersStepKind>
{
    using E = Korvane::Puzzles::Numbers::NumbersStepKind;
    static constexpr EnumMember<E> Members[] = {
        {E::InitializeGrid, "InitializeGrid"}, {E::NormalizeGrid, "NormalizeGrid"}, {E::IncreaseMove, "IncreaseMove"},
        {E::UnfreezeCell, "UnfreezeCell"},     {E::ShrinkCells, "ShrinkCells"},     {E::ImproveCell, "ImproveCell"},
        {E::NormalizePot, "NormalizePot"},     {E::FreezeCells, "FreezeCells"},     {E::UngroupCell, "UngroupCell"},
        {E::ShuffleGrid, "ShuffleGrid"},       {E::SwitchCells, "SwitchCells"},     {E::ExplodeCell, "ExplodeCell"},
        {E::ActivateMagnet, "ActivateMagnet"}, {E::UnfreezeGrid, "UnfreezeGrid"},   {E::SimplifyGrid, "SimplifyGrid"},
        {E::UndoState, "UndoState"},
    };
};
