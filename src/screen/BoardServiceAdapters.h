#pragma once

#include "platform/reactive/Event.h"
#include "platform/reactive/Subscription.h"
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
namespace Korvane::Orlath::Profile
{
    class UserProfile;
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

    class BoardProfile final : public IPuzzleProfile
    {
    public:
        explicit BoardProfile(Profile::UserProfile& profile);

        std::shared_ptr<const Puzzles::Numbers::NumbersState> PuzzleState() const override;
        void UpdatePuzzleSate(std::shared_ptr<const Puzzles::Numbers::NumbersState> state,
                              const std::list<Puzzles::Numbers::NumbersGame::Record>* history) override;
        void UpdateLastMaxTile(std::int32_t maxTile) override;
        bool NoAds() const override;
        Platform::Event<>& OnProfileChanged() override { return _changed; }

    private:
        Profile::UserProfile& _profile;
        Platform::Event<> _changed;
        Platform::Subscription _subscription;
    };

    // Binds the board's view of each service the root container holds.
    void BindBoardServices(Platform::DiContainer& container);
}
