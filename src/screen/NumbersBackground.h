#pragma once

#include "platform/scene/Component.h"

namespace Platform
{
    class SpriteRenderer;
}

namespace Korvane::Puzzles::Numbers
{
    class INumbersConfig;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The plate under the board: a sliced sprite as large as the board plus a frame.
    class NumbersBackground : public Platform::Component
    {
    public:
        struct Parts
        {
            Platform::SpriteRenderer* Renderer = nullptr;
            // Board units added to the board's size.
            float Frame = 0.2f;
        };

        void SetParts(Parts parts) { _parts = parts; }
        void Construct(Puzzles::Numbers::INumbersConfig& config);

    private:
        Parts _parts;
        Puzzles::Numbers::INumbersConfig* _config = nullptr;
    };
}
