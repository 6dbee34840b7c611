#pragma once

#include "monetisation/ProductInfo.h"
#include "services/Service.h"

#include <vector>

namespace Korvane::Orlath
{
    class QuorvexService;

    // The products for sale in this run, read once from the campaign SDK at start-up.
    class CatalogService final : public Korvane::Utilities::Services::Service
    {
    public:
        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;
        void Construct(QuorvexService& quorvex);
        void InjectDependencies(Platform::DiContainer& container);

        const std::vector<Quorvex::ProductInfo>& Purchases() const { return _purchases; }

    protected:
        // A failure while the catalogue is read is logged; the start goes on with none.
        Platform::Task<> InitializeAsync() override;

    private:
        QuorvexService* _quorvex = nullptr;
        std::vector<Quorvex::ProductInfo> _purchases;
    };
}
