#pragma once

#include "monetisation/IPurchaseLoader.h"
#include "monetisation/ProductInfo.h"
#include "monetisation/PurchaseStore.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/Subscription.h"
#include "services/Service.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Orlath
{
    class AnalyticsService;
    class CatalogService;
    class ConfigService;
    class NetworkService;
    class ProfileService;

    // The game's purchases: the store's data of a product, buying and granting a product,
    // restoring purchases. A purchase the store delivers is confirmed to it only once its
    // grant is saved, and a transaction is granted once however often it is delivered.
    class PurchaseService : public Korvane::Utilities::Services::Service
    {
    public:
        using StoreProduct = Platform::Purchasing::StoreProduct;
        using StoreProductType = Platform::Purchasing::StoreProductType;

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;
        void Construct(ProfileService& profile, ConfigService& config, CatalogService& catalog,
                       NetworkService& networkService, AnalyticsService& analytics);
        void InjectDependencies(Platform::DiContainer& container);

        // Editor-set.
        void SetStoreLogging(bool enabled) { _storeLogging = enabled; }
        void SetLoader(IPurchaseLoader* loader) { _loader = loader; }

        bool IsStoreReady() const;
        // InvalidOperationException (in the task) when the store was never initialised.
        Platform::Task<std::optional<StoreProduct>> GetProduct(std::string productId, StoreProductType type);
        Platform::Task<> LoadProducts(std::vector<Quorvex::ProductInfo> products);
        bool HasProduct(const std::string& id) const;
        bool HasProducts(const std::vector<std::string>& ids) const;
        void SetDefaultProducts(const std::vector<Quorvex::ProductInfo>& products);
        Platform::Task<Purchase::PurchaseOutcome> PurchaseProduct(Quorvex::ProductInfo product, bool showLoader,
                                                                  bool allowInitialization);
        // Grants the product into the profile. InvalidOperationException for a kind it does not know.
        void ApplyProduct(const Quorvex::ProductInfo& product);
        // Grants a purchase the store delivered, unless its transaction was granted already,
        // and confirms it to the store once the grant is on disk; a failed save leaves it
        // pending, to come again.
        void ApplyPurchase(const Quorvex::ProductInfo& product, const StoreProduct& purchased);
        // Restored items come back as untracked purchases.
        virtual void RestorePurchases();

        Platform::Event<const Quorvex::ProductInfo&>& OnPurchaseBegan() { return _onPurchaseBegan; }
        Platform::Event<const StoreProduct&>& OnProductBought() { return _onProductBought; }
        Platform::Event<const StoreProduct&>& OnUntrackedPurchaseFinished() { return _onUntrackedPurchaseFinished; }

        // Null before the service has started.
        Purchase::PurchaseStore* Store() const { return _purchaseStore.get(); }

    protected:
        Platform::Task<> InitializeAsync() override;
        void OnDestroy() override;

    private:
        bool _storeLogging = false;
        IPurchaseLoader* _loader = nullptr;
        ProfileService* _profile = nullptr;
        ConfigService* _config = nullptr;
        NetworkService* _network = nullptr;
        AnalyticsService* _analytics = nullptr;
        CatalogService* _catalog = nullptr;
        std::unique_ptr<Purchase::PurchaseStore> _purchaseStore;
        Platform::Subscription _untracked;
        Platform::Event<const Quorvex::ProductInfo&> _onPurchaseBegan;
        Platform::Event<const StoreProduct&> _onProductBought;
        Platform::Event<const StoreProduct&> _onUntrackedPurchaseFinished;
    };
}
