/*
 * Waits for the store and the network together, then makes a single purchase attempt and reduces
 * its outcome to an End value. The wait can end in Retry or Stopped before anything is handed to
 * the store.
 */
#include "shell/PopupPurchase.h"

#include "monetisation/PurchaseOutcome.h"
#include "monetisation/PurchaseService.h"
#include "platform/async/Scheduler.h"
#include "platform/scene/Clock.h"
#include "services/NetworkService.h"

namespace Korvane::Orlath::Modules::Puzzle::PopupPurchase
{
    namespace
    {
        double Now()
        {
            const Platform::Clock* clock = Platform::Clock::Current();
            return clock != nullptr ? clock->Time() : 0.0;
        }
    }

    Platform::Task<End> Run(PurchaseService& purchases, NetworkService& network, double timeout,
                            Quorvex::ProductInfo product, Platform::CancellationToken ct, std::function<void()> onReady)
    {
        const double deadline = Now() + timeout;
        while (true)
        {
            // The deadline is tested before cancellation and readiness. Starting at 10 with a
            // timeout of 5, a frame at 15 returns Retry even if the store has just become ready,
            // and a timeout of 0 never buys.
            if (Now() >= deadline)
                co_return End::Retry;
            if (ct.IsCancellationRequested())
                co_return End::Stopped;
            if (purchases.IsStoreReady() && network.IsNetworkReachable())
                break;
            try
            {
                co_await Platform::NextFrame(ct);
            }
            catch (const Platform::OperationCanceledException&)
            {
                co_return End::Stopped;
            }
        }
        if (onReady)
            onReady();

        const Purchase::PurchaseOutcome outcome = co_await purchases.PurchaseProduct(std::move(product), false, false);
        if (outcome.Result == Purchase::PurchaseResult::Bought)
            co_return End::Bought;
        // Only a store error whose reason is UserCancelled counts as the player's choice; other
        // failures fall through to Retry.
        if (outcome.Result == Purchase::PurchaseResult::StoreError &&
            outcome.FailReason == Platform::Purchasing::StoreFailureReason::UserCancelled)
            co_return End::Cancelled;
        co_return End::Retry;
    }
}
