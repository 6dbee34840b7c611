#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A new puzzle started.
    class GameStartedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Game_Started";
        static constexpr const char* LevelParam = "Level";

        explicit GameStartedEvent(std::int32_t currentLevel);

        std::int32_t CurrentLevel() const { return _currentLevel; }

    private:
        std::int32_t _currentLevel;
    };
}
