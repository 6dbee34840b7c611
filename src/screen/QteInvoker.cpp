/*
 * Runs the cycle of timed offers as one coroutine and serves each tap in a second one. OffersLoop
 * awaits RunOffer for a booster at a time, so offers do not overlap. RunOffer and ServeTap share
 * an Offer: Tapped freezes the countdown while the tap is served, and cancelling Cts tells
 * RunOffer to close the button. Construct and SetParts must come before Start, which gives up if
 * the button, animator or configuration is absent.
 */
#include "screen/QteInvoker.h"

#include "monetisation/QuorvexService.h"
#include "platform/async/Scheduler.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Clock.h"
#include "platform/log/Log.h"
#include "rules/NumbersGame.h"
#include "screen/BoardServices.h"
#include "screen/NumbersController.h"
#include "screen/QteButton.h"
#include "services/BoosterPurchaseEvent.h"
#include "services/GameConfig.h"
#include "services/NetworkService.h"
#include "services/QteShowedEvent.h"
#include "services/QteTappedEvent.h"
#include "services/UserProfile.h"
#include "shell/PopupMistake.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace Korvane::Orlath::Modules::Puzzle::Services
{
    using Analytics::Events::BoosterPurchaseEvent;
    using Profile::BoosterType;
    using Quorvex::CampaignResult;

    namespace
    {
        constexpr const char* IceType = "Ice";

        int Milliseconds(std::int32_t seconds)
        {
            // Caps the seconds so the product cannot overflow. With a 32-bit int the cap is
            // 2147483, so 3000000 seconds becomes 2147483000 milliseconds.
            constexpr std::int32_t most = std::numeric_limits<int>::max() / 1000;
            return std::min(seconds, most) * 1000;
        }

        float FrameTime()
        {
            const Platform::Clock* clock = Platform::Clock::Current();
            // Without a current clock no time passes, so the countdown stands still.
            return clock != nullptr ? static_cast<float>(clock->DeltaTime()) : 0.0f;
        }
    }

    void QteInvoker::Construct(Configs::GameConfig& config, QuorvexService& quorvex, Profile::UserProfile& profile,
                               IBoardAnalytics* analytics, NumbersController& controller,
                               Puzzles::Numbers::NumbersGame& game, NetworkService& network, PopupMistake* retryPopup)
    {
        _marketing = &config.Marketing();
        _quorvex = &quorvex;
        _profile = &profile;
        _analytics = analytics;
        _controller = &controller;
        _game = &game;
        _network = &network;
        _retryPopup = retryPopup;
    }

    void QteInvoker::Start()
    {
        if (_parts.Btn == nullptr || _parts.QteAnimator == nullptr || _marketing == nullptr)
        {
            Platform::Log::Error("QteInvoker has no button, animator or configuration: no offers in this run");
            return;
        }
        Scope().Start(OffersLoop());
    }

    void QteInvoker::LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event)
    {
        // Analytics are optional; without them events are dropped and the offers run as usual.
        if (_analytics != nullptr)
            _analytics->LogEvent(std::move(event));
    }

    Platform::Task<> QteInvoker::OffersLoop()
    {
        const auto boosters = Utilities::EnumExtensions::EnumGetOrderedValues<BoosterType>();
        for (;;)
        {
            for (const BoosterType booster : boosters)
            {
                const bool ranToItsEnd = co_await RunOffer(booster);
                // False means a setting of 0 or less, or a wait that was broken off, so the loop
                // ends for good.
                if (!ranToItsEnd)
                    co_return;
            }
            // The state is read after the booster round, so the thaw is offered for cells frozen
            // now, not when the round began.
            const auto state = _game->State();
            // The result can be ignored: a cancelled wait or a switched-off setting also stops the
            // next booster offer, and that one ends the loop.
            if (state != nullptr && state->HasFrozenCells())
                co_await RunOffer(std::nullopt);
        }
    }

    Platform::Task<bool> QteInvoker::RunOffer(std::optional<BoosterType> booster)
    {
        // Both settings are read at the start of each offer, so they stay fixed while it runs.
        const std::int32_t timeout = _marketing->QteTimeout;
        const std::int32_t showSeconds = _marketing->QteShowTimeSeconds;
        if (timeout <= 0 || showSeconds <= 0)
            co_return false;

        // Shared because the click handler and the serving task hold the offer as well as this
        // coroutine.
        auto offer = std::make_shared<Offer>();
        offer->Booster = booster;
        try
        {
            co_await Platform::Delay(Milliseconds(timeout), DestroyCancellationToken());
        }
        catch (...)
        {
            // A wait that fails, as on destruction, ends the offers quietly before anything is
            // shown or logged.
            co_return false;
        }

        QteButton& button = *_parts.Btn;
        if (booster)
        {
            LogEvent(std::make_shared<Analytics::Events::QteShowedEvent>(*booster));
            button.SetupAndShow(*booster);
        }
        else
        {
            LogEvent(std::make_shared<Analytics::Events::QteShowedEvent>(IceType));
            button.SetupAndShow(QteButton::Type::Ice);
        }
        // The handler is tied to this offer and removed when it closes, so a later tap cannot
        // reach an offer that is over.
        button.AddClickHandler(Scope().Bind([this, offer] { OnClick(offer); }));

        // A tap keeps the offer up until it has been served, even one in the last frame.
        const auto show = static_cast<float>(showSeconds);
        float timer = 0;
        while (timer < show || offer->Tapped)
        {
            if (!offer->Tapped)
            {
                timer += FrameTime();
                // The ring goes from full to empty: with 5 seconds to show and 2 elapsed, the fill
                // is 1 - 0.4 = 0.6. The clamp keeps a long last frame from giving a negative fill.
                button.SetFillAmount(1 - std::clamp(timer / show, 0.0f, 1.0f));
            }
            co_await Platform::NextFrame(DestroyCancellationToken());
            // ServeTap clears Tapped when it is done, so without this test the countdown would
            // resume after a served tap.
            if (offer->Cts.IsCancellationRequested())
                break;
        }

        _parts.QteAnimator->SetTrigger(_parts.QteHideState);
        button.RemoveAllLickHandlers();
        co_return true;
    }

    void QteInvoker::OnClick(const std::shared_ptr<Offer>& offer)
    {
        // One tap per offer: a second one would ask for a second ad and reward twice.
        if (offer->Tapped || offer->Cts.IsCancellationRequested())
            return;
        Scope().Start(ServeTap(offer));
    }

    Platform::Task<> QteInvoker::ServeTap(std::shared_ptr<Offer> offer)
    {
        // Set before the first wait, so the countdown stops and further taps are refused while the
        // network or the ad is pending.
        offer->Tapped = true;
        _parts.QteAnimator->SetBool(_parts.QtePressedState, true);
        if (offer->Booster)
            LogEvent(std::make_shared<Analytics::Events::QteTappedEvent>(*offer->Booster));
        else
            LogEvent(std::make_shared<Analytics::Events::QteTappedEvent>(IceType));

        // Whatever happens, the offer ends and the loop goes on.
        std::exception_ptr failure;
        // The failure is held back until the clean-up below has run. Leaving early would keep
        // Tapped set, and RunOffer would wait on this offer without end.
        try
        {
            bool ready = true;
            if (!_network->IsNetworkReachable())
                ready = co_await RetryOffline();
            // A false answer from the retry skips the campaign but still goes through the
            // clean-up.
            if (ready)
            {
                // For the thaw the booster is empty, and the campaign is requested without one.
                const CampaignResult result = co_await _quorvex->RequestQteCampaign(offer->Booster);
                switch (result)
                {
                case CampaignResult::Showed:
                    co_await GiveReward(offer->Booster);
                    break;
                case CampaignResult::None:
                case CampaignResult::Failed:
                    break;
                default:
                    // An unknown result is caught just below, so the offer still closes before the
                    // error is passed on.
                    throw Utilities::ArgumentOutOfRangeException("result", static_cast<std::int64_t>(result));
                }
            }
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        // Cancelled before Tapped is cleared, so the offer does not look open for a new tap in
        // between.
        offer->Cts.Cancel();
        _parts.QteAnimator->SetBool(_parts.QtePressedState, false);
        offer->Tapped = false;
        if (failure)
            std::rethrow_exception(failure);
    }

    Platform::Task<bool> QteInvoker::RetryOffline()
    {
        if (_retryPopup == nullptr)
        {
            Platform::Log::Error("QteInvoker: the scene has no PopupMistake, the offer ends");
            co_return false;
        }
        const PopupMistake::Result result = co_await _retryPopup->Build(PopupMistake::RetryAction::CheckRewardAd);
        // Any other answer counts as a refusal and ends the offer without asking for the campaign.
        co_return result == PopupMistake::Result::Success;
    }

    Platform::Task<> QteInvoker::GiveReward(std::optional<BoosterType> booster)
    {
        if (booster)
        {
            const std::int32_t count = _marketing->QteBoosterCount;
            // The boosters are added before the event is built, so the level and highest id are
            // read from the profile after the grant.
            _profile->AddBooster(*booster, count);
            LogEvent(std::make_shared<BoosterPurchaseEvent>(*booster, count, BoosterPurchaseEvent::Type::Qte,
                                                            _profile->CurrentLevel(), _profile->LastMaxCreatedId()));
            co_return;
        }
        // The board may be playing a queue or held by a lesson: it thaws once it takes actions.
        while (!_controller->CanPerformActions())
            co_await Platform::NextFrame(DestroyCancellationToken());
        _controller->UnfreezeGrid();
    }
}
