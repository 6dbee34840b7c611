/*
 * Lets the board play sounds, trigger haptics and log events through its own narrow interfaces,
 * with thin adapters that forward each call unchanged to an app service. The adapters hold plain
 * references, so the services must outlive them.
 */
#include "screen/PuzzleServices.h"

#include "platform/di/DiContainer.h"
#include "services/AnalyticsService.h"
#include "services/AudioManager.h"
#include "services/VibrationService.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void AudioManagerSounds::Play(Audio::SoundType type, bool backward)
    {
        _audio.Play(type, backward);
    }

    void VibrationHaptics::PerformHaptic(HapticTypes type)
    {
        _vibration.PerformHaptic(type);
    }

    void AnalyticsServiceEvents::LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event)
    {
        _analytics.LogEvent(event);
    }

    namespace
    {
        template <class Interface, class Adapter, class Service>
        void BindOver(Platform::DiContainer& container)
        {
            // An existing binding wins, so a scene can bind its own IBoardAudio first and keep it.
            if (container.TryResolve<Interface>() != nullptr)
            {
                return;
            }
            // Without the service the interface stays unbound, so users of it must cope with its
            // absence.
            if (Service* service = container.TryResolve<Service>())
            {
                container.Bind<Adapter, Interface>(std::make_shared<Adapter>(*service));
            }
        }
    }

    void BindPuzzleServices(Platform::DiContainer& container)
    {
        BindOver<IBoardAudio, AudioManagerSounds, Audio::AudioManager>(container);
        BindOver<IBoardHaptics, VibrationHaptics, VibrationService>(container);
        BindOver<IBoardAnalytics, AnalyticsServiceEvents, AnalyticsService>(container);
    }
}
