/*
 * Describes a resumed puzzle to analytics by its level and highest tile. Each number is held
 * twice, as a typed field behind a getter and as a text parameter added on construction.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A saved puzzle was continued.
    class GameContinuedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Game_Continue";
        static constexpr const char* LevelParam = "Level";
        static constexpr const char* MaxTileParam = "Max_Tile";

        GameContinuedEvent(std::int32_t currentLevel, std::int32_t maxTile);

        std::int32_t CurrentLevel() const { return _currentLevel; }
        std::int32_t MaxTile() const { return _maxTile; }

    private:
        // No setter exists, since a later change would not reach the parameter text.
        std::int32_t _currentLevel;
        std::int32_t _maxTile;
    };
}
