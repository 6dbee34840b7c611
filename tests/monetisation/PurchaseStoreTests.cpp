/*
 * Tests PurchaseStore against the store simulator, with a profile but none of the services around
 * it. The store starts SwitchedOff, goes through Loading to Ready or Failed, and is Purchasing
 * while a purchase runs. Most answers come from the simulator as Await runs frames; some tests
 * call the store's listener methods directly, to deliver a report at a moment or with a value the
 * simulator wouldn't give. Purchases that no running call is waiting for arrive through the
 * untracked event, which the fixture collects in a list.
 */
#include "PurchaseTestSupport.h"

#include "utilities/Exceptions.h"

#include <functional>

using namespace PurchaseTest;
using Korvane::Orlath::Purchase::PurchaseOutcome;
using Korvane::Orlath::Purchase::PurchaseResult;
using Korvane::Orlath::Purchase::PurchaseStore;
using Korvane::Orlath::Purchase::PurchaseStoreError;
using Korvane::Orlath::Purchase::PurchaseStoreState;
using Platform::Purchasing::StoreFailureReason;
using Platform::Purchasing::StoreProduct;

namespace
{
    // The base class is built first, so the data folder exists and the simulator is the current
    // package before the store is made. The members then follow in order: the profile before the
    // store that is given it, and the list before the subscription that fills it.
    struct StoreFixture : StoreWorld
    {
        Korvane::Orlath::Profile::UserProfile profile{cleanup.Folder / "profile"};
        std::optional<PurchaseStore> store{std::in_place, profile, true};
        std::vector<StoreProduct> untracked;
        Platform::Subscription subscription =
            store->OnUntrackedPurchaseFinished().Subscribe([this](const StoreProduct& p) { untracked.push_back(p); });

        explicit StoreFixture(const std::string& script = Catalogue, bool apple = false) : StoreWorld(script, apple) {}
        // Ends the store first, while the subscription, the list, the profile and the simulator
        // are still alive. Left to the reverse order of members, the subscription and the list
        // would go before the store.
        ~StoreFixture() { store.reset(); }

        // Returns the state reached without checking it, since one test expects Failed here.
        // "extra" is left out so that a later lookup has to fetch it.
        PurchaseStoreState Ready()
        {
            return Await(store->InitializeAsync(
                {{"gems", StoreProductType::Consumable}, {"premium", StoreProductType::NonConsumable}}));
        }
    };
}

TEST(PurchaseStore, AnEmptyCatalogueFailsWithoutTouchingThePackage)
{
    StoreFixture world;
    auto state = world.store->InitializeAsync({});
    // Completed before a frame has run, and the count of initialisations below stays at 0: the
    // empty list is refused by the store itself.
    ASSERT_TRUE(state.IsCompleted());
    EXPECT_EQ(state.Result(), PurchaseStoreState::Failed);
    EXPECT_EQ(world.store->Error(), PurchaseStoreError::EmptyItemsCollection);
    EXPECT_EQ(world.sim->Initializations(), 0);
}

TEST(PurchaseStore, TwoInitialisationsBeforeTheAnswerShareOneLoad)
{
    StoreFixture world;
    auto first = world.store->InitializeAsync({{"gems", StoreProductType::Consumable}});
    // The second call joins the load already in progress and its own list is dropped. It still
    // answers Ready, so Ready alone doesn't tell a caller that its products are loaded;
    // HasProductInfo does.
    auto second = world.store->InitializeAsync({{"premium", StoreProductType::NonConsumable}});
    EXPECT_EQ(world.Await(first), PurchaseStoreState::Ready);
    EXPECT_EQ(world.Await(second), PurchaseStoreState::Ready);
    EXPECT_EQ(world.sim->Initializations(), 1);
    EXPECT_TRUE(world.store->HasProductInfo("gems"));
    EXPECT_FALSE(world.store->HasProductInfo("premium")) << "the second catalogue was not loaded";
    EXPECT_TRUE(world.root.log.Contains("[PurchaseStore][Loading]: There is another initialization in process"));
}

