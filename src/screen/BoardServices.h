#pragma once

#include "services/AnalyticsEvent.h"
#include "services/HapticTypes.h"
#include "services/SoundType.h"

#include <memory>

namespace Korvane::Orlath::Modules::Puzzle
{
    // What the board and the controller ask of the app's sound, haptics and analytics. The
    // scene binds implementations over the services; a missing one does nothing.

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
}
