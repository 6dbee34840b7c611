/*
 * Reports a lost game to analytics: the highest cell value, the score, the level and the player's
 * choice. The constructor copies the arguments into typed fields and adds each as text. The choice
 * is an enum, and the table at the end of the header supplies its names.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // No move was left, and what the player chose then.
    class GameLostEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Game_Lost";
        static constexpr const char* MaxTileParam = "Max_Tile";
        static constexpr const char* ScoreParam = "Score";
        static constexpr const char* ResultParam = "Action";
        static constexpr const char* LevelParam = "Level";

        // A new member also needs a row in the EnumTraits table below, which does not follow the
        // enum by itself.
        enum class ResultAction : std::int32_t
        {
            Revive = 0,
            Restart = 1,
            Home = 2,
        };

        GameLostEvent(std::int32_t maxCellValue, std::uint64_t score, ResultAction result, std::int32_t currentLevel);

        std::int32_t MaxCellValue() const { return _maxCellValue; }
        std::uint64_t Score() const { return _score; }
        ResultAction Result() const { return _result; }
        std::int32_t CurrentLevel() const { return _currentLevel; }

    private:
        std::int32_t _maxCellValue;
        std::uint64_t _score;
        ResultAction _result;
        std::int32_t _currentLevel;
    };
}

// Stands outside the event's namespace because a specialization must be declared in a namespace
// enclosing its template, and before anything instantiates it for this enum.
template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Analytics::Events::GameLostEvent::ResultAction>
{
    using E = Korvane::Orlath::Analytics::Events::GameLostEvent::ResultAction;
    static constexpr EnumMember<E> Members[] = {
        {E::Revive, "Revive"},
        {E::Restart, "Restart"},
        {E::Home, "Home"},
    };
};
