/*
 * Rearranges the non-special cells of the board at random, with every draw taken from one seeded
 * generator. ProcessStep empties those cells in Final while Initial keeps their contents, lets
 * BuildGroup place a connected shape if there is no booster, then pairs the remaining sources with
 * shuffled destinations. MoveCell records each placement in _moves, and a last pass rewrites the
 * destinations from that record. The order and number of draws decide the result, so changing
 * either gives another board for the same seed.
 */
#include "rules/ShuffleGridStep.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "utilities/GridExtensions.h"
#include "utilities/IndexExtensions.h"
#include "utilities/ListExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::Coordinate;
    namespace GridExtensions = Utilities::GridExtensions;

    namespace
    {
        // Stable order by keys drawn in the given order.
        template <typename T, typename TDraw>
        std::vector<T> OrderByKeys(const std::vector<T>& items, TDraw draw)
        {
            std::vector<std::pair<std::int32_t, T>> keyed;
            keyed.reserve(items.size());
            for (const T& item : items)
            {
                // One draw per item, in item order, before any sorting.
                keyed.emplace_back(draw(item), item);
            }
            // Only the keys are compared, so items with equal keys keep their order and T needs no
            // ordering of its own.
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<T> ordered;
            ordered.reserve(keyed.size());
            for (auto& entry : keyed)
            {
                ordered.push_back(entry.second);
            }
            return ordered;
        }
    }

    void ShuffleGridStep::ProcessStep(std::int32_t seed)
    {
        const NumbersState& initial = *Initial();
        NumbersState& final = FinalState();
        std::vector<Coordinate> sources;
        for (Coordinate p : GridExtensions::GetCoords(final))
        {
            if (!final.Cells().Get(p).IsSpecial())
            {
                sources.push_back(p);
                final.Cells()[p] = NumbersCell::Empty;
            }
        }
        // With no move recorded MakeSense is false and the queue drops the step, so a cell emptied
        // above does not reach the running state.
        if (sources.size() < 2)
        {
            return;
        }

        Utilities::Random random(seed);
        std::vector<Coordinate> shuffled = sources;
        // Boosters are looked up in Initial because Final's copies were just emptied.
        const bool anyBooster = std::any_of(sources.begin(), sources.end(),
                                            [&](Coordinate p) { return initial.Cells().Get(p).IsBooster(); });
        if (!anyBooster)
        {
            BuildGroup(sources, shuffled, random);
        }
        // Only the destinations are shuffled. BuildGroup removes one entry from each list per
        // placed cell, so both still have the same length and can be paired by index.
        Utilities::ListExtensions::Shuffle(shuffled, random);
        for (std::size_t i = 0; i < sources.size(); ++i)
        {
            MoveCell(sources[i], shuffled[i]);
        }
        // A later placement may have emptied an earlier destination; put every cell back.
        if (_moves)
        {
            // For example, moving A to B and then B to C clears B on the second move; this pass
            // writes A's cell back into B.
            for (const Move& move : *_moves)
            {
                final.Cells()[move.To] = initial.Cells().Get(move.From);
            }
        }
    }

    void ShuffleGridStep::MoveCell(Coordinate from, Coordinate to)
    {
        const NumbersState& initial = *Initial();
        NumbersState& final = FinalState();
        // The destination is tested in Final, where cells already placed count as taken, but the
        // source in Initial, since its copy in Final was emptied.
        if (!GridExtensions::IsValid(final, from) || !GridExtensions::IsValid(final, to) ||
            initial.Cells().Get(from).IsSpecial() || !final.Cells().Get(to).IsEmpty())
        {
            return;
        }
        // Cleared before the write, so a cell whose destination is its own place still ends up
        // there.
        final.Cells()[from] = NumbersCell::Empty;
        final.Cells()[to] = initial.Cells().Get(from);
        AddToResult(_moves, Move(from, to));
    }

    std::optional<std::int32_t> ShuffleGridStep::FindIdForGroup(const std::vector<Coordinate>& sources,
                                                                Utilities::Random& random, bool countFrozen) const
    {
        const NumbersState& initial = *Initial();
        // No cell holds a level outside 16 bits, so a wider window only spends draws.
        const std::int32_t low =
            std::max<std::int32_t>(initial.MinPossibleId(), std::numeric_limits<std::int16_t>::min());
        // The upper end is exclusive, hence the added one: level 32767 can still be tried.
        const std::int32_t high =
            std::min<std::int32_t>(initial.MaxCreatedId(), std::int32_t{std::numeric_limits<std::int16_t>::max()} + 1);
        if (high <= low)
        {
            return std::nullopt;
        }
        std::vector<std::int32_t> levels;
        // With bounds 3 and 7 the candidates are 3, 4, 5 and 6.
        for (std::int32_t level = low; level < high; ++level)
        {
            levels.push_back(level);
        }
        // Every candidate costs a draw, even when the first one in the new order is accepted.
        const auto ordered = OrderByKeys(levels, [&](std::int32_t) { return random.Next(); });
        // A minimum of zero or less becomes 0, so the first candidate passes even without cells;
        // BuildGroup then places nothing.
        const auto needed = static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0));
        for (std::int32_t level : ordered)
        {
            const auto count =
                static_cast<std::size_t>(std::count_if(sources.begin(), sources.end(), [&](Coordinate p) {
                    const NumbersCell& cell = initial.Cells().Get(p);
                    return cell.Id == level && (countFrozen || !cell.IsFrozen());
                }));
            if (count >= needed)
            {
                return level;
            }
        }
        return std::nullopt;
    }

    void ShuffleGridStep::BuildGroup(std::vector<Coordinate>& sources, std::vector<Coordinate>& shuffled,
                                     Utilities::Random& random)
    {
        const NumbersState& initial = *Initial();
        const NumbersState& final = FinalState();
        // Levels with enough unfrozen cells are preferred. The second search, which counts frozen
        // cells too, goes on with the same generator.
        std::optional<std::int32_t> level = FindIdForGroup(sources, random, false);
        if (!level)
        {
            level = FindIdForGroup(sources, random, true);
        }
        if (!level)
        {
            return;
        }

        std::vector<Coordinate> ofLevel;
        for (Coordinate p : sources)
        {
            if (initial.Cells().Get(p).Id == *level)
            {
                ofLevel.push_back(p);
            }
        }
        // Unfrozen cells first, each part in random order.
        auto chosen = OrderByKeys(ofLevel, [&](Coordinate p) {
            // Frozen cells draw keys from zero up and unfrozen ones keys below zero, so the sort
            // by key separates them.
            return initial.Cells().Get(p).IsFrozen() ? random.Next(0, std::numeric_limits<std::int32_t>::max())
                                                     : random.Next(std::numeric_limits<std::int32_t>::min(), 0);
        });
        // Keeps just enough cells for one group: of 7 cells with a minimum of 4, the first 4 stay.
        chosen.resize(
            std::min(chosen.size(), static_cast<std::size_t>(std::max<std::int16_t>(Config().MinCellsInGroup(), 0))));

        std::vector<Coordinate> group;
        for (Coordinate cell : chosen)
        {
            std::vector<Coordinate> free;
            for (Coordinate p : shuffled)
            {
                // The first cell may go to any free place; each later one must touch a place
                // already in the group, which keeps the shape connected.
                if (final.Cells().Get(p).IsEmpty() &&
                    (group.empty() || Utilities::IndexExtensions::IsNeighbor(p, group)))
                {
                    free.push_back(p);
                }
            }
            if (free.empty())
            {
                // The shape stays smaller; the cells not placed are shuffled with the rest.
                break;
            }
            const Coordinate destination =
                free[static_cast<std::size_t>(random.Next(0, static_cast<std::int32_t>(free.size())))];
            // The source must not be moved again, nor the destination handed out twice, in the
            // shuffle that follows.
            std::erase(sources, cell);
            std::erase(shuffled, destination);
            group.push_back(destination);
            MoveCell(cell, destination);
        }
    }

    std::string ShuffleGridStep::ToDiagnosticString() const
    {
        std::string text = NumbersStep::ToDiagnosticString();
        // Without placements the base text is returned unchanged.
        if (_moves)
        {
            text += "\nMoves:";
            for (const Move& move : *_moves)
            {
                text += '\n';
                text += move.ToString();
            }
        }
        return text;
    }
}
