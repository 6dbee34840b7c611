/*
 * Sizes and places the link between an anchor cell and its neighbour in one direction. Initialize
 * sets the resting size, GetInitialPosition picks the cell the link belongs to, and ShowFrom and
 * HideTo move and stretch it for a progress t. Those two mirror each other: one ends stretched,
 * the other ends at unit size.
 */
#include "screen/SideConnector.h"

#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "rules/NumbersState.h"
#include "screen/BoardSettings.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"
#include "utilities/IndexExtensions.h"

#include <algorithm>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Dir = Utilities::Direction;
    namespace DirectionExtensions = Utilities::DirectionExtensions;

    namespace
    {
        // The unit vector from a to b; none when they nearly coincide.
        Platform::Vector3 UnitTowards(Platform::Vector3 a, Platform::Vector3 b)
        {
            const Platform::Vector3 d = b - a;
            const float length = d.Magnitude();
            // The length test avoids dividing by almost zero; a zero vector then means no shift at
            // all.
            return length <= 0.00001f ? Platform::Vector3() : d / length;
        }
    }

    void SideConnector::Initialize()
    {
        // The long side lies along the link's direction: 2 by 1 for left and right, 1 by 2 for top
        // and bottom. Other directions are refused with an exception.
        if (Direction() == Dir::Left || Direction() == Dir::Right)
        {
            if (_mainSprite != nullptr)
            {
                _mainSprite->SetSize({2, 1});
            }
        }
        else if (Direction() == Dir::Top || Direction() == Dir::Bottom)
        {
            if (_mainSprite != nullptr)
            {
                _mainSprite->SetSize({1, 2});
            }
        }
        else
        {
            throw Utilities::ArgumentException("Unexpected Direction: " +
                                               Utilities::EnumExtensions::ToString(Direction()));
        }
    }

    std::vector<Utilities::Coordinate> SideConnector::GetAffectedCells() const
    {
        // The anchor comes first, and GetInitialPosition relies on that order.
        return {Anchor(), Utilities::IndexExtensions::GetNeighbor(Anchor(), Direction())};
    }

    Platform::Vector3 SideConnector::GetInitialPosition(const BoardSettings& settings,
                                                        const Puzzles::Numbers::NumbersState& state) const
    {
        for (const Utilities::Coordinate cell : GetAffectedCells())
        {
            // The first cell in a group wins, so the anchor is preferred when both are; with
            // neither in a group the anchor's position is used.
            if (state[cell].InGroup())
            {
                return settings.GetCellPosition(cell);
            }
        }
        return settings.GetCellPosition(Anchor());
    }

    void SideConnector::SetStretch(float t)
    {
        if (_mainSprite == nullptr)
        {
            return;
        }
        // Only the side along the direction grows. With _expandSize 1, t = 0.5 gives 1.5, and t
        // beyond 0 to 1 is held at the nearer end.
        const float stretched = 1 + _expandSize * std::clamp(t, 0.0f, 1.0f);
        _mainSprite->SetSize({DirectionExtensions::IsHorizontal(Direction()) ? stretched : 1.0f,
                              DirectionExtensions::IsVertical(Direction()) ? stretched : 1.0f});
    }

    void SideConnector::ShowFrom(Platform::Vector3 position, float t)
    {
        SetStretch(t);
        // Starts at the given position and moves up to half a unit towards the link's own. From x
        // = 0 to a link at x = 1, t = 1 gives x = 0.5. The shift itself is not clamped, so t
        // should stay within 0 to 1.
        _transform->SetLocalPosition(position - UnitTowards(Position(), position) * (0.5f * t));
    }

    void SideConnector::HideTo(Platform::Vector3 position, float t)
    {
        SetStretch(1 - t);
        // Starts at the link's own position, fully stretched, and moves up to half a unit towards
        // the given one while shrinking. From a link at x = 1 to x = 0, t = 1 gives x = 0.5.
        _transform->SetLocalPosition(Position() - UnitTowards(position, Position()) * (0.5f * t));
    }
}
