/*
 * Buys products from the store and grants them into the current profile. Construct supplies the
 * other services, then InitializeAsync builds the store and hands it the catalog's products.
 * PurchaseProduct runs one purchase and passes a bought product to ApplyPurchase, which grants it
 * through ApplyProduct, at most once per transaction id, and confirms it to the store after the
 * grant is saved. Untracked purchases are only passed on as an event, so granting them is up to a
 * listener that calls ApplyPurchase.
 */
#include "monetisation/PurchaseService.h"

#include "monetisation/CatalogService.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "services/AnalyticsService.h"
#include "services/BoosterPurchaseEvent.h"
#include "services/ConfigService.h"
#include "services/GameConfig.h"
#include "services/NetworkService.h"
#include "services/ProfileService.h"
#include "services/PurchaseEvent.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath
{
    using Korvane::Utilities::EnumExtensions::ToString;
    using Purchase::PurchaseOutcome;
    using Purchase::PurchaseResult;
    using Quorvex::ProductInfo;
    using Quorvex::ProductKind;

    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> PurchaseService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<CatalogService, ConfigService, ProfileService>();
    }

    void PurchaseService::Construct(ProfileService& profile, ConfigService& config, CatalogService& catalog,
                                    NetworkService& networkService, AnalyticsService& analytics)
    {
        // Kept as plain pointers that this class doesn't own, so the services must outlive their
        // use here.
        _profile = &profile;
        _config = &config;
        _catalog = &catalog;
        _network = &networkService;
        _analytics = &analytics;
    }

    void PurchaseService::InjectDependencies(Platform::DiContainer& container)
    {
        // This class's Construct hides the base one, so both are named and called, the base first.
        container.Call(*this, &Service::Construct);
        container.Call(*this, &PurchaseService::Construct);
    }

    // Reads the current profile and the catalog's purchases, so both must be available before it
    // runs.
    Platform::Task<> PurchaseService::InitializeAsync()
    {
        _purchaseStore = std::make_unique<Purchase::PurchaseStore>(_profile->Current(), _storeLogging);
        // Subscribed before the store is initialised below, so an untracked purchase delivered
        // during that step is passed on. The handler captures this, and OnDestroy drops it.
        _untracked = _purchaseStore->OnUntrackedPurchaseFinished().Subscribe(
            [this](const StoreProduct& product) { _onUntrackedPurchaseFinished.Raise(product); });
        // With an empty catalog the store object exists but isn't initialised until
        // SetDefaultProducts is called.
        if (!_catalog->Purchases().empty())
            SetDefaultProducts(_catalog->Purchases());
        return Platform::CompletedTask();
    }

    void PurchaseService::OnDestroy()
    {
        _untracked.Dispose();
    }

    bool PurchaseService::IsStoreReady() const
    {
        return _purchaseStore != nullptr && _purchaseStore->IsReady();
    }

    Platform::Task<std::optional<PurchaseService::StoreProduct>> PurchaseService::GetProduct(std::string productId,
                                                                                             StoreProductType type)
    {
        if (_purchaseStore == nullptr)
            throw Korvane::Utilities::InvalidOperationException("The purchase service hasn't started");
        return _purchaseStore->GetProductInfo(std::move(productId), type);
    }

    // The list is taken by value, so it lives as long as the coroutine. Products are fetched one
    // after another, and one that yields no data doesn't stop the rest.
    Platform::Task<> PurchaseService::LoadProducts(std::vector<ProductInfo> products)
    {
        for (const auto& product : products)
            co_await WhileAlive(GetProduct(product.Id(), product.Type()));
    }

    bool PurchaseService::HasProduct(const std::string& id) const
    {
        return _purchaseStore != nullptr && _purchaseStore->HasProductInfo(id);
    }

    bool PurchaseService::HasProducts(const std::vector<std::string>& ids) const
    {
        // An empty list gives true.
        return std::ranges::all_of(ids, [this](const std::string& id) { return HasProduct(id); });
    }

    // Dereferences the store unchecked, so call it only after InitializeAsync has created one.
    void PurchaseService::SetDefaultProducts(const std::vector<ProductInfo>& products)
    {
        Log("Set default products and initialize store. Products count: " + std::to_string(products.size()));
        std::vector<Purchase::PurchaseStore::Item> items;
        for (const auto& product : products)
            items.emplace_back(product.Id(), product.Type());
        _purchaseStore->Initialize(std::move(items));
    }

    Platform::Task<PurchaseOutcome> PurchaseService::PurchaseProduct(ProductInfo product, bool showLoader,
                                                                     bool allowInitialization)
    {
        // Raised before the network check, so listeners also hear of an attempt that ends at once
        // with NoInternet.
        _onPurchaseBegan.Raise(product);
        if (!_network->IsNetworkReachable())
            co_return PurchaseOutcome(PurchaseResult::NoInternet, Platform::Purchasing::StoreFailureReason::Unknown,
                                      std::nullopt);
        co_await WhileAlive(Platform::NextFrame());

        if (showLoader && _loader != nullptr)
        {
            const auto& platform = _config->Config().SpecificPlatform();
            // The loader has a separate config switch for each of the two mobile platforms, and on
            // others it isn't shown.
            switch (Root().Resolve<Platform::Application>().Platform())
            {
            case Platform::AppPlatform::IPhone:
                if (platform.PurchaseLoaderEnabledIos)
                    _loader->Show();
                break;
            case Platform::AppPlatform::Android:
                if (platform.PurchaseLoaderEnabledAndroid)
                    _loader->Show();
                break;
            default:
                break;
            }
        }
        std::optional<PurchaseOutcome> outcome;
        std::exception_ptr failure;
        try
        {
            outcome = co_await WhileAlive(_purchaseStore->Purchase(product.Id(), product.Type(), allowInitialization));
        }
        catch (...)
        {
            // The exception is held until the loader is hidden, then rethrown, so a failed
            // purchase doesn't leave the loader on screen.
            failure = std::current_exception();
        }
        if (_loader != nullptr)
            _loader->Hide();
        if (failure)
            std::rethrow_exception(failure);

        if (outcome->Result == PurchaseResult::Bought && outcome->Product)
        {
            // Listeners run before the grant, so they still see the profile without the new
            // boosters or the no-ads flag.
            _onProductBought.Raise(*outcome->Product);
            ApplyPurchase(product, *outcome->Product);
        }
        co_return std::move(*outcome);
    }

    void PurchaseService::ApplyProduct(const ProductInfo& product)
    {
        using namespace std::chrono;
        auto& profile = _profile->Current();
        // A last purchase at this moment, UnixEpochTicks before the Unix epoch, means there was
        // none. The span is then reported as zero instead of an enormous interval.
        const auto never =
            sys_time<Profile::UserProfile::Ticks>(Profile::UserProfile::Ticks(-Profile::UserProfile::UnixEpochTicks));
        // Must be read before UpdateLastPurchase, or the span would be measured from this purchase
        // itself. A previous purchase 90 seconds ago gives 90000 ms.
        const auto last = profile.LastPurchase();
        const auto span =
            last == never ? milliseconds::zero() : duration_cast<milliseconds>(system_clock::now() - last);
        profile.UpdateLastPurchase();
        _analytics->LogEvent(
            Analytics::Events::PurchaseEvent(product.Id(), span, profile.CurrentLevel(), profile.LastMaxCreatedId()));
        Log("ApplyProduct " + product.Id() + " " + ToString(product.Kind()) + " " + ToString(product.Type()));
        switch (product.Kind())
        {
        case ProductKind::Boosters:
            // With no bonuses nothing is added. Two bonuses with counts 3 and 5 make two
            // AddBooster calls and two booster events, besides the one purchase event above.
            if (product.Bonuses())
                for (const auto& bonus : *product.Bonuses())
                {
                    profile.AddBooster(bonus.Booster(), bonus.Count());
                    _analytics->LogEvent(Analytics::Events::BoosterPurchaseEvent(
                        bonus.Booster(), bonus.Count(), Analytics::Events::BoosterPurchaseEvent::Type::InApp,
                        profile.CurrentLevel(), profile.LastMaxCreatedId()));
                }
            return;
        case ProductKind::NoAds:
            profile.UpdateNoAds(true);
            return;
        }
        throw Korvane::Utilities::InvalidOperationException("Unexpected product kind " + ToString(product.Kind()));
    }

    void PurchaseService::ApplyPurchase(const ProductInfo& product, const StoreProduct& purchased)
    {
        if (!purchased.transactionID)
        {
            // Owned already: the store was not asked, there is nothing to confirm.
            ApplyProduct(product);
            return;
        }
        const std::string& transaction = *purchased.transactionID;
        auto& profile = _profile->Current();
        // A transaction granted before skips the grant but still reaches the confirmation below.
        // If the game stops between saving and confirming, the next delivery adds no second set of
        // boosters and only completes the purchase.
        if (profile.IsTransactionGranted(transaction))
            Log("Transaction " + transaction + " of " + product.Id() + " has been granted already");
        else if (!profile.GrantTransaction(transaction, [&] { ApplyProduct(product); }))
        {
            LogError("The grant of " + product.Id() + " isn't saved; its purchase stays unconfirmed");
            // Returning here keeps the purchase pending; confirming it would tell the store it was
            // delivered although the grant isn't on disk.
            return;
        }
        _purchaseStore->ConfirmPendingPurchase(purchased);
    }

    void PurchaseService::RestorePurchases()
    {
        // Does nothing before InitializeAsync has created the store.
        if (_purchaseStore != nullptr)
            _purchaseStore->RestorePurchases();
    }
}
