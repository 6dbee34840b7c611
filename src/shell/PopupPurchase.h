#pragma once

#include "monetisation/ProductInfo.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

#include <functional>

namespace Korvane::Orlath
{
    class NetworkService;
    class PurchaseService;
}

namespace Korvane::Orlath::Modules::Puzzle::PopupPurchase
{
    enum class End
    {
        Bought,
        // The player cancelled the store's dialog.
        Cancelled,
        // Out of time waiting for the store or the network, or the purchase failed.
        Retry,
        // ct was cancelled while waiting; nothing was bought.
        Stopped,
    };

    // How a popup buys a product: waits, once per frame for at most timeout seconds of the
    // game clock, until the store is ready and the network reachable; calls onReady then; and
    // buys it. A purchase handed to the store goes on whatever happens to ct.
    Platform::Task<End> Run(PurchaseService& purchases, NetworkService& network, double timeout,
                            Quorvex::ProductInfo product, Platform::CancellationToken ct,
                            std::function<void()> onReady = {});
}
