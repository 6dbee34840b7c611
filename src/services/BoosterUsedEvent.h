/*
 * Declares the analytics event for a spent booster, with the level and the highest tile at that
 * moment; the constructor fills the parameters and the getters return the typed values.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "services/BoosterType.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A booster was spent.
    class BoosterUsedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Booster_Used";
        static constexpr const char* BoosterParam = "Booster";
        static constexpr const char* LevelParam = "Level";
        static constexpr const char* MaxTileParam = "Max_Tile";

        // The two numbers share a type, so a swapped pair still compiles.
        BoosterUsedEvent(Korvane::Orlath::Profile::BoosterType booster, std::int32_t currentLevel,
                         std::int32_t maxTile);

        Korvane::Orlath::Profile::BoosterType Booster() const { return _booster; }
        std::int32_t CurrentLevel() const { return _currentLevel; }
        std::int32_t MaxTile() const { return _maxTile; }

    private:
        // Not changed after construction, so the getters agree with the parameters.
        Korvane::Orlath::Profile::BoosterType _booster;
        std::int32_t _currentLevel;
        std::int32_t _maxTile;
    };
}
