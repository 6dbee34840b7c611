#pragma once

#include "screen/CellConnector.h"

#include <memory>

namespace Platform
{
    class Sprite;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class CornerConnector;

    // The point where four cells meet. Each corner piece leaves a rounded notch toward its
    // diagonal cell; when all four pieces around the point are fully shown, the four cells are
    // of one group and the filler closes the notches in the middle.
    class CornerJoint
    {
    public:
        explicit CornerJoint(Platform::SpriteRenderer* filler) : _filler(filler) {}

        void Add(CornerConnector* corner) { _corners.push_back(corner); }
        const std::vector<CornerConnector*>& Corners() const { return _corners; }
        bool FillerShown() const;
        void Update();

    private:
        Platform::SpriteRenderer* _filler;
        std::vector<CornerConnector*> _corners;
    };

    // Fills the inner corner where a cell and its two side neighbours toward one corner are of
    // one group; the diagonal cell plays no part. It grows out of the anchor toward the corner.
    class CornerConnector : public CellConnector
    {
    public:
        using CellConnector::Initialize;

        struct Sprites
        {
            std::shared_ptr<Platform::Sprite> TopLeft;
            std::shared_ptr<Platform::Sprite> TopRight;
            std::shared_ptr<Platform::Sprite> BotLeft;
            std::shared_ptr<Platform::Sprite> BotRight;
        };

        // Editor-set.
        void SetRenderer(Platform::SpriteRenderer* renderer) { _renderer = renderer; }
        void SetSprites(Sprites sprites) { _sprites = std::move(sprites); }
        Platform::SpriteRenderer* Renderer() const { return _renderer; }
        void SetJoint(CornerJoint* joint) { _joint = joint; }
        // Shown at full size.
        bool FullyShown() const;

        Platform::Vector3 GetInitialPosition(const BoardSettings& settings,
                                             const Puzzles::Numbers::NumbersState& state) const override;
        std::vector<Utilities::Coordinate> GetAffectedCells() const override;
        void HideTo(Platform::Vector3 position, float t) override;
        void ShowFrom(Platform::Vector3 position, float t) override;

    protected:
        void Initialize() override;
        void OnVisibilityChanged() override;

    private:
        Platform::SpriteRenderer* _renderer = nullptr;
        CornerJoint* _joint = nullptr;
        Sprites _sprites;
        Utilities::Coordinate _neighbor1;
        Utilities::Coordinate _neighbor2;
    };
}
