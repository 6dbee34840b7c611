#include "services/GameStartedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    GameStartedEvent::GameStartedEvent(std::int32_t currentLevel) : _currentLevel(currentLevel)
    {
        NameAs<GameStartedEvent>();
        AddParam(LevelParam, std::to_string(_currentLevel));
    }
}
