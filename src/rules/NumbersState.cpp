#include "rules/NumbersState.h"

#include <algorithm>
#include <array>

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;
    using Utilities::KeyValue;

    PlayableCoords::Iterator::Iterator(const NumbersState* state, Utilities::GridCoords<NumbersState>::Iterator at)
        : _state(state), _at(at)
    {
        SkipVoid();
    }

    PlayableCoords::Iterator& PlayableCoords::Iterator::operator++()
    {
        ++_at;
        SkipVoid();
        return *this;
    }

    void PlayableCoords::Iterator::SkipVoid()
    {
        const Utilities::GridCoords<NumbersState>::Iterator end{};
        while (_at != end && _state->Cells().Get(*_at).IsVoid())
        {
            ++_at;
        }
    }

    PlayableCoords::Iterator PlayableCoords::begin() const
    {
        return Iterator(_state, Utilities::GridExtensions::GetCoords(*_state).begin());
    }

    NumbersState::NumbersState(const INumbersConfig& config)
        : PuzzleState(config.Columns(), config.Rows(), NumbersCell::Empty)
    {
        _minPossibleId = config.PotInitial();
        _maxPossibleId = config.PotInitial() + config.PotRange();
    }

    NumbersState::NumbersState(const Utilities::KeyValueRecord& record)
    {
        ReadRecord(record);
    }

    bool NumbersState::HasMoves() const
    {
        for (const NumbersCell& cell : Cells().StorageOrder())
        {
            if (cell.Group != NumbersCell::EmptyGroupId || cell.IsBooster())
            {
                return true;
            }
        }
        return false;
    }

    bool NumbersState::HasFrozenCells() const
    {
        for (const NumbersCell& cell : Cells().StorageOrder())
        {
            if (cell.IsFrozen())
            {
                return true;
            }
        }
        return false;
    }

    bool NumbersState::IsPlayableCell(std::int32_t x, std::int32_t y) const
    {
        return Utilities::GridExtensions::IsValid(*this, x, y) && !Cells().Get({x, y}).IsVoid();
    }

    std::string NumbersState::ToDiagnosticString() const
    {
        constexpr std::size_t Blocks = 4;
        auto blockValue = [](const NumbersCell& cell, std::size_t block) -> std::string {
            switch (block)
            {
            case 0:
                return std::to_string(cell.Score());
            case 1:
                return std::to_string(cell.Group);
            case 2:
                return std::to_string(cell.FreezeLevel);
            default:
                return BehaviourExtensions::ToShortString(cell.Conduct);
            }
        };
        std::array<std::size_t, Blocks> widths{};
        for (const NumbersCell& cell : *this)
        {
            for (std::size_t b = 0; b < Blocks; ++b)
            {
                widths[b] = std::max(widths[b], blockValue(cell, b).size());
            }
        }
        std::string text;
        for (std::int32_t y = Rows() - 1; y >= 0; --y)
        {
            for (std::size_t b = 0; b < Blocks; ++b)
            {
                if (b > 0)
                {
                    text += " -- ";
                }
                text += "[";
                for (std::int32_t x = 0; x < Columns(); ++x)
                {
                    if (x > 0)
                    {
                        text += ", ";
                    }
                    const std::string value = blockValue(Cells().Get({x, y}), b);
                    text.append(widths[b] - value.size(), '_');
                    text += value;
                }
                text += "]";
            }
            if (y > 0)
            {
                text += "\n";
            }
        }
        return text;
    }

    namespace
    {
        template <auto Getter, auto Setter>
        SavedProperty<NumbersState> Counter(std::string_view name)
        {
            return {name, [](const NumbersState& s) -> KeyValue { return KeyValue((s.*Getter)()); },
                    [](NumbersState& s, const KeyValue& v) {
                        using T = decltype((std::declval<const NumbersState&>().*Getter)());
                        (s.*Setter)(v.As<T>());
                    }};
        }
    }

    const std::vector<SavedProperty<NumbersState>>& NumbersState::SavedProperties()
    {
        static const std::vector<SavedProperty<NumbersState>> properties = {
            Counter<&NumbersState::Score, &NumbersState::SetScore>("Score"),
            Counter<&NumbersState::Moves, &NumbersState::SetMoves>("Moves"),
            Counter<&NumbersState::CurrentRangeMoves, &NumbersState::SetCurrentRangeMoves>("CurrentRangeMoves"),
            Counter<&NumbersState::MovesForNextFreeze, &NumbersState::SetMovesForNextFreeze>("MovesForNextFreeze"),
            Counter<&NumbersState::MinPossibleId, &NumbersState::SetMinPossibleId>("MinPossibleId"),
            Counter<&NumbersState::MaxPossibleId, &NumbersState::SetMaxPossibleId>("MaxPossibleId"),
            Counter<&NumbersState::MaxCreatedId, &NumbersState::SetMaxCreatedId>("MaxCreatedId"),
            Counter<&NumbersState::FreezeCounter, &NumbersState::SetFreezeCounter>("FreezeCounter"),
            CellsProperty(),
        };
        return properties;
    }

    bool operator==(const NumbersState& a, const NumbersState& b)
    {
        return a._score == b._score && a._moves == b._moves && a._currentRangeMoves == b._currentRangeMoves &&
               a._movesForNextFreeze == b._movesForNextFreeze && a._minPossibleId == b._minPossibleId &&
               a._maxPossibleId == b._maxPossibleId && a._maxCreatedId == b._maxCreatedId &&
               a._freezeCounter == b._freezeCounter && a.IsValid() == b.IsValid() && a.Cells() == b.Cells();
    }
}
