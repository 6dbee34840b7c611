/*
 * Places, colours and switches one connector piece, and decides from the board state whether it
 * should be seen. The three-argument Initialize stores the resting place that Enable and Disable
 * later return to, so it has to run before either. NeedShow and NeedHide compare that decision
 * with the target set through Claim, not with the active flag, and Enable and Disable leave that
 * target alone.
 */
#include "screen/CellConnector.h"

#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "rules/NumbersState.h"
#include "screen/CellObject.h"
#include "screen/CellsContainer.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    bool CellConnector::Enabled() const
    {
        return Object().ActiveSelf();
    }

    void CellConnector::Initialize(Utilities::Coordinate anchor, Platform::Vector3 position,
                                   Utilities::Direction direction)
    {
        _anchor = anchor;
        _position = position;
        _direction = direction;
        _transform = &Platform::Transform::Of(Object());
        _transform->SetLocalPosition(_position);
        SetColor(_defaultColor);
        // Comes last, so an override finds the anchor, transform and default colour already set.
        Initialize();
    }

    void CellConnector::Enable(Platform::Color color)
    {
        Object().SetActive(true);
        // This puts position and colour back to their resting values, so the group colour has to
        // be set after it.
        Initialize(_anchor, _position, _direction);
        SetColor(color);
        OnVisibilityChanged();
    }

    void CellConnector::Disable()
    {
        _transform->SetLocalPosition(_position);
        SetColor(_defaultColor);
        Object().SetActive(false);
        OnVisibilityChanged();
    }

    void CellConnector::SetColor(Platform::Color color)
    {
        for (Platform::SpriteRenderer* sprite : _groupColors)
        {
            if (sprite != nullptr)
            {
                sprite->SetColor(color);
            }
        }
    }

    bool CellConnector::ShouldBeShown(const CellsContainer& cells, const Puzzles::Numbers::NumbersState& state) const
    {
        const Puzzles::Numbers::NumbersCell anchor = state[_anchor];
        if (!anchor.InGroup())
        {
            return false;
        }
        for (const Utilities::Coordinate coord : GetAffectedCells())
        {
            const Puzzles::Numbers::NumbersCell cell = state[coord];
            if (!cell.InGroup() || cell.Group != anchor.Group)
            {
                return false;
            }
            // A coordinate with no view does not hide the connector; only a selected view does.
            // The anchor's own selection counts only if GetAffectedCells lists the anchor.
            const CellObject* view = cells.Find(coord);
            if (view != nullptr && view->Selected())
            {
                return false;
            }
        }
        return true;
    }

    bool CellConnector::NeedShow(const CellsContainer& cells, const Puzzles::Numbers::NumbersState& state) const
    {
        return !_shownTarget && ShouldBeShown(cells, state);
    }

    bool CellConnector::NeedHide(const CellsContainer& cells, const Puzzles::Numbers::NumbersState& state) const
    {
        return _shownTarget && !ShouldBeShown(cells, state);
    }
}
