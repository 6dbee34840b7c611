/*
 * Names the event, then adds the ad's source, level and highest tile as parameters, with both
 * numbers written as decimal text.
 */
#include "services/RewardedAdEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    RewardedAdEvent::RewardedAdEvent(const std::string& source, std::int32_t currentLevel, std::int32_t maxTile)
        : _source(source), _currentLevel(currentLevel), _maxTile(maxTile)
    {
        NameAs<RewardedAdEvent>();
        AddParam(SourceParam, _source);
        AddParam(LevelParam, std::to_string(_currentLevel));
        AddParam(MaxTileParam, std::to_string(_maxTile));
    }
}
