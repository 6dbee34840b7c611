#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/scene/Component.h"
#include "services/BoosterType.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Platform
{
    class Animator;
}

namespace Korvane::Utilities::Events
{
    class AnalyticsEvent;
}

namespace Korvane::Puzzles::Numbers
{
    class NumbersGame;
}

namespace Korvane::Orlath
{
    class NetworkService;
    class QuorvexService;
}

namespace Korvane::Orlath::Configs
{
    class GameConfig;
    struct MarketingConfig;
}

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class IBoardAnalytics;
    class NumbersController;
    class PopupMistake;
    class QteButton;
}

namespace Korvane::Orlath::Modules::Puzzle::Services
{
    // Offers free boosters for a rewarded ad now and then during play: Switch, Undo, Shuffle
    // and Bomb in turn, then a thaw of the whole board while it has frozen cells, and again.
    // Each offer waits QteTimeout seconds, then shows its button for QteShowTimeSeconds with
    // the ring draining; a tap asks for the offer's campaign and, when its ad was shown,
    // grants the reward; offline, the scene's retry popup comes first and the campaign is
    // asked only when it gets an ad ready. A setting of 0 or less ends the offers for the run.
    class QteInvoker : public Platform::Component
    {
    public:
        // Scene-set values.
        struct Parts
        {
            QteButton* Btn = nullptr;
            Platform::Animator* QteAnimator = nullptr;
            int QtePressedState = 0;
            int QteHideState = 0;
        };

        void SetParts(const Parts& parts) { _parts = parts; }

        void Construct(Configs::GameConfig& config, QuorvexService& quorvex, Profile::UserProfile& profile,
                       IBoardAnalytics* analytics, NumbersController& controller, Puzzles::Numbers::NumbersGame& game,
                       NetworkService& network, PopupMistake* retryPopup);

    protected:
        void Start() override;

    private:
        // One offer: its booster (none for the thaw), its own end, and whether a tap is
        // being served (the countdown stands still meanwhile).
        struct Offer
        {
            std::optional<Profile::BoosterType> Booster;
            Platform::CancellationTokenSource Cts;
            bool Tapped = false;
        };

        Platform::Task<> OffersLoop();
        // False when the offers must stop.
        Platform::Task<bool> RunOffer(std::optional<Profile::BoosterType> booster);
        void OnClick(const std::shared_ptr<Offer>& offer);
        Platform::Task<> ServeTap(std::shared_ptr<Offer> offer);
        // Offline: the retry popup; true when it got an ad ready.
        Platform::Task<bool> RetryOffline();
        Platform::Task<> GiveReward(std::optional<Profile::BoosterType> booster);
        void LogEvent(std::shared_ptr<const Utilities::Events::AnalyticsEvent> event);

        Parts _parts;
        const Configs::MarketingConfig* _marketing = nullptr;
        QuorvexService* _quorvex = nullptr;
        Profile::UserProfile* _profile = nullptr;
        IBoardAnalytics* _analytics = nullptr;
        NumbersController* _controller = nullptr;
        Puzzles::Numbers::NumbersGame* _game = nullptr;
        NetworkService* _network = nullptr;
        PopupMistake* _retryPopup = nullptr;
    };
}
