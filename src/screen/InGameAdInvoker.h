#pragma once

#include "platform/async/Task.h"
#include "platform/scene/Component.h"
#include "platform/reactive/Subscription.h"
#include "rules/NumbersStep.h"
#include "services/TutorialID.h"

#include <vector>

namespace Korvane::Puzzles::Numbers
{
    class NumbersGame;
}

namespace Korvane::Orlath
{
    class NetworkService;
    class QuorvexService;
}

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class NumbersBoard;
    class NumbersController;
}

namespace Korvane::Orlath::Modules::Puzzle::Services
{
    // After a plain merge the campaign service may show an interstitial: it is asked for the
    // "adTimer" campaign, with input blocked meanwhile, when the game goes on, the tutorials
    // are passed, the queue merged without a booster or a new magnet, and the network is up.
    class InGameAdInvoker : public Platform::Component
    {
    public:
        static constexpr const char* AdEvent = "adTimer";

        // Scene-set: the tutorials that must be passed before ads are asked for.
        void SetPassed(std::vector<Tutorial::TutorialID> passed) { _passed = std::move(passed); }

        void Construct(NumbersBoard& board, QuorvexService& quorvex, Profile::UserProfile& profile,
                       NumbersController& controller, NetworkService& network, Puzzles::Numbers::NumbersGame& game);

    protected:
        void OnDestroy() override;

    private:
        // A queue that merged, with no booster step and no merge that made a magnet.
        static bool IsPlainMerge(const Puzzles::Numbers::NumbersSteps& steps);
        void OnVisualizationFinished(const Puzzles::Numbers::NumbersSteps& steps);
        Platform::Task<> RequestAd();

        std::vector<Tutorial::TutorialID> _passed;
        NumbersBoard* _board = nullptr;
        QuorvexService* _quorvex = nullptr;
        Profile::UserProfile* _profile = nullptr;
        NumbersController* _controller = nullptr;
        NetworkService* _network = nullptr;
        Puzzles::Numbers::NumbersGame* _game = nullptr;
        Platform::Subscription _visualizationFinished;
    };
}
