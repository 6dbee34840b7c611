#include "services/GameRestartEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    GameRestartEvent::GameRestartEvent(Source from, std::int32_t currentLevel, std::int32_t maxTile)
        : _from(from), _currentLevel(currentLevel), _maxTile(maxTile)
    {
        NameAs<GameRestartEvent>();
        AddParam(SourceParam, Korvane::Utilities::EnumExtensions::ToDescription(_from));
        AddParam(LevelParam, std::to_string(_currentLevel));
        AddParam(MaxTileParam, std::to_string(_maxTile));
    }
}