TEST(PurchaseStore, AFailedInitialisationIsTriedAgainByAPurchaseAllowedToInitialiseWithItsOneProduct)
{
    // The script lists one failure, so the first initialisation fails with AppNotKnown and the
    // second succeeds, which makes the count 2 below.
    StoreFixture world(R"({"products": [{"id": "gems", "type": "consumable", "title": "Gems", "price": "0.99",
                           "currency": "USD"}, {"id": "premium", "type": "nonConsumable", "title": "Premium",
                           "price": "4.99", "currency": "USD"}],
                           "initialization": {"failures": ["AppNotKnown"]}})");
    EXPECT_EQ(world.Ready(), PurchaseStoreState::Failed);
    EXPECT_EQ(world.store->Error(), PurchaseStoreError::AppNotKnown);

    // The last argument lets the purchase initialise the store. It loads just the product being
    // bought, so "premium" is unknown afterwards although Ready had asked for both.
    const auto outcome = world.Await(world.store->Purchase("gems", StoreProductType::Consumable, true));
    EXPECT_EQ(outcome.Result, PurchaseResult::Bought);
    EXPECT_EQ(world.sim->Initializations(), 2);
    EXPECT_TRUE(world.store->HasProductInfo("gems"));
    EXPECT_FALSE(world.store->HasProductInfo("premium")) << "initialised with the one product only";
    EXPECT_EQ(world.store->Error(), PurchaseStoreError::NoError);
}

TEST(PurchaseStore, AnOwnedNonConsumableAnswersBoughtWithoutTheDialog)
{
    StoreFixture world;
    // The fixture's constructor has already made a simulator, so the state written here needs a
    // new one from Install. Both steps come before Ready, so that the store initialises against
    // the simulator that knows of the owned product.
    WriteStoreState(world.cleanup.Folder, R"({"owned": ["premium"], "unconfirmed": [], "nextTransaction": 5})");
    world.Install(Catalogue);
    world.Ready();
    const auto outcome = world.Await(world.store->Purchase("premium", StoreProductType::NonConsumable, false));
    EXPECT_EQ(outcome.Result, PurchaseResult::Bought);
    ASSERT_TRUE(outcome.Product.has_value());
    EXPECT_TRUE(outcome.Product->hasReceipt);
    // A Bought outcome can therefore lack a transaction, and callers have to check for one before
    // they use it.
    EXPECT_FALSE(outcome.Product->transactionID.has_value()) << "nothing to confirm";
    EXPECT_EQ(world.sim->Dialogs(), 0);
    EXPECT_TRUE(world.root.log.Contains("Product premium already has bought."));
}

TEST(PurchaseStore, EveryWayAPurchaseEndsIsReportedAndLeavesTheStoreReady)
{
    // The before step runs once the store is initialised, if it is at all, and may be null.
    // Unknown is also the reason given for a successful purchase, so the result has to be read
    // first and the reason matters for StoreError.
    struct Case
    {
        const char* name;
        std::function<void(StoreFixture&)> before;
        const char* id;
        bool initialise;
        PurchaseResult result;
        StoreFailureReason reason;
        PurchaseStoreState after;
    };
    const Case cases[] = {
        {"bought", nullptr, "gems", true, PurchaseResult::Bought, StoreFailureReason::Unknown,
         PurchaseStoreState::Ready},
        {"cancelled", [](StoreFixture& w) { w.sim->SetAnswer(Platform::StoreSimulator::Answer::Cancel); }, "gems", true,
         PurchaseResult::StoreError, StoreFailureReason::UserCancelled, PurchaseStoreState::Ready},
        {"declined", [](StoreFixture& w) { w.sim->SetAnswer(Platform::StoreSimulator::Answer::Decline); }, "gems", true,
         PurchaseResult::StoreError, StoreFailureReason::PaymentDeclined, PurchaseStoreState::Ready},
        {"unknown product", nullptr, "nothing", true, PurchaseResult::UnknownProduct, StoreFailureReason::Unknown,
         PurchaseStoreState::Ready},
        {"not ready", nullptr, "gems", false, PurchaseResult::StoreNotReady, StoreFailureReason::Unknown,
         PurchaseStoreState::SwitchedOff},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreFixture world;
        if (c.initialise)
            world.Ready();
        // Calling an empty std::function throws, so the cases with nullptr have to be skipped.
        if (c.before)
            c.before(world);
        const auto outcome = world.Await(world.store->Purchase(c.id, StoreProductType::Consumable, false));
        EXPECT_EQ(outcome.Result, c.result);
        EXPECT_EQ(outcome.FailReason, c.reason);
        // A product comes with Bought alone; in the other cases there is none to read.
        EXPECT_EQ(outcome.Product.has_value(), c.result == PurchaseResult::Bought);
        EXPECT_EQ(world.store->State(), c.after);
        EXPECT_TRUE(world.untracked.empty());
    }
}

