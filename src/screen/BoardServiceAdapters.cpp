#include "screen/BoardServiceAdapters.h"

#include "platform/di/DiContainer.h"
#include "services/AnalyticsService.h"
#include "services/AudioManager.h"
#include "services/ProfileService.h"
#include "services/VibrationService.h"

#include <memory>

namespace Korvane::Orlath::Modules::Puzzle
{
    void BoardAudio::Play(Audio::SoundType type, bool backward) { _audio.Play(type, backward); }

    void BoardHaptics::PerformHaptic(HapticTypes type) { _vibration.PerformHaptic(type); }

    void BoardAnalytics::LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event)
    {
        _analytics.LogEvent(event);
    }

    BoardProfile::BoardProfile(Profile::UserProfile& profile)
        : _profile(profile), _subscription(profile.OnProfileChanged().Subscribe([this](auto&&...) { _changed.Raise(); }))
    {
    }

    std::shared_ptr<const Puzzles::Numbers::NumbersState> BoardProfile::PuzzleState() const
    {
        return _profile.PuzzleState();
    }

    void BoardProfile::UpdatePuzzleSate(std::shared_ptr<const Puzzles::Numbers::NumbersState> state,
                                        const std::list<Puzzles::Numbers::NumbersGame::Record>* history)
    {
        std::optional<Profile::UserProfile::History> records;
        if (history != nullptr)
            records.emplace(history->begin(), history->end());
        _profile.UpdatePuzzleSate(std::move(state), std::move(records));
    }

    void BoardProfile::UpdateLastMaxTile(std::int32_t maxTile) { _profile.UpdateLastMaxTile(maxTile); }

    bool BoardProfile::NoAds() const { return _profile.NoAds(); }

    void BindBoardServices(Platform::DiContainer& container)
    {
        if (auto* audio = container.TryResolve<Audio::AudioManager>())
            container.Bind<BoardAudio, IBoardAudio>(std::make_shared<BoardAudio>(*audio));
        if (auto* vibration = container.TryResolve<VibrationService>())
            container.Bind<BoardHaptics, IBoardHaptics>(std::make_shared<BoardHaptics>(*vibration));
        if (auto* analytics = container.TryResolve<AnalyticsService>())
            container.Bind<BoardAnalytics, IBoardAnalytics>(std::make_shared<BoardAnalytics>(*analytics));
        if (auto* profile = container.TryResolve<Profile::UserProfile>())
            container.Bind<BoardProfile, IPuzzleProfile>(std::make_shared<BoardProfile>(*profile));
    }
}
