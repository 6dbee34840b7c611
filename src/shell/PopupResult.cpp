/*
 * Runs the game-over popup from the score display to a revive, a restart or the way home. Showing
 * it starts a sequence that fills a countdown and offers restart once that runs out; tapping
 * revive stops the countdown and requests a campaign instead. Two cancellation sources keep these
 * apart, one for the countdown and one for the revive, and hiding the popup cancels both. Home and
 * restart finish the puzzle token, while a successful revive leaves it pending and shuffles the
 * grid.
 */
#include "shell/PopupResult.h"

#include "monetisation/AdService.h"
#include "monetisation/QuorvexService.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/scene/Animator.h"
#include "platform/ui/Button.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/ui/Graphic.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "rules/NumbersGame.h"
#include "services/AnalyticsService.h"
#include "services/GameConfig.h"
#include "services/UserProfile.h"
#include "shell/CommonLoader.h"
#include "shell/INumbersController.h"
#include "shell/PuzzleToken.h"
#include "utilities/NumberExtensions.h"

#include <algorithm>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Analytics::Events::GameLostEvent;
    using Platform::CancellationToken;
    using Platform::CancellationTokenSource;
    using Platform::OperationCanceledException;
    using Quorvex::CampaignResult;

    void PopupResult::InjectDependencies(Platform::DiContainer& container)
    {
        // Construct does not forward to the base, so the base's dependencies need this call of
        // their own.
        container.Call(*this, &PopupBase::Construct);
        container.Call(*this, &PopupResult::Construct);
    }

    void PopupResult::Construct(Korvane::Puzzles::Numbers::NumbersGame& game, INumbersController& controller,
                                Profile::UserProfile& user, PuzzleToken& token, Ad::AdService& adService,
                                QuorvexService& quorvex, Configs::GameConfig& config, Audio::AudioManager& audioManager,
                                AnalyticsService& analytics)
    {
        _game = &game;
        _controller = &controller;
        _user = &user;
        _token = &token;
        _adService = &adService;
        _quorvex = &quorvex;
        _config = &config;
        _audioManager = &audioManager;
        _analytics = &analytics;
        // The scene is injected before its puzzle begins: this is the best before this game.
        _recordToBeat = user.BestScore();
    }

    void PopupResult::Awake()
    {
        PopupBaseGeneric::Awake();
        // Without a config the field's default of 7 seconds stays in force.
        if (_config != nullptr)
            _reviveFadeDuration = _config->Marketing().ReviveBtnFadeTime;
        if (_view.ReviveButton != nullptr)
            _reviveBtnAnimator = _view.ReviveButton->GetComponent<Platform::Animator>();
        // The revive tap arrives through RetryButton. ReviveButton is a scene object that is only
        // shown, hidden and animated here.
        if (_view.RetryButton != nullptr)
            _listeners[0] = _view.RetryButton->onClick().AddListener([this] { ReviveButtonClickHandler(); });
        if (_view.RestartButton != nullptr)
            _listeners[1] = _view.RestartButton->onClick().AddListener([this] { Exit(); });
    }

    void PopupResult::OnDestroy()
    {
        PopupBaseGeneric::OnDestroy();
        _ctsReviveAd.reset();
        _ctsReviveBtnFading.reset();
        if (_view.RetryButton != nullptr && _listeners[0] != 0)
            _view.RetryButton->onClick().RemoveListener(_listeners[0]);
        if (_view.RestartButton != nullptr && _listeners[1] != 0)
            _view.RestartButton->onClick().RemoveListener(_listeners[1]);
    }

    void PopupResult::Update()
    {
        if (BackKeyClosesPopups())
            CheckBackButton([this] {
                if (_token != nullptr)
                    _token->Finish(PuzzleResult::Kind::Home);
                LogGameLost(ResultAction::Home);
            });
    }

    std::uint64_t PopupResult::Score() const
    {
        // A missing game or state counts as a score of 0, which can never be a record because the
        // comparison is strict.
        return _game != nullptr && _game->State() ? _game->State()->Score() : 0;
    }

    void PopupResult::LogGameLost(ResultAction action)
    {
        if (_analytics == nullptr || _user == nullptr)
            return;
        _analytics->LogEvent(GameLostEvent(_user->LastMaxCreatedId(), Score(), action, _user->CurrentLevel()));
    }

    void PopupResult::SetRestartShown(bool shown)
    {
        if (_view.RestartButton != nullptr)
            _view.RestartButton->Object().SetActive(shown);
    }

    void PopupResult::SetReviveShown(bool shown)
    {
        if (_view.ReviveButton != nullptr)
            _view.ReviveButton->SetActive(shown);
    }

    void PopupResult::Show()
    {
        PopupBaseGeneric::Show();
        Scope().Start(ShowSequence());
    }

    Platform::Task<> PopupResult::ShowSequence()
    {
        if (_audioManager != nullptr)
            _audioManager->Play(Audio::SoundType::Result);
        if (_view.NormalState != nullptr)
            _view.NormalState->SetActive(true);
        if (_view.RetryState != nullptr)
            _view.RetryState->SetActive(false);
        SetReviveShown(true);

        const std::uint64_t score = Score();
        // Equalling the old best is not a record: against 500, a score of 500 shows the plain
        // result and 501 shows the record. Exactly one of the two objects is made active.
        const bool record = score > _recordToBeat;
        if (_view.RecordObject != nullptr)
            _view.RecordObject->SetActive(record);
        if (_view.ResultObject != nullptr)
            _view.ResultObject->SetActive(!record);
        if (_view.ResultLabel != nullptr)
            _view.ResultLabel->SetText(Korvane::Utilities::NumberExtensions::ToBigNumberString(
                score, Korvane::Utilities::NumberExtensions::ThinSpace));

        Ad::RewardedAd* rewarded = _adService != nullptr ? _adService->RewardedAd() : nullptr;
        // With no ad loaded there is nothing to count down to, so restart is offered immediately.
        if (rewarded == nullptr || !rewarded->HasAd())
        {
            SetReviveShown(false);
            SetRestartShown(true);
            co_return;
        }

        // A countdown left from an earlier show is cancelled first, so that its sequence stops at
        // the completed check and cannot reveal the restart button in this one.
        if (_ctsReviveBtnFading)
            _ctsReviveBtnFading->Cancel();
        _ctsReviveBtnFading = std::make_unique<CancellationTokenSource>();
        const bool completed = co_await FadeReviveButton(_ctsReviveBtnFading->Token());
        // A revive tap or a hide ended the countdown. Whichever did so now decides what is shown,
        // so this sequence must leave the buttons alone.
        if (!completed)
            co_return;

        // Restart waits for the revive button's disappearing animation; with no animator it
        // appears straight after the countdown.
        if (_reviveBtnAnimator != nullptr)
        {
            _reviveBtnAnimator->SetTrigger(_view.BtnReviveDisappearsTrigger);
            const StateWait end =
                co_await WaitForState(*_reviveBtnAnimator, _view.BtnReviveHiddenStateName, CancellationToken::None());
            // Closed meanwhile: the restart button belongs to a later show.
            if (end == StateWait::Deactivated || end == StateWait::Cancelled)
                co_return;
            // A timeout is logged but does not return, so the player still gets the restart
            // button.
            if (end == StateWait::TimedOut)
                Platform::Log::Error(Object().Name() + ": the revive button did not reach \"" +
                                     _view.BtnReviveHiddenStateName + "\"");
        }
        SetRestartShown(true);
    }

    Platform::Task<bool> PopupResult::FadeReviveButton(CancellationToken ct)
    {
        const auto& clock = Root().Resolve<Platform::Clock>();
        // Each pass adds one frame's time before drawing. With a duration of 7, a timer of 3.5
        // fills half the image, and an overshoot to 7.2 is clamped to 1. A duration of 0 or less
        // skips the loop, and with it the division, and counts as completed unless ct is already
        // cancelled.
        double timer = 0;
        while (timer < _reviveFadeDuration)
        {
            timer += clock.DeltaTime();
            if (_view.ReviveFilledImage != nullptr)
                _view.ReviveFilledImage->SetFillAmount(
                    static_cast<float>(std::clamp(timer / _reviveFadeDuration, 0.0, 1.0)));
            try
            {
                co_await Platform::NextFrame(ct);
            }
            catch (const OperationCanceledException&)
            {
                co_return false;
            }
        }
        // Cancellation may come after the last frame wait has returned normally, so the token is
        // checked once more before reporting a full countdown.
        co_return !ct.IsCancellationRequested();
    }

    void PopupResult::ReviveButtonClickHandler()
    {
        // Stopping the countdown keeps the restart button from appearing while the revive is in
        // progress. The new source must exist before RunRevive starts, because that reads its
        // token.
        if (_ctsReviveBtnFading)
            _ctsReviveBtnFading->Cancel();
        _ctsReviveAd = std::make_unique<CancellationTokenSource>();
        Scope().Start(RunRevive());
    }

    Platform::Task<> PopupResult::RunRevive()
    {
        // The exception is held back so that the loader is hidden on every outcome. Cancellation
        // is an expected ending and is swallowed; anything else is rethrown afterwards.
        std::exception_ptr failure;
        try
        {
            co_await Revive(_ctsReviveAd->Token());
        }
        catch (const OperationCanceledException&)
        {
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        if (_view.Loader != nullptr)
            _view.Loader->Hide();
        if (failure)
            std::rethrow_exception(failure);
    }

    Platform::Task<> PopupResult::Revive(CancellationToken ct)
    {
        // Out of the way at once; the answer stays pending.
        SetActive(false);
        const CampaignResult result = co_await _quorvex->RequestCampaign("ReviveButtonTapped", ct);
        // Any result other than Showed brings the popup back with restart as the only button. It
        // has to be shown here, since the tap cancelled the countdown that would have revealed it.
        if (result != CampaignResult::Showed)
        {
            SetActive(true);
            SetReviveShown(false);
            SetRestartShown(true);
            co_return;
        }
        // The popup is fully hidden before the event is logged and the grid shuffled.
        co_await Hide(ct);
        LogGameLost(ResultAction::Revive);
        if (_controller != nullptr)
            _controller->ShuffleGrid(true);
        // The hide has cancelled ct; this request must go on all the same.
        co_await _quorvex->RequestCampaign("gameLostRevive", CancellationToken::None());
    }

    Platform::Task<> PopupResult::Hide(CancellationToken ct)
    {
        // The countdown ends with the popup.
        if (_ctsReviveBtnFading && !_ctsReviveBtnFading->IsCancellationRequested())
            _ctsReviveBtnFading->Cancel();
        // Revive passes in the token of _ctsReviveAd itself, so that source is cancelled only
        // after the base hide is done. Cancelling it earlier would cancel the very hide being
        // awaited.
        co_await PopupBaseGeneric::Hide(ct);
        if (_ctsReviveAd && !_ctsReviveAd->IsCancellationRequested())
            _ctsReviveAd->Cancel();
    }

    void PopupResult::Exit()
    {
        Scope().Start(ExitAsync());
    }

    Platform::Task<> PopupResult::ExitAsync()
    {
        // Disabled before the first wait, so a second tap during the hide cannot start another
        // exit and finish the token twice.
        if (_view.RestartButton != nullptr)
            _view.RestartButton->SetInteractable(false);
        co_await Hide(CancellationToken::None());
        if (_token != nullptr)
            _token->Finish(PuzzleResult::Kind::Lose);
        LogGameLost(ResultAction::Restart);
    }
}
