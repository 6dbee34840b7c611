#pragma once

#include "screen/BoardServices.h"

namespace Platform
{
    class DiContainer;
}

namespace Korvane::Orlath
{
    class AnalyticsService;
    class VibrationService;
}

namespace Korvane::Orlath::Audio
{
    class AudioManager;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The board's sounds, haptics and analytics over the app's services.
    class AudioManagerSounds final : public IBoardAudio
    {
    public:
        explicit AudioManagerSounds(Audio::AudioManager& audio) : _audio(audio) {}
        void Play(Audio::SoundType type, bool backward) override;

    private:
        Audio::AudioManager& _audio;
    };

    class VibrationHaptics final : public IBoardHaptics
    {
    public:
        explicit VibrationHaptics(VibrationService& vibration) : _vibration(vibration) {}
        void PerformHaptic(HapticTypes type) override;

    private:
        VibrationService& _vibration;
    };

    class AnalyticsServiceEvents final : public IBoardAnalytics
    {
    public:
        explicit AnalyticsServiceEvents(AnalyticsService& analytics) : _analytics(analytics) {}
        void LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event) override;

    private:
        AnalyticsService& _analytics;
    };

    // Binds each of the three over its service when the container (or a parent) holds the
    // service and nothing is bound for it yet.
    void BindPuzzleServices(Platform::DiContainer& container);
}
