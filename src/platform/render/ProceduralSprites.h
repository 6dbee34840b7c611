#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    // The game's pictures, painted by code at the resolution they are shown at. Every sprite is
    // white or neutral where a view tints it (cells, connectors, panels, buttons, icons) and in
    // its own colours where it is a picture (booster icons, magnet, packs, logo).
    //
    // World sprites (board pieces, particles) measure one board unit per cell pitch: "Cell" is
    // 0.88 units wide in a 1x1 unit sprite, so neighbours keep a 0.12 gap that the connectors
    // bridge. UI sprites measure in design units (pixels per unit 1).
    class ProceduralSprites
    {
    public:
        // The sprite of that name, made on first use and shared afterwards. An unknown name
        // throws KeyNotFoundException.
        static std::shared_ptr<Sprite> Get(std::string_view name);
        static bool Has(std::string_view name);
        // Every name, in catalogue order.
        static const std::vector<std::string>& Names();

        // Ice frames run from light frost ("IceFrame0") to solid ice ("IceFrame9").
        static constexpr int IceFrameCount = 10;
        static std::string IceFrameName(int index);

        // Board geometry shared by the cell and connector pictures, in board units.
        static constexpr float CellSize = 0.88f;
        static constexpr float CellRadius = 0.2f;
        // Texture units per board unit of the world sprites.
        static constexpr float WorldPixelsPerUnit = 256;
    };
}
