#pragma once

#include "monetisation/PurchaseOutcome.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/reactive/Event.h"
#include "platform/sdk/Purchasing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::Purchase
{
    enum class PurchaseStoreState : std::int32_t
    {
        SwitchedOff = 0,
        Loading = 1,
        Failed = 2,
        Ready = 3,
        Purchasing = 4,
    };

    // 0 to 2 as the package's initialisation failure reasons of the same names.
    enum class PurchaseStoreError : std::int32_t
    {
        PurchasingUnavailable = 0,
        NoProductsAvailable = 1,
        AppNotKnown = 2,
        EmptyItemsCollection = 3,
        Unknown = 4,
        NoError = 5,
    };

    // The purchasing package as awaitable operations with explicit states, and its listener.
    // One purchase at a time. A delivered purchase is answered Pending: the caller confirms
    // it (ConfirmPendingPurchase) once its grant is saved, so nothing paid for is lost when
    // the game stops first; the store delivers it again at the next start.
    class PurchaseStore final : public Platform::Purchasing::IStoreListener
    {
    public:
        using StoreProduct = Platform::Purchasing::StoreProduct;
        using StoreProductType = Platform::Purchasing::StoreProductType;
        using Item = std::pair<std::string, StoreProductType>;

        PurchaseStore(Profile::UserProfile& profile, bool loggingEnabled);
        ~PurchaseStore() override;
        PurchaseStore(const PurchaseStore&) = delete;
        PurchaseStore& operator=(const PurchaseStore&) = delete;

        PurchaseStoreState State() const { return _state; }
        PurchaseStoreError Error() const { return _error; }
        bool IsReady() const { return _state == PurchaseStoreState::Ready; }

        // A purchase completed outside Purchase (restored, deferred, finished after a restart,
        // or of another product than the one being bought), still to be confirmed.
        Platform::Event<const StoreProduct&>& OnUntrackedPurchaseFinished() { return _onUntrackedPurchaseFinished; }

        void Initialize(std::vector<Item> items);
        // Concurrent calls share one run.
        Platform::Task<PurchaseStoreState> InitializeAsync(std::vector<Item> items);
        bool HasProductInfo(std::string_view productId) const;
        // Fetched from the store when the controller does not know the id yet.
        // InvalidOperationException before any successful initialisation.
        Platform::Task<std::optional<StoreProduct>> GetProductInfo(std::string productId, StoreProductType type);
        Platform::Task<PurchaseOutcome> Purchase(std::string id, StoreProductType type, bool allowInitialization);
        // Restored items arrive as untracked purchases (the iPhone store only).
        void RestorePurchases();
        // The purchase's grant is saved: the store may forget its transaction.
        void ConfirmPendingPurchase(const StoreProduct& product);

        void OnInitializeFailed(Platform::Purchasing::StoreInitFailureReason reason) override;
        Platform::Purchasing::PurchaseProcessingResult ProcessPurchase(
            const Platform::Purchasing::PurchaseEventArgs& purchase) override;
        void OnPurchaseFailed(const StoreProduct& product, Platform::Purchasing::StoreFailureReason reason) override;
        void OnInitialized(Platform::Purchasing::IStoreController& controller,
                           Platform::Purchasing::IExtensionProvider& extensions) override;

    private:
        Platform::Task<PurchaseStoreError> LoadStore(std::vector<Item> items);
        Platform::Task<bool> FetchNewProductFromStore(std::string productId, StoreProductType type);
        Platform::Task<PurchaseOutcome> PurchaseInState(std::string id, StoreProductType type);
        Platform::Task<> RestoreAsync();
        void Log(std::string_view message) const;
        void LogError(std::string_view message) const;

        std::optional<Platform::TaskCompletionSource<PurchaseStoreState>> _initToken;
        std::optional<Platform::TaskCompletionSource<PurchaseStoreError>> _loadToken;
        std::optional<Platform::TaskCompletionSource<PurchaseOutcome>> _purchaseToken;
        Profile::UserProfile* _profile;
        bool _loggingEnabled;
        Platform::Purchasing::IStoreController* _controller = nullptr;
        Platform::Purchasing::IExtensionProvider* _extension = nullptr;
        Platform::Event<const StoreProduct&> _onUntrackedPurchaseFinished;
        PurchaseStoreState _state = PurchaseStoreState::SwitchedOff;
        PurchaseStoreError _error = PurchaseStoreError::NoError;
        // The product the running purchase asked the store for.
        std::string _purchasingId;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Purchase::PurchaseStoreState>
{
    using E = Korvane::Orlath::Purchase::PurchaseStoreState;
    static constexpr EnumMember<E> Members[] = {{E::SwitchedOff, "SwitchedOff"},
                                                {E::Loading, "Loading"},
                                                {E::Failed, "Failed"},
                                                {E::Ready, "Ready"},
                                                {E::Purchasing, "Purchasing"}};
};

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Purchase::PurchaseStoreError>
{
    using E = Korvane::Orlath::Purchase::PurchaseStoreError;
    static constexpr EnumMember<E> Members[] = {{E::PurchasingUnavailable, "PurchasingUnavailable"},
                                                {E::NoProductsAvailable, "NoProductsAvailable"},
                                                {E::AppNotKnown, "AppNotKnown"},
                                                {E::EmptyItemsCollection, "EmptyItemsCollection"},
                                                {E::Unknown, "Unknown"},
                                                {E::NoError, "NoError"}};
};