TEST(PurchaseStore, ASecondPurchaseWhileOneRunsIsNotReadyAndTheFirstStillEnds)
{
    StoreFixture world;
    world.Ready();
    auto first = world.store->Purchase("gems", StoreProductType::Consumable, false);
    // The dialog answers after 100 ms, so two frames leave it open. The assertion below stops the
    // test if the purchase is no longer running, as the rest would then prove nothing.
    world.root.engine.RunFrames(2);
    ASSERT_EQ(world.store->State(), PurchaseStoreState::Purchasing);
    // Being allowed to initialise doesn't help here: the store is busy, and the call is answered
    // at once, without a queue.
    auto second = world.store->Purchase("premium", StoreProductType::NonConsumable, true);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result().Result, PurchaseResult::StoreNotReady);
    EXPECT_EQ(world.Await(first).Result, PurchaseResult::Bought);
    EXPECT_EQ(world.store->State(), PurchaseStoreState::Ready);
}

TEST(PurchaseStore, APurchaseOfAnotherProductReportedDuringOneGoesTheUntrackedWay)
{
    StoreFixture world;
    world.Ready();
    auto running = world.store->Purchase("gems", StoreProductType::Consumable, false);
    world.root.engine.RunFrames(2);
    StoreProduct other{{"premium", StoreProductType::NonConsumable}, {}, true, std::string("t-77")};
    // Delivered as the package would do it while "gems" is being bought. The ids differ, so the
    // product goes to the untracked subscribers and the running task stays open. Pending tells the
    // package to keep the transaction until it is confirmed.
    EXPECT_EQ(world.store->ProcessPurchase({other}), Platform::Purchasing::PurchaseProcessingResult::Pending);
    EXPECT_FALSE(running.IsCompleted()) << "the running purchase waits for its own product";
    ASSERT_EQ(world.untracked.size(), 1u);
    EXPECT_EQ(world.untracked[0], other);

    const auto outcome = world.Await(running);
    EXPECT_EQ(outcome.Result, PurchaseResult::Bought);
    EXPECT_EQ(outcome.Product->definition.id, "gems");
    // No service is present in this fixture, so the status in the profile is set by the store
    // itself.
    EXPECT_EQ(world.profile.InAppStatus(), Quorvex::InAppStatus::Purchased);
}

TEST(PurchaseStore, ADeliveredPurchaseStaysWithTheStoreUntilConfirmed)
{
    StoreFixture world;
    world.Ready();
    const auto outcome = world.Await(world.store->Purchase("premium", StoreProductType::NonConsumable, false));
    // Guards the dereferences below; a failed assertion ends the test before they are reached.
    ASSERT_TRUE(outcome.Product && outcome.Product->transactionID);
    ASSERT_EQ(world.sim->Unconfirmed().size(), 1u);
    EXPECT_EQ(world.sim->Unconfirmed()[0].TransactionId, *outcome.Product->transactionID);
    // The product counts as owned before it is confirmed. Confirming only takes it off the
    // unconfirmed list, so ownership alone doesn't show that a purchase has been dealt with.
    EXPECT_EQ(world.sim->Owned(), std::vector<std::string>{"premium"});

    world.store->ConfirmPendingPurchase(*outcome.Product);
    EXPECT_TRUE(world.sim->Unconfirmed().empty());
}

TEST(PurchaseStore, ProductDataComesFromTheControllerOrAFetch)
{
    StoreFixture world;
    // The call itself doesn't throw when the store isn't ready. It returns a completed task that
    // holds the exception, and Result throws it.
    auto early = world.store->GetProductInfo("gems", StoreProductType::Consumable);
    ASSERT_TRUE(early.IsCompleted());
    try
    {
        early.Result();
        ADD_FAILURE() << "looked up before initialisation";
    }
    catch (const Korvane::Utilities::InvalidOperationException& error)
    {
        EXPECT_STREQ(error.what(),
                     "trying to get product info but PurchaseStore still not ready. Current state is SwitchedOff");
    }

    world.Ready();
    const auto gems = world.Await(world.store->GetProductInfo("gems", StoreProductType::Consumable));
    ASSERT_TRUE(gems.has_value());
    EXPECT_EQ(gems->metadata.localizedPrice, "0.99");
    EXPECT_TRUE(world.root.log.Contains("gems: Title=Gems; Price=0.99"));

    EXPECT_FALSE(world.store->HasProductInfo("extra"));
    // The catalogue marks "extra" as fetchOnly and Ready didn't ask for it, so the lookup has to
    // go to the store. The fetched product is then known without another lookup.
    const auto extra = world.Await(world.store->GetProductInfo("extra", StoreProductType::Consumable));
    ASSERT_TRUE(extra.has_value()) << "fetched";
    EXPECT_EQ(extra->metadata.isoCurrencyCode, "EUR");
    EXPECT_TRUE(world.store->HasProductInfo("extra"));

    // A product the store doesn't have gives an empty optional and a log line, not an exception as
    // in the early lookup.
    EXPECT_FALSE(world.Await(world.store->GetProductInfo("nothing", StoreProductType::Consumable)).has_value());
    EXPECT_TRUE(world.root.log.Contains("Can't find information about product nothing"));
}

