/*
 * Each finished visualisation runs through a chain of tests, and the first one that fails ends the
 * matter without a request. When all hold, a coroutine blocks input, waits for the campaign
 * request and releases input again. Construct must come first, as it stores the collaborators and
 * makes the subscription that drives everything else.
 */
#include "screen/InGameAdInvoker.h"

#include "monetisation/QuorvexService.h"
#include "rules/ImproveCellStep.h"
#include "rules/NumbersGame.h"
#include "screen/NumbersBoard.h"
#include "screen/NumbersController.h"
#include "services/NetworkService.h"
#include "services/UserProfile.h"

#include <algorithm>

namespace Korvane::Orlath::Modules::Puzzle::Services
{
    using Puzzles::Numbers::NumbersStepKind;

    void InGameAdInvoker::Construct(NumbersBoard& board, QuorvexService& quorvex, Profile::UserProfile& profile,
                                    NumbersController& controller, NetworkService& network,
                                    Puzzles::Numbers::NumbersGame& game)
    {
        _board = &board;
        _quorvex = &quorvex;
        _profile = &profile;
        _controller = &controller;
        _network = &network;
        _game = &game;
        _visualizationFinished = _board->OnVisualizationFinished.Subscribe(
            [this](const Puzzles::Numbers::NumbersSteps& steps) { OnVisualizationFinished(steps); });
    }

    void InGameAdInvoker::OnDestroy()
    {
        // The handler captures this, so the subscription must end before the component goes away.
        _visualizationFinished.Dispose();
    }

    // One excluded step anywhere in the queue decides against it, even after a merge. A shrink and
    // then an improve to a regular cell gives true; the same with an improve to a magnet gives
    // false; a queue with no shrink gives false.
    bool InGameAdInvoker::IsPlainMerge(const Puzzles::Numbers::NumbersSteps& steps)
    {
        bool merged = false;
        for (const auto& step : steps)
        {
            switch (step->Kind())
            {
            case NumbersStepKind::ShrinkCells:
                merged = true;
                break;
            case NumbersStepKind::ExplodeCell:
            case NumbersStepKind::SwitchCells:
            case NumbersStepKind::ShuffleGrid:
            case NumbersStepKind::ActivateMagnet:
                return false;
            case NumbersStepKind::ImproveCell:
                // The cell is read from this step's own final state, which shows what the improve
                // turned it into.
                if ((*step->Final())[step->As<Puzzles::Numbers::ImproveCellStep>().Cell()].IsMagnet())
                    return false;
                break;
            default:
                break;
            }
        }
        return merged;
    }

    void InGameAdInvoker::OnVisualizationFinished(const Puzzles::Numbers::NumbersSteps& steps)
    {
        if (!_game->State()->HasMoves())
            return;
        const Profile::UserProfile& profile = *_profile;
        // With no tutorials listed, all_of is true and this test lets the request through.
        if (!std::all_of(_passed.begin(), _passed.end(),
                         [&](Tutorial::TutorialID id) { return profile.IsTutorialPassed(id); }))
            return;
        if (!IsPlainMerge(steps))
            return;
        if (!_network->IsNetworkReachable())
            return;
        // The request runs in the component's scope and is not awaited, so the board's event does
        // not wait for the ad.
        Scope().Start(RequestAd());
    }

    Platform::Task<> InGameAdInvoker::RequestAd()
    {
        // Input is blocked for the whole wait, and both ways out release it.
        _controller->SetBlocked(BlockReason::InGameAd, true);
        try
        {
            co_await _quorvex->RequestCampaign(AdEvent);
        }
        catch (...)
        {
            // Released before the rethrow, or a failed request would leave the board blocked for
            // good.
            _controller->SetBlocked(BlockReason::InGameAd, false);
            throw;
        }
        _controller->SetBlocked(BlockReason::InGameAd, false);
    }
}
