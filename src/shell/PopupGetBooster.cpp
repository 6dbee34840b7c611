/*
 * Offers one booster pack and runs its purchase from a single button. PurchaseBoosters fills the
 * view and waits for the answer; a click starts RunPurchase, which hands the work to
 * PopupPurchase::Run and maps its end to closing, the normal button or the retry button. Clicks
 * and Hide share _buttonToken, which tells a run whether a newer one has replaced it and lets Hide
 * cancel the wait.
 */
#include "shell/PopupGetBooster.h"

#include "monetisation/PurchaseService.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/Button.h"
#include "platform/log/Log.h"
#include "services/GameConfig.h"
#include "services/NetworkService.h"
#include "shell/PopupConstants.h"
#include "shell/PopupPurchase.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void PopupGetBooster::InjectDependencies(Platform::DiContainer& container)
    {
        // The base takes its audio and vibration services through its own Construct, so it needs a
        // separate call.
        container.Call(*this, &PopupBase::Construct);
        container.Call(*this, &PopupGetBooster::Construct);
    }

    void PopupGetBooster::Construct(NetworkService& networkService, PurchaseService& purchase,
                                    Configs::GameConfig& config)
    {
        _networkService = &networkService;
        _purchaseService = &purchase;
        _gameConfig = &config;
    }

    void PopupGetBooster::Awake()
    {
        PopupBaseGeneric::Awake();
        if (_view.Button != nullptr)
            _buttonListener = _view.Button->onClick().AddListener([this] { PurchaseBoostersClickHandler(); });
    }

    void PopupGetBooster::OnDestroy()
    {
        PopupBaseGeneric::OnDestroy();
        // Zero stands for no listener, so a popup whose button was never wired skips the removal.
        if (_view.Button != nullptr && _buttonListener != 0)
            _view.Button->onClick().RemoveListener(_buttonListener);
        _buttonListener = 0;
        _buttonToken.Cancel();
    }

    Platform::Task<PopupGetBooster::Result> PopupGetBooster::PurchaseBoosters(Quorvex::ProductInfo product)
    {
        if (!product.Bonuses() || product.Bonuses()->empty())
        {
            Platform::Log::Error("PopupGetBooster: the product " + product.Id() +
                                 " has no bonus, so the popup will not appear");
            co_return Result::Cancel;
        }
        // A copy, because product itself is moved into _productInfo further down.
        const Quorvex::BoosterInfo bonus = product.Bonuses()->front();
        _view.ShowBooster(bonus.Booster(), bonus.Count(),
                          PopupConstants::GetBoosterBuyPluralTermByType(bonus.Booster()));
        _productInfo = std::move(product);
        _boosterInfo = bonus;
        SetNormalState();
        co_return co_await ShowAndWait();
    }

    void PopupGetBooster::PurchaseBoostersClickHandler()
    {
        Scope().Start(RunPurchase());
    }

    Platform::Task<> PopupGetBooster::RunPurchase()
    {
        // Without a product, which PurchaseBoosters stores, there is nothing to buy and the click
        // does nothing.
        if (!_productInfo || _purchaseService == nullptr || _networkService == nullptr)
            co_return;
        const SingleRun::Source run = _buttonToken.Begin(Scope().Token());
        _view.ShowWaiting();
        const double timeout =
            _gameConfig != nullptr ? _gameConfig->Marketing().RetryTimeout : Configs::MarketingConfig{}.RetryTimeout;
        const PopupPurchase::End end =
            co_await PopupPurchase::Run(*_purchaseService, *_networkService, timeout, *_productInfo, run->Token());
        // A newer run has the view; a pack bought meanwhile still closes the popup.
        const bool latest = _buttonToken.End(run);
        if (!latest && end != PopupPurchase::End::Bought)
            co_return;
        _view.EndWaiting();
        switch (end)
        {
        case PopupPurchase::End::Bought:
            // The answer has to be set before Hide, which delivers it to the waiter; otherwise the
            // waiter would get the default, Cancel.
            SetResult(Result::Bought);
            co_await Hide(Platform::CancellationToken::None());
            break;
        case PopupPurchase::End::Cancelled:
            SetNormalState();
            break;
        case PopupPurchase::End::Retry:
            SetRetryState();
            break;
        // A stopped run changes neither the answer nor the button beyond EndWaiting.
        case PopupPurchase::End::Stopped:
            break;
        }
    }

    void PopupGetBooster::SetNormalState()
    {
        _view.ShowNormal(PopupConstants::BtnPurchaseTerm);
    }

    void PopupGetBooster::SetRetryState()
    {
        // True when the network is down or its service is absent, false when the purchase failed
        // although the network was reachable.
        _view.ShowRetry(_networkService == nullptr || !_networkService->IsNetworkReachable());
    }

    Platform::Task<> PopupGetBooster::Hide(Platform::CancellationToken ct)
    {
        // Cancelled before the close animation, so a purchase still waiting does not hold on while
        // the popup closes.
        _buttonToken.Cancel();
        co_await PopupBaseGeneric::Hide(ct);
        // Drops a retry state left by the last attempt once the popup is hidden.
        SetNormalState();
    }
}
