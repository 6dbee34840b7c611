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
    // The board's view of the app's services, each over the service of the root container.

    class BoardAudio final : public IBoardAudio
    {
    public:
        explicit BoardAudio(Audio::AudioManager& audio) : _audio(audio) {}
        void Play(Audio::SoundType type, bool backward) override;

    private:
        Audio::AudioManager& _audio;
    };

    class BoardHaptics final : public IBoardHaptics
    {
    public:
        explicit BoardHaptics(VibrationService& vibration) : _vibration(vibration) {}
        void PerformHaptic(HapticTypes type) override;

    private:
        VibrationService& _vibration;
    };

    class BoardAnalytics final : public IBoardAnalytics
    {
    public:
        explicit BoardAnalytics(AnalyticsService& analytics) : _analytics(analytics) {}
        void LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event) override;

    private:
        AnalyticsService& _analytics;
    };

    // Binds the board's view of each service the root container holds.
    void BindBoardServices(Platform::DiContainer& container);
}
