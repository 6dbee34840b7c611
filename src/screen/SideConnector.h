#pragma once

#include "screen/CellConnector.h"

#include <memory>

namespace Platform
{
    class Sprite;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // Bridges the gap between a cell and its neighbour above (Top) or to the right (Right): a
    // sliced sprite that slides out of the first grouped cell and stretches over the gap.
    class SideConnector : public CellConnector
    {
    public:
        using CellConnector::Initialize;

        // Editor-set: the sprite drawn at a size of its own.
        void SetMainSprite(Platform::SpriteRenderer* sprite) { _mainSprite = sprite; }
        void SetExpandSize(float size) { _expandSize = size; }
        Platform::SpriteRenderer* MainSprite() const { return _mainSprite; }

        Platform::Vector3 GetInitialPosition(const BoardSettings& settings,
                                             const Puzzles::Numbers::NumbersState& state) const override;
        std::vector<Utilities::Coordinate> GetAffectedCells() const override;
        void HideTo(Platform::Vector3 position, float t) override;
        void ShowFrom(Platform::Vector3 position, float t) override;

    protected:
        void Initialize() override;

    private:
        void SetStretch(float t);

        Platform::SpriteRenderer* _mainSprite = nullptr;
        float _expandSize = 0.666667f;
    };
}
