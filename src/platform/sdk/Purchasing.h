#pragma once

#include "platform/async/Task.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The in-app purchasing package as the game sees it: a catalogue handed over at
// initialisation, a controller for products, fetches and purchases, and a listener that the
// package calls back on the main thread. On the desktop the package is the store simulator
// (StoreSimulator.h); without one, initialisation fails with PurchasingUnavailable.
namespace Platform::Purchasing
{
    enum class StoreProductType : std::int32_t
    {
        Consumable = 0,
        NonConsumable = 1,
        Subscription = 2,
    };

    enum class StoreFailureReason : std::int32_t
    {
        PurchasingUnavailable = 0,
        ExistingPurchasePending = 1,
        ProductUnavailable = 2,
        SignatureInvalid = 3,
        UserCancelled = 4,
        PaymentDeclined = 5,
        DuplicateTransaction = 6,
        Unknown = 7,
    };

    // Other values may be reported too.
    enum class StoreInitFailureReason : std::int32_t
    {
        PurchasingUnavailable = 0,
        NoProductsAvailable = 1,
        AppNotKnown = 2,
    };

    // What the game answers to a delivered purchase: Complete lets the store forget it;
    // Pending keeps it until ConfirmPendingPurchase, delivering it again at the next start.
    enum class PurchaseProcessingResult : std::int32_t
    {
        Complete = 0,
        Pending = 1,
    };

    struct ProductDefinition
    {
        std::string id;
        StoreProductType type = StoreProductType::Consumable;

        bool operator==(const ProductDefinition&) const = default;
    };

    struct ProductMetadata
    {
        std::string localizedTitle;
        // A decimal, as text ("2.99").
        std::string localizedPrice;
        std::string localizedPriceString;
        std::string isoCurrencyCode;

        bool operator==(const ProductMetadata&) const = default;
    };

    struct StoreProduct
    {
        ProductDefinition definition;
        ProductMetadata metadata;
        // An owned non-consumable (or subscription) the store holds a receipt for.
        bool hasReceipt = false;
        // Set on a delivered purchase.
        std::optional<std::string> transactionID;

        bool operator==(const StoreProduct&) const = default;
    };

    struct PurchaseEventArgs
    {
        StoreProduct purchasedProduct;
    };

    class IStoreController
    {
    public:
        virtual ~IStoreController() = default;

        virtual std::vector<StoreProduct> products() const = 0;
        // Null when the controller does not know the id.
        virtual std::optional<StoreProduct> WithID(std::string_view id) const = 0;
        virtual void FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                                             std::function<void(StoreInitFailureReason)> onFailure) = 0;
        virtual void InitiatePurchase(const std::string& productId) = 0;
        // Ends a purchase answered Pending: the store forgets the transaction.
        virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
    };

    // The iPhone store's extra: purchases made on another install come back as purchases.
    class IAppleExtensions
    {
    public:
        virtual ~IAppleExtensions() = default;
        virtual void RestoreTransactions(std::function<void(bool)> onDone) = 0;
    };

    class IExtensionProvider
    {
    public:
        virtual ~IExtensionProvider() = default;
        // Null on other stores.
        virtual IAppleExtensions* GetAppleExtensions() = 0;
    };

    class IStoreListener
    {
    public:
        virtual ~IStoreListener() = default;
        virtual void OnInitializeFailed(StoreInitFailureReason reason) = 0;
        virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) = 0;
        virtual void OnPurchaseFailed(const StoreProduct& product, StoreFailureReason reason) = 0;
        virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    };

    class ConfigurationBuilder
    {
    public:
        // With the standard purchasing module.
        static ConfigurationBuilder Instance() { return {}; }
        ConfigurationBuilder& AddProduct(std::string id, StoreProductType type)
        {
            _products.push_back({std::move(id), type});
            return *this;
        }
        const std::vector<ProductDefinition>& Products() const { return _products; }

    private:
        std::vector<ProductDefinition> _products;
    };

    // The process's purchasing package.
    class IPurchasingPackage
    {
    public:
        virtual ~IPurchasingPackage() = default;
        virtual void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) = 0;
        // The listener is going away: nothing is reported to it any more.
        virtual void Detach(IStoreListener& listener) = 0;
    };

    class PurchasingPackage
    {
    public:
        // Null when none is installed.
        static IPurchasingPackage* Current();
        static void SetCurrent(IPurchasingPackage* package);

        // Reports to listener; without a package, OnInitializeFailed(PurchasingUnavailable)
        // at once.
        static void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder);
        static void Detach(IStoreListener& listener);
    };

    // The platform's services layer that must be up before purchasing starts.
    Task<> InitializeServicesAsync();
}

template <>
struct Korvane::Utilities::EnumTraits<Platform::Purchasing::StoreProductType>
{
    using E = Platform::Purchasing::StoreProductType;
    static constexpr EnumMember<E> Members[] = {
        {E::Consumable, "Consumable"}, {E::NonConsumable, "NonConsumable"}, {E::Subscription, "Subscription"}};
};

template <>
struct Korvane::Utilities::EnumTraits<Platform::Purchasing::StoreFailureReason>
{
    using E = Platform::Purchasing::StoreFailureReason;
    static constexpr EnumMember<E> Members[] = {{E::PurchasingUnavailable, "PurchasingUnavailable"},
                                                {E::ExistingPurchasePending, "ExistingPurchasePending"},
                                                {E::ProductUnavailable, "ProductUnavailable"},
                                                {E::SignatureInvalid, "SignatureInvalid"},
                                                {E::UserCancelled, "UserCancelled"},
                                                {E::PaymentDeclined, "PaymentDeclined"},
                                                {E::DuplicateTransaction, "DuplicateTransaction"},
                                                {E::Unknown, "Unknown"}};
};

template <>
struct Korvane::Utilities::EnumTraits<Platform::Purchasing::StoreInitFailureReason>
{
    using E = Platform::Purchasing::StoreInitFailureReason;
    static constexpr EnumMember<E> Members[] = {{E::PurchasingUnavailable, "PurchasingUnavailable"},
                                                {E::NoProductsAvailable, "NoProductsAvailable"},
                                                {E::AppNotKnown, "AppNotKnown"}};
};
