#pragma once

#include "platform/reactive/Subscription.h"
#include "services/Service.h"

#include <vector>

namespace Platform
{
    class Application;
    class PurchaseTrackingSdk;
}

namespace Korvane::Orlath
{
    class AdjustService;
    class AppService;
    class CatalogService;
    class ConfigService;
    class UserConsent;

    // Starts the purchase-tracking SDK in observer mode (it watches the store's purchases and
    // makes none) with the player's id and the catalogue's products, forwards the attribution
    // id to it, and lets it collect device identifiers once the player has consented.
    class RevenueCatService final : public Korvane::Utilities::Services::Service
    {
    public:
        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(AppService& app, CatalogService& catalog, ConfigService& config, AdjustService& attribution,
                       UserConsent& consent, Platform::Application& application);

    protected:
        Platform::Task<> InitializeAsync() override;
        void Terminate() override;

    private:
        Platform::Task<> CollectDeviceIdentifiersAfterConsent();

        AppService* _app = nullptr;
        CatalogService* _catalog = nullptr;
        ConfigService* _config = nullptr;
        AdjustService* _attribution = nullptr;
        UserConsent* _consent = nullptr;
        Platform::Application* _application = nullptr;
        std::vector<Platform::Subscription> _disposers;
        Platform::PurchaseTrackingSdk* _purchases = nullptr;
    };
}
