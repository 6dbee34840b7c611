/*
 * Slides the views of a step's moves and afterwards updates the registry to match. The constructor
 * resolves views and positions while the registry still has the old places, Evaluate moves only
 * transforms, and Finish sets the exact ends and re-registers the views.
 */
#include "screen/MovesInterpolator.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "rules/NumbersStep.h"
#include "screen/BoardSettings.h"
#include "screen/CellObject.h"
#include "screen/CellsContainer.h"

#include <algorithm>
#include <unordered_set>

namespace Korvane::Orlath::Modules::Puzzle
{
    MovesInterpolator::MovesInterpolator(const Puzzles::Numbers::NumbersStep& step, const std::optional<Moves>& moves,
                                         BoardSettings& settings, CellsContainer& cells)
    {
        // Remembers the moving views, so that the second loop clears the falling mark only on the
        // others.
        std::unordered_set<const CellObject*> sliding;
        if (moves)
        {
            _moves.emplace();
            _cells = &cells;
            for (const Puzzles::Numbers::Move& move : *moves)
            {
                CellObject& view = cells[move.From];
                view.SetFalling(true);
                sliding.insert(&view);
                _moves->push_back({move, &view, &Platform::Transform::Of(view.Object()),
                                   settings.GetCellPosition(move.From), settings.GetCellPosition(move.To)});
            }
        }
        for (const Utilities::Coordinate coord : step.Final()->GetPlayableCoords())
        {
            CellObject* view = cells.Find(coord);
            if (view != nullptr && !sliding.contains(view))
            {
                view->SetFalling(false);
            }
        }
    }

    void MovesInterpolator::Evaluate(float t)
    {
        if (!_moves)
        {
            return;
        }
        // A t outside 0 to 1 can't carry a view past either end.
        const float k = std::clamp(t, 0.0f, 1.0f);
        for (const MoveLerpData& record : *_moves)
        {
            record.Transform->SetLocalPosition(Platform::Vector3::Lerp(record.From, record.To, k));
        }
    }

    void MovesInterpolator::Finish()
    {
        if (!_moves)
        {
            return;
        }
        for (const MoveLerpData& record : *_moves)
        {
            record.Transform->SetLocalPosition(record.To);
            // In a column, 3 to 2 has to come before 4 to 3, or the second view would arrive at a
            // place still taken.
            _cells->UpdateCell(record.Move.To, (*_cells)[record.Move.From]);
        }
    }
}
