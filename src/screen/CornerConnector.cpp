/*
 * A corner piece turns t into a scale and a position, and after each such change tells its joint.
 * The joint then looks at all its corners again and decides whether the filler is visible, so it
 * keeps no count of its own that could go stale. Initialize fixes the neighbours and the sprite
 * from the anchor and direction.
 */
#include "screen/CornerConnector.h"

#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "screen/BoardSettings.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"
#include "utilities/IndexExtensions.h"

#include <algorithm>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Dir = Utilities::Direction;
    namespace DirectionExtensions = Utilities::DirectionExtensions;

    void CornerConnector::Initialize()
    {
        const Dir corner = DirectionExtensions::Reverse(Direction(), true);
        // The neighbours follow from the anchor and direction alone, so they are worked out once
        // here and GetAffectedCells just returns them.
        _neighbor1 =
            Utilities::IndexExtensions::GetNeighbor(Anchor(), DirectionExtensions::NextDirection(corner, true));
        _neighbor2 =
            Utilities::IndexExtensions::GetNeighbor(Anchor(), DirectionExtensions::PrevDirection(corner, true));
        std::shared_ptr<Platform::Sprite> sprite;
        switch (Direction())
        {
        case Dir::TopLeft:
            sprite = _sprites.TopLeft;
            break;
        case Dir::TopRight:
            sprite = _sprites.TopRight;
            break;
        case Dir::BottomLeft:
            sprite = _sprites.BotLeft;
            break;
        case Dir::BottomRight:
            sprite = _sprites.BotRight;
            break;
        default:
            // A direction that is not one of the four corners throws, even when no renderer is
            // set.
            throw Utilities::ArgumentException("Unexpected Direction: " +
                                               Utilities::EnumExtensions::ToString(Direction()));
        }
        if (_renderer != nullptr)
        {
            _renderer->SetSprite(std::move(sprite));
        }
    }

    std::vector<Utilities::Coordinate> CornerConnector::GetAffectedCells() const
    {
        return {Anchor(), _neighbor1, _neighbor2};
    }

    Platform::Vector3 CornerConnector::GetInitialPosition(const BoardSettings& settings,
                                                          const Puzzles::Numbers::NumbersState&) const
    {
        return settings.GetCellPosition(Anchor());
    }

    void CornerConnector::ShowFrom(Platform::Vector3 position, float t)
    {
        const float s = std::clamp(t, 0.0f, 1.0f);
        _transform->SetLocalScale({s, s, s});
        // Position runs over the second half of the path only: at t = 0 the piece has size 0
        // midway between the start point and its own place, at t = 0.5 it has half size three
        // quarters of the way along, and at t = 1 it is full size in place.
        _transform->SetLocalPosition(position + (Position() - position) * std::clamp(0.5f + 0.5f * t, 0.0f, 1.0f));
        OnVisibilityChanged();
    }

    void CornerConnector::HideTo(Platform::Vector3 position, float t)
    {
        const float s = 1 - std::clamp(t, 0.0f, 1.0f);
        _transform->SetLocalScale({s, s, s});
        // The mirror of ShowFrom: full size in place at t = 0, and size 0 halfway to the point at
        // t = 1. With the same point, hiding retraces the path of showing.
        _transform->SetLocalPosition(Position() + (position - Position()) * std::clamp(0.5f * t, 0.0f, 1.0f));
        OnVisibilityChanged();
    }

    bool CornerConnector::FullyShown() const
    {
        // The scale in ShowFrom is clamped, so it reaches 1 only when t does; a piece at 0.99
        // still counts as growing.
        return Enabled() && _transform != nullptr && _transform->LocalScale().x >= 1;
    }

    void CornerConnector::OnVisibilityChanged()
    {
        if (_joint != nullptr)
        {
            _joint->Update();
        }
    }

    bool CornerJoint::FillerShown() const
    {
        return _filler != nullptr && _filler->Object().ActiveSelf();
    }

    void CornerJoint::Update()
    {
        if (_filler == nullptr)
        {
            return;
        }
        // The size test must come first: all_of is true for an empty list, and front() below needs
        // an element.
        const bool closed =
            _corners.size() == 4 &&
            std::all_of(_corners.begin(), _corners.end(), [](const CornerConnector* c) { return c->FullyShown(); });
        if (closed)
        {
            // The colour is copied on each update while closed, not just when the filler appears,
            // so a recoloured group is followed.
            _filler->SetColor(_corners.front()->Renderer()->color());
        }
        if (closed != _filler->Object().ActiveSelf())
        {
            _filler->Object().SetActive(closed);
        }
    }
}
