/*
 * Turns the purchasing package's listener callbacks into awaitable tasks by means of a small state
 * machine and completion tokens. Initialisation starts from SwitchedOff or Failed and ends in
 * Ready or Failed, with Loading while the package works. A purchase moves Ready to Purchasing and
 * back, and waits for ProcessPurchase or OnPurchaseFailed. The callbacks answer a token only when
 * the state fits, so state and token must be set before the package is called. A purchase that
 * matches no running request is raised as an event instead.
 */
#include "monetisation/PurchaseStore.h"

#include "platform/async/OperationCanceledException.h"
#include "platform/log/Log.h"
#include "services/UserProfile.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Purchase
{
    using namespace Platform::Purchasing;
    using Korvane::Utilities::EnumExtensions::ToString;

    namespace
    {
        constexpr const char* ClassName = "PurchaseStore";

        std::string Named(StoreProductType type)
        {
            return ToString(type);
        }
    }

    PurchaseStore::PurchaseStore(Profile::UserProfile& profile, bool loggingEnabled)
        : _profile(&profile), _loggingEnabled(loggingEnabled)
    {
    }

    PurchaseStore::~PurchaseStore()
    {
        PurchasingPackage::Detach(*this);
        // Nothing will answer the waits still running.
        if (auto token = _purchaseToken)
            token->TrySetCanceled();
        // Each optional is copied before it is cancelled: a coroutine that resumes at once may
        // reset the member, while the copy stays valid.
        if (auto token = _loadToken)
            token->TrySetCanceled();
    }

    void PurchaseStore::Log(std::string_view message) const
    {
        if (_loggingEnabled)
            Platform::Log::Info(Platform::Log::Tagged({ClassName, ToString(_state)}, message));
    }

    // Not subject to _loggingEnabled, so errors are written even when ordinary logging is off.
    void PurchaseStore::LogError(std::string_view message) const
    {
        Platform::Log::Error(Platform::Log::Tagged({ClassName, ToString(_state)}, message));
    }

    void PurchaseStore::Initialize(std::vector<Item> items)
    {
        // Nobody awaits this run, so its result is read afterwards from State() and Error().
        InitializeAsync(std::move(items)).Forget();
    }

    Platform::Task<PurchaseStoreState> PurchaseStore::InitializeAsync(std::vector<Item> items)
    {
        Log("Initialize called");
        if (_state == PurchaseStoreState::Ready || _state == PurchaseStoreState::Purchasing)
        {
            Log("Initialization already successfully has finished. Current state is " + ToString(_state));
            co_return _state;
        }
        if (_initToken)
        {
            Log("There is another initialization in process. Just wait for it...");
            // The running initialisation keeps its own item list; the items of this call are
            // dropped.
            co_return co_await _initToken->GetTask();
        }
        if (_state != PurchaseStoreState::SwitchedOff && _state != PurchaseStoreState::Failed)
            throw Korvane::Utilities::InvalidOperationException(std::string("Unexpected ") + ClassName + " state - " +
                                                                ToString(_state));
        // Set before the first wait, so a call that arrives while the store loads joins this run.
        // The local copy outlives the reset of the member below.
        const auto token = _initToken.emplace();
        const PurchaseStoreError error = co_await LoadStore(std::move(items));
        // An empty item list skips Loading: LoadStore returns EmptyItemsCollection at once and a
        // SwitchedOff store goes straight to Failed, from where it can be tried again.
        _state = error == PurchaseStoreError::NoError ? PurchaseStoreState::Ready : PurchaseStoreState::Failed;
        _error = error;
        Log("Initialization finished with state " + ToString(_state) + " and error " + ToString(error));
        // Cleared before the waiters are answered, so one that sees Failed and calls
        // InitializeAsync again starts a new run instead of awaiting the finished one.
        _initToken.reset();
        token.TrySetResult(_state);
        co_return _state;
    }

    Platform::Task<PurchaseStoreError> PurchaseStore::LoadStore(std::vector<Item> items)
    {
        if (items.empty())
        {
            Log("Can't load store because items default collection is empty");
            co_return PurchaseStoreError::EmptyItemsCollection;
        }
        // The package's answer is dropped unless the state is Loading and _loadToken exists, so
        // both are set before it is called. Otherwise the wait below would not end.
        _state = PurchaseStoreState::Loading;
        _error = PurchaseStoreError::NoError;
        const auto load = _loadToken.emplace();
        try
        {
            Log("Prepare configuration builder based catalog");
            auto builder = ConfigurationBuilder::Instance();
            Log("Adding items. Count: " + std::to_string(items.size()));
            for (const auto& [id, type] : items)
            {
                Log("Add " + id + " - " + Named(type));
                builder.AddProduct(id, type);
            }
            Log("Initializing platform services");
            co_await InitializeServicesAsync();
            Log("Initializing purchasing");
            PurchasingPackage::Initialize(*this, builder);
            Log("Waiting for internal initialization");
            const PurchaseStoreError result = co_await load.GetTask();
            Log("Internal initialization finished. Success: " + ToString(result));
            co_return result;
        }
        catch (const Platform::OperationCanceledException&)
        {
            // Cancellation must not become an ordinary Unknown result, because InitializeAsync
            // would then go on to write the state of a store that may be in its destructor.
            throw;
        }
        catch (const std::exception& error)
        {
            Log(std::string("Failed to initialize:\n") + error.what());
            load.TrySetResult(PurchaseStoreError::Unknown);
            co_return PurchaseStoreError::Unknown;
        }
    }

    bool PurchaseStore::HasProductInfo(std::string_view productId) const
    {
        return _controller != nullptr && _controller->WithID(productId).has_value();
    }

    Platform::Task<std::optional<StoreProduct>> PurchaseStore::GetProductInfo(std::string productId,
                                                                              StoreProductType type)
    {
        // The controller is tested rather than Ready, because PurchaseInState calls this while the
        // state is Purchasing.
        if (_controller == nullptr)
        {
            const std::string message = std::string("trying to get product info but ") + ClassName +
                                        " still not ready. Current state is " + ToString(_state);
            Log(message);
            throw Korvane::Utilities::InvalidOperationException(message);
        }
        Log("Getting product information from local data");
        auto product = _controller->WithID(productId);
        if (!product)
        {
            Log("There is no local data for product " + productId);
            // The fetch's own answer is not used; the second lookup decides whether the product is
            // known.
            co_await FetchNewProductFromStore(productId, type);
            product = _controller->WithID(productId);
            if (!product)
            {
                Log("Can't find information about product " + productId);
                co_return std::nullopt;
            }
        }
        Log(productId + ": Title=" + product->metadata.localizedTitle + "; Price=" + product->metadata.localizedPrice);
        co_return product;
    }

    Platform::Task<bool> PurchaseStore::FetchNewProductFromStore(std::string productId, StoreProductType type)
    {
        Log("FetchNewProductFromStore for '" + productId + "' and type '" + Named(type) + "'");
        // The callbacks hold copies that share one result with this source. A failed fetch comes
        // back as false, not as an exception.
        Platform::TaskCompletionSource<bool> fetched;
        Log("Waiting for internal fetching");
        _controller->FetchAdditionalProducts(
            {{productId, type}},
            [this, fetched, productId] {
                Log("Successfully got information about product " + productId);
                fetched.TrySetResult(true);
            },
            [this, fetched, productId](StoreInitFailureReason reason) {
                Log("Failed to get information about product " + productId + ". Reason: " + ToString(reason));
                fetched.TrySetResult(false);
            });
        co_return co_await fetched.GetTask();
    }

    Platform::Task<PurchaseOutcome> PurchaseStore::Purchase(std::string id, StoreProductType type,
                                                            bool allowInitialization)
    {
        Log("Purchase " + id + " with type " + Named(type));
        // A store not yet set up is started with just this product. If an initialisation is
        // already running it is joined, and GetProductInfo may have to fetch the product later.
        // During another purchase InitializeAsync returns Purchasing at once, and the check below
        // refuses this call.
        if (allowInitialization && _state != PurchaseStoreState::Ready)
        {
            std::vector<Item> single;
            single.emplace_back(id, type);
            auto initialization = InitializeAsync(std::move(single));
            co_await initialization;
        }
        if (_state != PurchaseStoreState::Ready)
            co_return PurchaseOutcome(PurchaseResult::StoreNotReady, StoreFailureReason::Unknown, std::nullopt);

        // No wait lies between the check and this assignment, so a second call finds Purchasing
        // and gets StoreNotReady.
        _state = PurchaseStoreState::Purchasing;
        std::exception_ptr failure;
        std::optional<PurchaseOutcome> outcome;
        try
        {
            outcome = co_await PurchaseInState(std::move(id), type);
        }
        catch (...)
        {
            // Kept and rethrown later, so that the clean-up runs after success and failure alike.
            // Without it the store would stay in Purchasing and refuse later purchases.
            failure = std::current_exception();
        }
        _state = PurchaseStoreState::Ready;
        _purchaseToken.reset();
        _purchasingId.clear();
        if (failure)
            std::rethrow_exception(failure);
        co_return std::move(*outcome);
    }

    Platform::Task<PurchaseOutcome> PurchaseStore::PurchaseInState(std::string id, StoreProductType type)
    {
        const auto product = co_await GetProductInfo(id, type);
        if (!product)
        {
            Log("Purchase " + id + " failed because no data about product " + id);
            co_return PurchaseOutcome(PurchaseResult::UnknownProduct, StoreFailureReason::Unknown, std::nullopt);
        }
        // An owned product that is not consumable is answered as bought without asking the store.
        // A consumable goes on to the store even with a receipt, since it can be bought again.
        if (product->definition.type != StoreProductType::Consumable && product->hasReceipt)
        {
            Log("Product " + id + " already has bought.");
            co_return PurchaseOutcome(*product);
        }
        // Token and id are in place before the store is asked, because ProcessPurchase checks both
        // and may be called from inside InitiatePurchase. Without them the purchase would count as
        // untracked.
        const auto token = _purchaseToken.emplace();
        _purchasingId = id;
        Log("InitiatePurchase " + id);
        _controller->InitiatePurchase(id);
        const PurchaseOutcome outcome = co_await token.GetTask();
        Log("Internal purchase of " + id + " has finished with result " + outcome.ToString());
        co_return outcome;
    }

    void PurchaseStore::RestorePurchases()
    {
        RestoreAsync().Forget();
    }

    Platform::Task<> PurchaseStore::RestoreAsync()
    {
        Log("Call RestorePurchases");
        // The result of the wait is not used; the state check that follows decides, and it also
        // turns the call away during a purchase.
        if (_initToken)
            co_await _initToken->GetTask();
        if (_state != PurchaseStoreState::Ready)
        {
            LogError("Store isn't ready to restore purchases");
            co_return;
        }
        if (_extension == nullptr)
            co_return;
        if (auto* apple = _extension->GetAppleExtensions())
            apple->RestoreTransactions([](bool) {});
        else
            Log("RestorePurchases supported only for IAppleExtensions");
    }

    void PurchaseStore::ConfirmPendingPurchase(const StoreProduct& product)
    {
        if (_controller == nullptr || !product.transactionID)
            return;
        Log("Confirm purchase of " + product.definition.id + " (" + *product.transactionID + ")");
        _controller->ConfirmPendingPurchase(product);
    }

    void PurchaseStore::OnInitializeFailed(StoreInitFailureReason reason)
    {
        // The state belongs in this test because _loadToken stays set after a load has ended.
        if (_state != PurchaseStoreState::Loading || !_loadToken)
        {
            Log("OnInitializeFailed called but state already " + ToString(_state));
            return;
        }
        Log("Store initialization failed with error " + ToString(reason));
        // The cast relies on both enums sharing the numbers of the three reasons named below. A
        // reason of 3 would read as EmptyItemsCollection, so all others become Unknown.
        auto error = static_cast<PurchaseStoreError>(reason);
        if (reason != StoreInitFailureReason::PurchasingUnavailable &&
            reason != StoreInitFailureReason::NoProductsAvailable && reason != StoreInitFailureReason::AppNotKnown)
        {
            Log("Initialization failure reason " + ToString(reason) + " is handled as Unknown");
            error = PurchaseStoreError::Unknown;
        }
        const auto token = *_loadToken;
        token.TrySetResult(error);
    }

    void PurchaseStore::OnInitialized(IStoreController& controller, IExtensionProvider& extensions)
    {
        if (_state != PurchaseStoreState::Loading || !_loadToken)
        {
            Log("OnInitialized called but state already " + ToString(_state));
            return;
        }
        // Stored before the token is answered, since a resumed caller may use the controller as
        // soon as the state is Ready.
        _controller = &controller;
        _extension = &extensions;
        const auto token = *_loadToken;
        token.TrySetResult(PurchaseStoreError::NoError);
    }

    PurchaseProcessingResult PurchaseStore::ProcessPurchase(const PurchaseEventArgs& purchase)
    {
        const StoreProduct& product = purchase.purchasedProduct;
        _profile->UpdateInAppStatus(::Quorvex::InAppStatus::Purchased);
        // Only the product being bought completes the running purchase; any other goes the
        // untracked way, so the tapped one is not granted unpaid nor the paid one lost.
        if (_state == PurchaseStoreState::Purchasing && _purchaseToken && product.definition.id == _purchasingId)
        {
            Log(product.definition.id + " successfully purchased. Type: " + Named(product.definition.type));
            // Answering may resume Purchase, which resets _purchaseToken, so the call is made on a
            // copy.
            const auto token = *_purchaseToken;
            token.TrySetResult(PurchaseOutcome(product));
        }
        else
        {
            Log("There is external purchase: " + product.definition.id +
                " successfully finished. Type: " + Named(product.definition.type));
            _onUntrackedPurchaseFinished.Raise(product);
        }
        // Confirmed once the grant is saved.
        return PurchaseProcessingResult::Pending;
    }

    void PurchaseStore::OnPurchaseFailed(const StoreProduct& product, StoreFailureReason reason)
    {
        if (_state != PurchaseStoreState::Purchasing || !_purchaseToken)
        {
            Log("OnPurchaseFailed called but state is " + ToString(_state) + " (should be Purchasing)");
            return;
        }
        Log("Failed to purchase " + product.definition.id + ". Reason: " + ToString(reason));
        const auto token = *_purchaseToken;
        // A store failure reaches the caller of Purchase as a normal outcome with its reason, not
        // as an exception.
        token.TrySetResult(PurchaseOutcome(PurchaseResult::StoreError, reason, std::nullopt));
    }
}
