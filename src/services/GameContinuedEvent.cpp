/*
 * Fills the event entirely in its constructor: the name is set, then both numbers are added as
 * decimal text.
 */
#include "services/GameContinuedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    GameContinuedEvent::GameContinuedEvent(std::int32_t currentLevel, std::int32_t maxTile)
        : _currentLevel(currentLevel), _maxTile(maxTile)
    {
        NameAs<GameContinuedEvent>();
        AddParam(LevelParam, std::to_string(_currentLevel));
        AddParam(MaxTileParam, std::to_string(_maxTile));
    }
}
