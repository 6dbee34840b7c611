/*
 * The constructor walks the spawned coordinates, finds or makes a view for each regular cell of
 * the step's final state, and draws it there. Only the views made here are recorded; Evaluate
 * scales those from 0 to 1, and Finish sets them to exactly 1. The records are plain pointers, so
 * a view must not be destroyed while it is still to be driven from here.
 */
#include "screen/CreateCellsInterpolator.h"

#include "platform/scene/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "rules/NumbersStep.h"
#include "screen/BoardSettings.h"
#include "screen/CellObject.h"
#include "screen/CellsContainer.h"

#include <algorithm>
#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    CreateCellsInterpolator::CreateCellsInterpolator(const Puzzles::Numbers::NumbersStep& step, BoardSettings& settings,
                                                     CellsContainer& cells,
                                                     const std::optional<Puzzles::Numbers::CoordinateSet>& spawned)
    {
        // With no spawned set the list stays unset, so MakeSense is false and the later calls do
        // nothing.
        if (!spawned)
        {
            return;
        }
        const auto& final = *step.Final();
        for (const Utilities::Coordinate coord : *spawned)
        {
            const Puzzles::Numbers::NumbersCell cell = final[coord];
            if (!cell.IsRegular())
            {
                continue;
            }
            CellObject* view = cells.Find(coord);
            // A view that is already there is not recorded, so it keeps its size while the new
            // ones grow.
            if (view == nullptr)
            {
                if (!_cells)
                {
                    _cells.emplace();
                }
                // Size 0 keeps the new view from showing at full size before the first Evaluate.
                view = &CreateView(settings, cells, coord, 0);
                _cells->push_back(view);
            }
            const Platform::Color color = settings.GetCellColor(cell.Id);
            view->SetColor(color, true);
            view->UpdateCell(coord.x, coord.y, final, color, settings.FallSpeed());
        }
    }

    CellObject& CreateCellsInterpolator::CreateView(BoardSettings& settings, CellsContainer& cells,
                                                    Utilities::Coordinate coord, float scale)
    {
        Platform::SceneObject* parent = settings.CellContainer();
        Platform::SceneObject& object = parent->GetScene().Instantiate(
            "Cell " + std::to_string(coord.x) + ":" + std::to_string(coord.y), settings.CellPrefab(), parent);
        // The cell prefab must carry a CellObject component.
        CellObject& view = *object.GetComponent<CellObject>();
        // AddCell raises OnCellCreated before the transform is set below, so a listener cannot
        // rely on the view's place or size yet.
        cells.AddCell(coord, view);
        auto& transform = Platform::Transform::Of(object);
        transform.SetLocalPosition(settings.GetCellPosition(coord));
        transform.SetLocalRotation(0);
        transform.SetLocalScale({scale, scale, scale});
        return view;
    }

    void CreateCellsInterpolator::Evaluate(float t)
    {
        if (!_cells)
        {
            return;
        }
        const float s = std::clamp(t, 0.0f, 1.0f);
        for (CellObject* view : *_cells)
        {
            Platform::Transform::Of(view->Object()).SetLocalScale({s, s, s});
        }
    }

    void CreateCellsInterpolator::Finish()
    {
        if (!_cells)
        {
            return;
        }
        for (CellObject* view : *_cells)
        {
            Platform::Transform::Of(view->Object()).SetLocalScale({1, 1, 1});
            // The animator is optional, and is switched on only after the size is set, so it
            // starts on a full-size cell.
            if (view->Animator() != nullptr)
            {
                view->Animator()->SetEnabled(true);
            }
        }
    }
}
