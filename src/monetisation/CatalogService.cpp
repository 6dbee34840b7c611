/*
 * Fills the product list during start-up: the container hands over the campaign service through
 * Construct, then InitializeAsync awaits its purchases and keeps them for Purchases.
 */
#include "monetisation/CatalogService.h"

#include "monetisation/QuorvexService.h"
#include "services/GdprService.h"

namespace Korvane::Orlath
{
    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> CatalogService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<QuorvexService, GdprService>();
    }

    void CatalogService::Construct(QuorvexService& quorvex)
    {
        _quorvex = &quorvex;
    }

    void CatalogService::InjectDependencies(Platform::DiContainer& container)
    {
        // The derived Construct doesn't call the base one, so each is called by name, the base
        // first.
        container.Call(*this, &Service::Construct);
        container.Call(*this, &CatalogService::Construct);
    }

    Platform::Task<> CatalogService::InitializeAsync()
    {
        Log("Getting products from Quorvex");
        try
        {
            _purchases = co_await WhileAlive(_quorvex->RequestPurchases());
        }
        catch (const Platform::OperationCanceledException&)
        {
            // Cancellation must reach the caller and not be logged as a failed read that lets the
            // start go on.
            throw;
        }
        catch (const std::exception& error)
        {
            LogError(std::string("The products can't be read: ") + error.what());
            _purchases.clear();
        }
        std::string ids;
        for (const auto& product : _purchases)
            ids += (ids.empty() ? "" : ", ") + product.Id();
        Log("Got products from quorvex (Total is " + std::to_string(_purchases.size()) + ": " + ids);
    }
}
