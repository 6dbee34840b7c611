/*
 * Sets up the board in one of two ways. Given a state, it records the regular cells as spawned and
 * takes that state as the final one, working on a copy only when MaxCreatedId is 0. Given none, it
 * walks the final grid and fills every cell that is not Void, from a preset or from a seeded
 * random draw.
 */
#include "rules/InitializeGridStep.h"

#include <algorithm>
#include <limits>

#include "rules/StepArithmetic.h"
#include "utilities/GridExtensions.h"
#include "utilities/Random.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;
    namespace GridExtensions = Utilities::GridExtensions;

    InitializeGridStep::InitializeGridStep(std::shared_ptr<const NumbersState> state)
        : NumbersStep(StepKind), _state(std::move(state))
    {
    }

    void InitializeGridStep::ProcessStep(std::int32_t seed)
    {
        if (_state)
        {
            // Emplaced before the walk, so a restored board without regular cells still gives an
            // empty set and MakeSense() stays true.
            _spawned.emplace();
            for (Coordinate p : GridExtensions::GetCoords(*_state))
            {
                if (_state->Cells().Get(p).IsRegular())
                {
                    _spawned->Add(p);
                }
            }
            if (_state->MaxCreatedId() != 0)
            {
                AdoptFinal(_state);
                return;
            }
            // The restored state is published already: the fallback goes into a copy.
            auto copy = PuzzleUtilities::DeepClone(*_state);
            SetFallbackMaxCreatedId(*copy);
            ReplaceFinal(copy);
            return;
        }

        NumbersState& final = FinalState();
        Utilities::Random random(seed);
        const auto presets = Config().InitialValues();
        for (Coordinate p : GridExtensions::GetCoords(final))
        {
            if (final.Cells().Get(p).IsVoid())
            {
                continue;
            }
            std::int32_t level = 0;
            if (const auto preset = presets.find(p); preset != presets.end())
            {
                // A preset uses up no random draw and leaves MaxCreatedId alone, so a board filled
                // by presets only can still need the fallback below.
                level = preset->second;
            }
            else
            {
                level = random.Next(final.MinPossibleId(), final.MaxPossibleId());
                final.SetMaxCreatedId(std::max(final.MaxCreatedId(), level));
            }
            final.Cells()[p] = NewCell(ClampToInt16(level), Conduct::Normal);
            AddToResult(_spawned, p);
        }
        if (final.MaxCreatedId() == 0)
        {
            SetFallbackMaxCreatedId(final);
        }
    }

    // The lowest Id on the board (Void and Empty included) plus PotRange.
    void InitializeGridStep::SetFallbackMaxCreatedId(NumbersState& state) const
    {
        std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
        bool anyCell = false;
        for (const NumbersCell& cell : state.Cells().StorageOrder())
        {
            lowest = std::min<std::int32_t>(lowest, cell.Id);
            anyCell = true;
        }
        // Without cells, lowest is still the int32 maximum, so nothing is written.
        if (anyCell)
        {
            // Added in 64 bits so the sum cannot overflow before the clamp: lowest 1 and PotRange
            // 6 give 7.
            state.SetMaxCreatedId(ClampToInt32(static_cast<std::int64_t>(lowest) + Config().PotRange()));
        }
    }
}
