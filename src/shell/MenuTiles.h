#pragma once

#include "platform/scene/Component.h"
#include "services/GameConfig.h"

#include <vector>

namespace Platform
{
    class Image;
}

namespace Korvane::Orlath::Modules::Menu
{
    // The row of numbered tiles on the menu, coloured as the board colours the same numbers.
    class MenuTiles : public Platform::Component
    {
    public:
        // Set by the scene builder: the tiles of the numbers 2, 4, 8, ... in turn.
        void SetTiles(std::vector<Platform::Image*> tiles) { _tiles = std::move(tiles); }

        void Construct(Configs::GameConfig& config);

    private:
        std::vector<Platform::Image*> _tiles;
    };
}
