/*
 * Shows an error with a retry button and polls, frame by frame, until the network or a rewarded ad
 * is available or the time runs out. Build stores the actions, wires the button and shows the
 * popup; a click starts Retry under a token from _cts. Success hides the popup and then starts the
 * success action, while a timeout brings the button back. Hide and OnDestroy remove the listener
 * and cancel the retry, so the popup has to be shown through Build for its button to work.
 */
#include "shell/PopupMistake.h"

#include "monetisation/AdService.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/Button.h"
#include "platform/scene/Clock.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"
#include "platform/localisation/LocalizationManager.h"
#include "services/ConfigService.h"
#include "services/GameConfig.h"
#include "services/NetworkService.h"
#include "shell/CommonLoader.h"
#include "shell/PopupConstants.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::CancellationToken;

    namespace
    {
        double Now()
        {
            const Platform::Clock* clock = Platform::Clock::Current();
            return clock != nullptr ? clock->Time() : 0.0;
        }
    }

    void PopupMistake::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &PopupBase::Construct);
        container.Call(*this, &PopupMistake::Construct);
    }

    void PopupMistake::Construct(NetworkService& networkService, ConfigService& configService, Ad::AdService& adService)
    {
        _networkService = &networkService;
        _configService = &configService;
        _adService = &adService;
    }

    Platform::Task<PopupMistake::Result> PopupMistake::Build(RetryAction retryAction, SuccessAction successAction)
    {
        // With false, a missing rewarded ad keeps the error text already in place; just
        // CheckConnection brings up the no-internet text. The overload without a success action
        // uses that text for both.
        return BuildWith(retryAction, std::move(successAction), false);
    }

    Platform::Task<PopupMistake::Result> PopupMistake::Build(RetryAction retryAction)
    {
        return BuildWith(retryAction, nullptr, true);
    }

    Platform::Task<PopupMistake::Result> PopupMistake::BuildWith(RetryAction retryAction, SuccessAction successAction,
                                                                 bool noInternetTextForAd)
    {
        // Everything is stored and wired before ShowAndWait at the end, so the popup appears ready
        // for a click.
        _successAction = std::move(successAction);
        _retryAction = retryAction;
        // One listener whatever was built before.
        RemoveRetryListener();
        if (_retry != nullptr)
            _retryListener = _retry->onClick().AddListener([this] { OnRetryBtnClicked(); });
        const bool noInternet = retryAction == RetryAction::CheckConnection ||
                                (noInternetTextForAd && retryAction == RetryAction::CheckRewardAd);
        if (noInternet && _errorText != nullptr)
            _errorText->SetText(Platform::LocalizationManager::GetTranslation(PopupConstants::NoInternetTerm));
        return ShowAndWait();
    }

    void PopupMistake::OnRetryBtnClicked()
    {
        const SingleRun::Source run = _cts.Begin(Scope().Token());
        Scope().Start(Retry(_retryAction, run->Token()));
    }

    Platform::Task<> PopupMistake::Retry(RetryAction action, CancellationToken ct)
    {
        SetRetryShown(false);
        if (_loader != nullptr)
            _loader->Show();
        const double timeout = _configService != nullptr && _configService->HasConfig()
                                   ? _configService->Config().Marketing().RetryTimeout
                                   : Configs::MarketingConfig{}.RetryTimeout;
        // A clock reading of 12 and a timeout of 10 poll while the time is below 22. With a
        // timeout of 0 or less the loop is skipped: the condition goes unchecked and the button
        // returns at once.
        const double deadline = Now() + timeout;
        // Set before the wait, so closing the popup in the middle of a retry answers Failed.
        SetResult(Result::Failed);
        if (action == RetryAction::None)
            throw Korvane::Utilities::ArgumentException(NoRetryActionMessage, "retryAction");
        // The load is requested once per retry; the loop then just looks whether an ad has
        // arrived.
        if (action == RetryAction::CheckRewardAd && _adService != nullptr && _adService->RewardedAd() != nullptr)
            _adService->RewardedAd()->LoadNext();

        while (Now() < deadline)
        {
            // Checked before the first wait, so a condition that already holds succeeds without
            // losing a frame.
            if (ConditionHolds(action))
            {
                SetResult(Result::Success);
                // The action of this build, whatever a later one sets.
                SuccessAction success = _successAction;
                // Hide cancels _cts, and with it the token of this very retry. It therefore gets
                // None, and nothing after it waits on ct.
                co_await Hide(CancellationToken::None());
                // Started after the popup has closed and not awaited, so this retry ends without
                // waiting for it.
                if (success)
                    success().Forget();
                co_return;
            }
            // A cancelled wait returns without touching the button or the loader: Hide has reset
            // them, or the newer retry is using them.
            try
            {
                co_await Platform::NextFrame(ct);
            }
            catch (const Platform::OperationCanceledException&)
            {
                // Closed, or a newer retry took over.
                co_return;
            }
        }
        // Out of time: the player may retry or close; the answer stays Failed.
        SetRetryShown(true);
        if (_loader != nullptr)
            _loader->Hide();
    }

    bool PopupMistake::ConditionHolds(RetryAction action)
    {
        // An ad that is loaded still does not count while the network is down; CheckRewardAd needs
        // both.
        const bool reachable = _networkService != nullptr && _networkService->IsNetworkReachable();
        if (action == RetryAction::CheckConnection)
            return reachable;
        // Without ad units there is no rewarded ad: it never counts as loaded.
        const Ad::RewardedAd* rewarded = _adService != nullptr ? _adService->RewardedAd() : nullptr;
        return reachable && rewarded != nullptr && rewarded->HasAd();
    }

    void PopupMistake::SetRetryShown(bool shown)
    {
        if (_retry != nullptr)
            _retry->Object().SetActive(shown);
    }

    void PopupMistake::RemoveRetryListener()
    {
        if (_retry != nullptr && _retryListener != 0)
            _retry->onClick().RemoveListener(_retryListener);
        _retryListener = 0;
    }

    Platform::Task<> PopupMistake::Hide(CancellationToken ct)
    {
        // Removed first, so a press during the close animation cannot start another retry. The
        // next Build adds the listener again.
        RemoveRetryListener();
        _cts.Cancel();
        if (_loader != nullptr)
            _loader->Hide();
        // A retry may have left the button hidden; it is restored here because the cancelled retry
        // does not do so itself.
        SetRetryShown(true);
        co_await PopupBaseGeneric::Hide(ct);
    }

    void PopupMistake::OnDestroy()
    {
        // The base call hands the held answer to a pending waiter before the listener and the
        // retry are dropped.
        PopupBaseGeneric::OnDestroy();
        RemoveRetryListener();
        _cts.Cancel();
    }
}
