/*
 * Carries an ad request's source, level and highest tile twice: as typed fields read through the
 * getters, and as named text parameters that the constructor adds.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A rewarded ad was asked to show.
    class RewardedAdEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Rewarded_Video";
        static constexpr const char* SourceParam = "Source";
        static constexpr const char* LevelParam = "Level";
        static constexpr const char* MaxTileParam = "Max_Tile";

        RewardedAdEvent(const std::string& source, std::int32_t currentLevel, std::int32_t maxTile);

        const std::string& Source() const { return _source; }
        std::int32_t CurrentLevel() const { return _currentLevel; }
        std::int32_t MaxTile() const { return _maxTile; }

    private:
        // A copy, so the event does not need the caller's string to stay alive.
        std::string _source;
        std::int32_t _currentLevel;
        std::int32_t _maxTile;
    };
}
