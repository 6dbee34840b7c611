#pragma once

#include "monetisation/CampaignResult.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/reactive/Subscription.h"
#include "services/BoosterType.h"
#include "services/IQuorvexService.h"
#include "services/Service.h"

#include <string>
#include <vector>

namespace Platform::Purchasing
{
    struct StoreProduct;
}

namespace Korvane::Orlath
{
    class PurchaseService;
    namespace Quorvex
    {
        class ProductInfo;
    }

    // The game's side of the campaign SDK: at a named moment the game asks for the campaign
    // of that event and awaits what was played. Until campaigns are played, every request
    // answers None.
    class QuorvexService : public Korvane::Utilities::Services::Service, public IQuorvexService
    {
    public:
        virtual Platform::Task<Quorvex::CampaignResult> RequestCampaign(const std::string& eventName);
        // The same request, given up when ct is cancelled before the campaign plays.
        virtual Platform::Task<Quorvex::CampaignResult> RequestCampaign(const std::string& eventName,
                                                                        Platform::CancellationToken ct);
        virtual Platform::Task<Quorvex::CampaignResult> RequestSessionStartCampaign();
        // The offer when the player has used the last booster of a kind ("lastShuffle", ...),
        // and when the player taps a booster of which none is left ("shuffleButtonTapped", ...).
        // ArgumentException for a value outside the four boosters.
        Platform::Task<Quorvex::CampaignResult> RequestLastBoosterCampaign(Profile::BoosterType booster);
        Platform::Task<Quorvex::CampaignResult> RequestNoBoosterCampaign(Profile::BoosterType booster);

        bool SessionStarted() const { return _sessionStarted; }

    protected:
        Platform::Task<> InitializeAsync() override;

    private:
        bool _sessionStarted = false;

    public:
        // The catalogue: the products of the "externalPurchase" campaign, or none when the
        // SDK answers another campaign. Complete when it returns.
        Platform::Task<std::vector<Quorvex::ProductInfo>> RequestPurchases();

    private:
        // Grants a purchase the store finished outside any offer when the catalogue knows it;
        // one it does not know stays unconfirmed, so the store delivers it again.
        void SubscribeUntrackedPurchases();
        Platform::Task<> ExternalPurchaseFinishedHandler(Platform::Purchasing::StoreProduct product);

        PurchaseService* _purchases = nullptr;
        Platform::Subscription _untrackedPurchases;
    };
}
