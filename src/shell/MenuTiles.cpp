#include "shell/MenuTiles.h"

#include "platform/ui/Graphic.h"
#include "services/CellPalette.h"

namespace Korvane::Orlath::Modules::Menu
{
    void MenuTiles::Construct(Configs::GameConfig& config)
    {
        const std::int16_t potInitial = config.Levels().empty() ? 1 : config.Levels().front()->PotInitial();
        for (std::size_t i = 0; i < _tiles.size(); ++i)
        {
            if (_tiles[i] != nullptr)
            {
                // Tile i shows 2 to the power i + 1, the number of that level on the board.
                const auto level = static_cast<std::int16_t>(i + 1);
                _tiles[i]->SetColor(Configs::CellPalette::LevelColor(config.Puzzle(), potInitial, level));
            }
        }
    }
}
