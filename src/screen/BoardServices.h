#pragma once

#include "platform/reactive/Event.h"
#include "rules/NumbersGame.h"
#include "rules/NumbersState.h"
#include "services/AnalyticsEvent.h"
#include "services/HapticTypes.h"
#include "services/SoundType.h"

#include <cstdint>
#include <list>
#include <memory>

namespace Korvane::Orlath::Modules::Puzzle
{
    // What the board asks of the app's services: sounds, haptics, analytics and the saved
    // game. The scene binds implementations over the services; a missing one does nothing.

    class IBoardAudio
    {
    public:
        virtual ~IBoardAudio() = default;
        virtual void Play(Audio::SoundType type, bool backward) = 0;
    };

    class IBoardHaptics
    {
    public:
        virtual ~IBoardHaptics() = default;
        virtual void PerformHaptic(HapticTypes type) = 0;
    };

    class IBoardAnalytics
    {
    public:
        virtual ~IBoardAnalytics() = default;
        virtual void LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event) = 0;
    };

    // The puzzle part of the player's profile.
    class IPuzzleProfile
    {
    public:
        virtual ~IPuzzleProfile() = default;
        virtual std::shared_ptr<const Puzzles::Numbers::NumbersState> PuzzleState() const = 0;
        virtual void UpdatePuzzleSate(std::shared_ptr<const Puzzles::Numbers::NumbersState> state,
                                      const std::list<Puzzles::Numbers::NumbersGame::Record>* history) = 0;
        virtual void UpdateLastMaxTile(std::int32_t maxTile) = 0;
        virtual bool NoAds() const = 0;
        // Raised after every change of the profile.
        virtual Platform::Event<>& OnProfileChanged() = 0;
    };
}
