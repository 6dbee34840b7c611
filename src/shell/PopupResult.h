#pragma once

#include "platform/async/CancellationToken.h"
#include "services/GameLostEvent.h"
#include "shell/PopupBaseGeneric.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform
{
    class DiContainer;
    class Image;
    class Text;
}

namespace Korvane::Puzzles::Numbers
{
    class NumbersGame;
}

namespace Korvane::Orlath
{
    class AnalyticsService;
    class QuorvexService;
}

namespace Korvane::Orlath::Ad
{
    class AdService;
}

namespace Korvane::Orlath::Configs
{
    class GameConfig;
}

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::UI
{
    class CommonLoader;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class INumbersController;
    class PuzzleToken;

    // Game over: the score, a revive by rewarded ad while its countdown runs, restart, and
    // home by the back key.
    class PopupResult : public PopupBaseGeneric<NoAnswer>
    {
    public:
        static constexpr const char* DefaultBtnReviveHiddenStateName = "Button_Revive_Hidden";

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(Korvane::Puzzles::Numbers::NumbersGame& game, INumbersController& controller,
                       Profile::UserProfile& user, PuzzleToken& token, Ad::AdService& adService,
                       QuorvexService& quorvex, Configs::GameConfig& config, Audio::AudioManager& audioManager,
                       AnalyticsService& analytics);

        struct View
        {
            Platform::Text* ResultLabel = nullptr;
            Platform::SceneObject* ResultObject = nullptr;
            Platform::SceneObject* RecordObject = nullptr;
            Platform::SceneObject* ReviveButton = nullptr;
            Platform::Button* RestartButton = nullptr;
            Platform::Image* ReviveFilledImage = nullptr;
            UI::CommonLoader* Loader = nullptr;
            int BtnReviveDisappearsTrigger = 0;
            std::string BtnReviveHiddenStateName = DefaultBtnReviveHiddenStateName;
            Platform::SceneObject* NormalState = nullptr;
            Platform::SceneObject* RetryState = nullptr;
            Platform::Button* RetryButton = nullptr;
        };
        // Scene-set values.
        void SetView(View view) { _view = std::move(view); }

        // Starts the result sequence and returns at once.
        void Show() override;
        void ReviveButtonClickHandler();
        // The restart button: ends the puzzle with Lose after the close.
        void Exit();
        // Fills the revive countdown over the fade time; true when it ran out, false when ct
        // stopped it first.
        Platform::Task<bool> FadeReviveButton(Platform::CancellationToken ct);

        // The best score a new record is measured against: the stored best as it was when the
        // puzzle began, before this game raised it.
        std::uint64_t RecordToBeat() const { return _recordToBeat; }

    protected:
        void Awake() override;
        void OnDestroy() override;
        // The back key goes home, with the game-lost event.
        void Update() override;
        Platform::Task<> Hide(Platform::CancellationToken ct) override;

    private:
        using ResultAction = Analytics::Events::GameLostEvent::ResultAction;

        Platform::Task<> ShowSequence();
        Platform::Task<> RunRevive();
        Platform::Task<> Revive(Platform::CancellationToken ct);
        Platform::Task<> ExitAsync();
        void LogGameLost(ResultAction action);
        std::uint64_t Score() const;
        void SetRestartShown(bool shown);
        void SetReviveShown(bool shown);

        Korvane::Puzzles::Numbers::NumbersGame* _game = nullptr;
        INumbersController* _controller = nullptr;
        Profile::UserProfile* _user = nullptr;
        PuzzleToken* _token = nullptr;
        Ad::AdService* _adService = nullptr;
        QuorvexService* _quorvex = nullptr;
        Configs::GameConfig* _config = nullptr;
        Audio::AudioManager* _audioManager = nullptr;
        AnalyticsService* _analytics = nullptr;

        View _view;
        Platform::Animator* _reviveBtnAnimator = nullptr;
        float _reviveFadeDuration = 7.0f;
        std::unique_ptr<Platform::CancellationTokenSource> _ctsReviveAd;
        std::unique_ptr<Platform::CancellationTokenSource> _ctsReviveBtnFading;
        std::uint64_t _recordToBeat = 0;
        int _listeners[2] = {};
    };
}
