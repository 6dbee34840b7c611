/*
 * Gives boosters in return for a rewarded video. GetBoostersForFree fills the view and waits for
 * the answer; a click starts RunRequest, which asks the campaign service once and then grants the
 * boosters, closes with Cancel or offers a retry. Clicks and Hide share _buttonToken, so closing
 * the popup cancels a pending request and an older run leaves the view to a newer one.
 */
#include "shell/PopupGetBoosterFree.h"

#include "monetisation/QuorvexService.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/Button.h"
#include "services/AnalyticsService.h"
#include "services/BoosterPurchaseEvent.h"
#include "services/GameConfig.h"
#include "services/NetworkService.h"
#include "services/UserProfile.h"
#include "shell/PopupConstants.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    using Quorvex::CampaignResult;

    void PopupGetBoosterFree::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &PopupBase::Construct);
        container.Call(*this, &PopupGetBoosterFree::Construct);
    }

    void PopupGetBoosterFree::Construct(Configs::GameConfig& config, QuorvexService& quorvex,
                                        Profile::UserProfile& profile, AnalyticsService& analytic,
                                        NetworkService& networkService)
    {
        _config = &config;
        _quorvex = &quorvex;
        _profile = &profile;
        _analytic = &analytic;
        _networkService = &networkService;
    }

    void PopupGetBoosterFree::Awake()
    {
        PopupBaseGeneric::Awake();
        if (_view.Button != nullptr)
            _buttonListener = _view.Button->onClick().AddListener([this] { GetFreeBoostersClickHandler(); });
    }

    void PopupGetBoosterFree::OnDestroy()
    {
        PopupBaseGeneric::OnDestroy();
        if (_view.Button != nullptr && _buttonListener != 0)
            _view.Button->onClick().RemoveListener(_buttonListener);
        _buttonListener = 0;
        _buttonToken.Cancel();
    }

    std::int32_t PopupGetBoosterFree::CountGivenForAd() const
    {
        // Both the offer shown and the boosters granted take their count from here; before
        // Construct has run, the default of MarketingConfig applies.
        return _config != nullptr ? _config->Marketing().CountGivenForAd : Configs::MarketingConfig{}.CountGivenForAd;
    }

    Platform::Task<PopupGetBoosterFree::Result> PopupGetBoosterFree::GetBoostersForFree(Profile::BoosterType type)
    {
        _view.ShowBooster(type, CountGivenForAd(), PopupConstants::GetBoosterRewardPluralTermByType(type));
        // Kept for the later click: RunRequest reads it for the request, the grant and the
        // analytics event.
        _boosterType = type;
        SetNormalState();
        co_return co_await ShowAndWait();
    }

    void PopupGetBoosterFree::GetFreeBoostersClickHandler()
    {
        Scope().Start(RunRequest());
    }

    Platform::Task<> PopupGetBoosterFree::RunRequest()
    {
        if (_quorvex == nullptr)
            co_return;
        const SingleRun::Source run = _buttonToken.Begin(Scope().Token());
        _view.ShowWaiting();
        // The timeout decides here whether to ask at all. At 0 or below the run goes straight to
        // the retry button; 5 and 60 both lead to the same single request.
        const double timeout =
            _config != nullptr ? _config->Marketing().RetryTimeout : Configs::MarketingConfig{}.RetryTimeout;
        // The campaign is asked once per click: another try needs another click.
        const bool timedOut = timeout <= 0;
        // Stays empty when the run is stopped before the campaign answers, which keeps that case
        // apart from CampaignResult::None.
        std::optional<CampaignResult> result;
        bool stopped = run->IsCancellationRequested();
        if (!timedOut && !stopped)
        {
            try
            {
                result = co_await _quorvex->RequestBoosterForFreeCampaign(_boosterType, run->Token());
                // The extra frame gives a cancellation a chance to arrive before the retry button
                // is shown: if the wait throws, result stays Failed but stopped becomes true, and
                // the run ends quietly below.
                if (result == CampaignResult::Failed)
                    co_await Platform::NextFrame(run->Token());
            }
            catch (const Platform::OperationCanceledException&)
            {
                stopped = true;
            }
        }
        // A newer run has the view; boosters given meanwhile still are given.
        const bool latest = _buttonToken.End(run);
        if (!latest && result != CampaignResult::Showed)
            co_return;
        _view.EndWaiting();
        if (timedOut)
        {
            SetRetryState();
            co_return;
        }
        // Leaves without a retry button when the campaign gave no answer or when Failed was
        // followed by a cancellation. A Showed result passes in any case, since the video has been
        // played.
        if (!result || (stopped && result != CampaignResult::Showed))
            co_return;
        switch (*result)
        {
        // Nothing to show is not treated as a failure: the popup closes with Cancel instead of
        // offering a retry.
        case CampaignResult::None:
            SetResult(Result::Cancel);
            co_await Hide(Platform::CancellationToken::None());
            break;
        case CampaignResult::Showed:
        {
            const std::int32_t count = CountGivenForAd();
            // Granted before Hide completes the pending answer, so a caller resumed with Success
            // already finds the boosters in the profile.
            if (_profile != nullptr)
                _profile->AddBooster(_boosterType, count);
            if (_analytic != nullptr && _profile != nullptr)
                _analytic->LogEvent(Analytics::Events::BoosterPurchaseEvent(
                    _boosterType, count, Analytics::Events::BoosterPurchaseEvent::Type::Rewarded,
                    _profile->CurrentLevel(), _profile->LastMaxCreatedId()));
            SetResult(Result::Success);
            co_await Hide(Platform::CancellationToken::None());
            break;
        }
        // Takes Failed, and with it any result not named above.
        default:
            SetRetryState();
            break;
        }
    }

    void PopupGetBoosterFree::SetNormalState()
    {
        _view.ShowNormal(PopupConstants::BtnGetFreeTerm);
    }

    void PopupGetBoosterFree::SetRetryState()
    {
        // True when the network is down or its service is absent; false when the campaign failed
        // with the network reachable.
        _view.ShowRetry(_networkService == nullptr || !_networkService->IsNetworkReachable());
    }

    Platform::Task<> PopupGetBoosterFree::Hide(Platform::CancellationToken ct)
    {
        // Comes before the base Hide so that a request still pending is cancelled before the close
        // animation starts.
        _buttonToken.Cancel();
        co_await PopupBaseGeneric::Hide(ct);
        SetNormalState();
    }
}
