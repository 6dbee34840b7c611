/*
 * Passes the board's sound, haptic and analytics calls on to the app's services without changing
 * them. BindBoardServices creates an adapter for each service it can resolve and binds it under
 * the board's interface. The adapters keep plain references, so the services must outlive them.
 */
#include "screen/BoardServiceAdapters.h"

#include "platform/di/DiContainer.h"
#include "services/AnalyticsService.h"
#include "services/AudioManager.h"
#include "services/VibrationService.h"

#include <memory>

namespace Korvane::Orlath::Modules::Puzzle
{
    void BoardAudio::Play(Audio::SoundType type, bool backward)
    {
        _audio.Play(type, backward);
    }

    void BoardHaptics::PerformHaptic(HapticTypes type)
    {
        _vibration.PerformHaptic(type);
    }

    void BoardAnalytics::LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event)
    {
        _analytics.LogEvent(event);
    }

    void BindBoardServices(Platform::DiContainer& container)
    {
        // The three lookups are independent: when one service is absent its interface stays
        // unbound, and the other two are bound all the same.
        if (auto* audio = container.TryResolve<Audio::AudioManager>())
            container.Bind<BoardAudio, IBoardAudio>(std::make_shared<BoardAudio>(*audio));
        if (auto* vibration = container.TryResolve<VibrationService>())
            container.Bind<BoardHaptics, IBoardHaptics>(std::make_shared<BoardHaptics>(*vibration));
        if (auto* analytics = container.TryResolve<AnalyticsService>())
            container.Bind<BoardAnalytics, IBoardAnalytics>(std::make_shared<BoardAnalytics>(*analytics));
    }
}
