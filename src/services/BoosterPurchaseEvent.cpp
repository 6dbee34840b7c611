/*
 * Names the event and turns its five values into text parameters.
 */
#include "services/BoosterPurchaseEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    BoosterPurchaseEvent::BoosterPurchaseEvent(Korvane::Orlath::Profile::BoosterType booster, std::int32_t count,
                                               Type from, std::int32_t currentLevel, std::int32_t maxTile)
        : _booster(booster), _count(count), _from(from), _currentLevel(currentLevel), _maxTile(maxTile)
    {
        NameAs<BoosterPurchaseEvent>();
        // The parameters are built from the members, which the initialiser list has already set.
        // The enumerations go out by member name and the numbers in decimal, so a count of 3 is
        // sent as "3".
        AddParam(BoosterParam, Korvane::Utilities::EnumExtensions::ToString(_booster));
        AddParam(CountParam, std::to_string(_count));
        AddParam(TypeParam, Korvane::Utilities::EnumExtensions::ToString(_from));
        AddParam(LevelParam, std::to_string(_currentLevel));
        AddParam(MaxTileParam, std::to_string(_maxTile));
    }
}
