#include "rules/NumbersStep.h"

namespace Korvane::Puzzles::Numbers
{
    std::string NumbersStep::StepClassName(NumbersStepKind kind)
    {
        return Utilities::EnumExtensions::ToString(kind) + "Step";
    }

    std::string NumbersStep::ClassName() const
    {
        return StepClassName(_kind);
    }

    std::string NumbersStep::ToDiagnosticString() const
    {
        return ClassName() + "\n" + (Final() ? Final()->ToDiagnosticString() : std::string());
    }

    NumbersCell NumbersStep::NewCell(std::int16_t id, Numbers::Conduct conduct) const
    {
        return NumbersCell(id, Config().ScoringType(), conduct, NumbersCell::EmptyGroupId, 0);
    }

    void NumbersStep::AddScore(std::uint64_t score)
    {
        NumbersState& final = FinalState();
        final.SetScore(final.Score() + score * Config().ScoreMultiplier());
    }

    void NumbersStep::DestroyCell(Utilities::Coordinate p,
                                  std::optional<Utilities::OrderedSet<DestroyedCell>>& destroyed)
    {
        NumbersCell& cell = FinalState().Cells()[p];
        const std::uint64_t score = cell.Score();
        AddScore(score);
        AddToResult(destroyed, DestroyedCell{p.x, p.y, score});
        cell = NumbersCell::Empty;
    }
}
