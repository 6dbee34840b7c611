/*
 * Turns the four constructor arguments into text parameters, so a built event needs no further
 * call to be complete.
 */
#include "services/GameLostEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    GameLostEvent::GameLostEvent(std::int32_t maxCellValue, std::uint64_t score, ResultAction result,
                                 std::int32_t currentLevel)
        : _maxCellValue(maxCellValue), _score(score), _result(result), _currentLevel(currentLevel)
    {
        NameAs<GameLostEvent>();
        AddParam(MaxTileParam, std::to_string(_maxCellValue));
        AddParam(ScoreParam, std::to_string(_score));
        // Sends the member's name rather than its number: Restart goes out as "Restart", not "1".
        AddParam(ResultParam, Korvane::Utilities::EnumExtensions::ToString(_result));
        AddParam(LevelParam, std::to_string(_currentLevel));
    }
}
