/*
 * Names the event and turns the booster, the level and the highest tile into text parameters.
 */
#include "services/BoosterUsedEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    BoosterUsedEvent::BoosterUsedEvent(Korvane::Orlath::Profile::BoosterType booster, std::int32_t currentLevel,
                                       std::int32_t maxTile)
        : _booster(booster), _currentLevel(currentLevel), _maxTile(maxTile)
    {
        NameAs<BoosterUsedEvent>();
        // The booster goes out by member name, so Undo is sent as "Undo" and not as 3.
        AddParam(BoosterParam, Korvane::Utilities::EnumExtensions::ToString(_booster));
        AddParam(LevelParam, std::to_string(_currentLevel));
        AddParam(MaxTileParam, std::to_string(_maxTile));
    }
}
