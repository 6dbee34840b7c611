#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/math/Vector3.h"
#include "utilities/Coordinate.h"
#include "utilities/Direction.h"

#include <cstdint>
#include <vector>

namespace Platform
{
    class SpriteRenderer;
    class Transform;
}

namespace Korvane::Puzzles::Numbers
{
    class NumbersState;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class BoardSettings;
    class CellsContainer;

    // A piece that joins the cells of one group into one shape: a side bridges two neighbours,
    // a corner fills the inner corner of three. It belongs to its anchor cell and depends on
    // the cells GetAffectedCells names.
    class CellConnector : public Platform::Component
    {
    public:
        // Editor-set: the sprites that take the group colour.
        void SetGroupColors(std::vector<Platform::SpriteRenderer*> sprites) { _groupColors = std::move(sprites); }
        void SetDefaultColor(Platform::Color color) { _defaultColor = color; }

        Platform::Color DefaultColor() const { return _defaultColor; }
        Utilities::Coordinate Anchor() const { return _anchor; }
        Platform::Vector3 Position() const { return _position; }
        Utilities::Direction Direction() const { return _direction; }
        Platform::Transform& Transform() const { return *_transform; }
        // Whether its object is active, i.e. it is drawn.
        bool Enabled() const;

        virtual Platform::Vector3 GetInitialPosition(const BoardSettings& settings,
                                                     const Puzzles::Numbers::NumbersState& state) const = 0;
        virtual std::vector<Utilities::Coordinate> GetAffectedCells() const = 0;
        virtual void HideTo(Platform::Vector3 position, float t) = 0;
        virtual void ShowFrom(Platform::Vector3 position, float t) = 0;

        void Initialize(Utilities::Coordinate anchor, Platform::Vector3 position, Utilities::Direction direction);
        void Enable(Platform::Color color);
        void Disable();
        void SetColor(Platform::Color color);

        // The pure rule: the anchor is grouped, and every cell the connector depends on has that
        // group and no selected view.
        bool ShouldBeShown(const CellsContainer& cells, const Puzzles::Numbers::NumbersState& state) const;
        // The connector is not (going to be) shown, its anchor is grouped, and every cell it
        // depends on has that group and no selected view.
        bool NeedShow(const CellsContainer& cells, const Puzzles::Numbers::NumbersState& state) const;
        // The connector is (going to be) shown, and some cell it depends on is not grouped, is
        // of another group, or has a selected view.
        bool NeedHide(const CellsContainer& cells, const Puzzles::Numbers::NumbersState& state) const;

        // The newest interpolator that took the connector drives it; an older one that still
        // runs leaves it alone, so overlapping requests end as the newest one asked.
        std::uint64_t Owner() const { return _owner; }
        bool ShownTarget() const { return _shownTarget; }
        void Claim(std::uint64_t owner, bool show)
        {
            _owner = owner;
            _shownTarget = show;
        }

    protected:
        // Runs at the end of every set-up.
        virtual void Initialize() {}
        // Runs when the connector is enabled or disabled.
        virtual void OnVisibilityChanged() {}

        Platform::Transform* _transform = nullptr;

    private:
        std::vector<Platform::SpriteRenderer*> _groupColors;
        Platform::Color _defaultColor = Platform::Color::Clear();
        Utilities::Coordinate _anchor;
        Platform::Vector3 _position;
        Utilities::Direction _direction = Utilities::Direction::None;
        std::uint64_t _owner = 0;
        bool _shownTarget = false;
    };
}
