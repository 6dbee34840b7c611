#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // The puzzle was restarted from the result or the pause screen.
    class GameRestartEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Restart";
        static constexpr const char* SourceParam = "Source";
        static constexpr const char* LevelParam = "Level";
        static constexpr const char* MaxTileParam = "Max_Tile";

        enum class Source : std::int32_t
        {
            ResultScreen = 0,
            PauseScreen = 1,
        };

        GameRestartEvent(Source from, std::int32_t currentLevel, std::int32_t maxTile);

        Source From() const { return _from; }
        std::int32_t CurrentLevel() const { return _currentLevel; }
        std::int32_t MaxTile() const { return _maxTile; }

    private:
        Source _from;
        std::int32_t _currentLevel;
        std::int32_t _maxTile;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Analytics::Events::GameRestartEvent::Source>
{
    using E = Korvane::Orlath::Analytics::Events::GameRestartEvent::Source;
    static constexpr EnumMember<E> Members[] = {
        {E::ResultScreen, "ResultScreen", std::nullopt, "Result Screen"},
        {E::PauseScreen, "PauseScreen", std::nullopt, "Pause Screen"},
    };
};