TEST(PurchaseStore, ListenerCallsOutOfTheirStateAreLoggedAndIgnored)
{
    StoreFixture world;
    // The store has not been initialised, so neither report belongs to anything in progress.
    // Acting on them would move the state or set an error, and the checks below rule out both.
    world.store->OnInitializeFailed(Platform::Purchasing::StoreInitFailureReason::AppNotKnown);
    world.store->OnPurchaseFailed({{"gems", StoreProductType::Consumable}, {}}, StoreFailureReason::UserCancelled);
    EXPECT_EQ(world.store->State(), PurchaseStoreState::SwitchedOff);
    EXPECT_EQ(world.store->Error(), PurchaseStoreError::NoError);
    EXPECT_TRUE(world.root.log.Contains(
        "[PurchaseStore][SwitchedOff]: OnInitializeFailed called but state already SwitchedOff"));
    EXPECT_TRUE(world.root.log.Contains(
        "[PurchaseStore][SwitchedOff]: OnPurchaseFailed called but state is SwitchedOff (should be Purchasing)"));
}

TEST(PurchaseStore, AnInitialisationFailureOfAnUnknownReasonIsUnknown)
{
    StoreFixture world;
    auto state = world.store->InitializeAsync({{"gems", StoreProductType::Consumable}});
    ASSERT_EQ(world.store->State(), PurchaseStoreState::Loading);
    // Sent while the store is Loading, before the simulator's answer after 50 ms, so it is
    // accepted as the result of this load. The value 9 is cast in to reach the fallback for a
    // reason the store has no error for.
    world.store->OnInitializeFailed(static_cast<Platform::Purchasing::StoreInitFailureReason>(9));
    EXPECT_EQ(world.Await(state), PurchaseStoreState::Failed);
    EXPECT_EQ(world.store->Error(), PurchaseStoreError::Unknown);
}

TEST(PurchaseStore, RestoringHandsTheOwnedProductsToTheUntrackedWayOnTheIPhoneStoreOnly)
{
    for (const bool apple : {true, false})
    {
        SCOPED_TRACE(apple ? "iPhone" : "elsewhere");
        StoreFixture world(Catalogue, apple);
        WriteStoreState(world.cleanup.Folder, R"({"owned": ["premium"], "unconfirmed": [], "nextTransaction": 1})");
        // The flag has to be passed again, because Install makes a new simulator and would
        // otherwise fall back to the non-Apple one.
        world.Install(Catalogue, apple);
        world.Ready();
        world.store->RestorePurchases();
        world.root.engine.RunFrames(5);
        if (apple)
        {
            ASSERT_EQ(world.untracked.size(), 1u);
            EXPECT_EQ(world.untracked[0].definition.id, "premium");
            // The restored product has a transaction although the state file listed none
            // unconfirmed, unlike the owned product that a purchase answers with.
            EXPECT_TRUE(world.untracked[0].transactionID.has_value());
        }
        else
        {
            EXPECT_TRUE(world.untracked.empty());
            EXPECT_TRUE(world.root.log.Contains("RestorePurchases supported only for IAppleExtensions"));
        }
    }
}

TEST(PurchaseStore, TheOutcomeTextNamesTheResultAndTheReason)
{
    EXPECT_EQ(PurchaseOutcome(PurchaseResult::StoreError, StoreFailureReason::PaymentDeclined, std::nullopt).ToString(),
              "Result=StoreError; FailReason=PaymentDeclined;");
    // An outcome built from a product alone is Bought with the reason Unknown, and the text
    // doesn't mention the product.
    EXPECT_EQ(PurchaseOutcome(StoreProduct{}).ToString(), "Result=Bought; FailReason=Unknown;");
}
