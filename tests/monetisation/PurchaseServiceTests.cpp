/*
 * Runs purchases through the services that ServicesWorld puts together and checks what reaches the
 * profile, the analytics events, the Java side, the log and the store simulator. Two lists of
 * products are in play: the campaign script says what the game offers, and the simulator's
 * catalogue says what the store holds. Start has to come first, as it loads the services and runs
 * frames until the store has left Loading. A purchase that reaches the dialog then needs Await to
 * run further frames before its outcome can be read.
 */
#include "PurchaseTestSupport.h"

#include "services/BoosterPurchaseEvent.h"
#include "services/ConfigService.h"
#include "services/GameConfig.h"
#include "services/PurchaseEvent.h"
#include "utilities/Exceptions.h"

using namespace PurchaseTest;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Purchase::PurchaseResult;
using Korvane::Orlath::Purchase::PurchaseStoreState;
using Korvane::Orlath::Quorvex::BoosterInfo;
using Korvane::Orlath::Quorvex::ProductInfo;
using Korvane::Orlath::Quorvex::ProductKind;
using Platform::Purchasing::StoreProduct;
using PurchaseEvent = Korvane::Orlath::Analytics::Events::PurchaseEvent;
using BoosterPurchaseEvent = Korvane::Orlath::Analytics::Events::BoosterPurchaseEvent;

namespace
{
    // Both constants have to match what ShopProducts parses to, since the first test compares them
    // with the parsed catalogue. The quantity 20 is also the rise in shuffles expected after a
    // purchase.
    const ProductInfo Gems("gems", StoreProductType::Consumable, ProductKind::Boosters,
                           std::vector<BoosterInfo>{BoosterInfo(BoosterType::Shuffle, 20)});
    const ProductInfo Premium("premium", StoreProductType::NonConsumable, ProductKind::NoAds, std::nullopt);
}

TEST(PurchaseService, TheCatalogueStartsTheStoreWithItsProducts)
{
    ServicesWorld world;
    world.Start();
    // Two, although the simulator's catalogue lists three: "extra" is not among the campaign's
    // products.
    ASSERT_EQ(world.catalog.Purchases().size(), 2u);
    EXPECT_EQ(world.catalog.Purchases()[0], Gems);
    EXPECT_EQ(world.catalog.Purchases()[1], Premium);
    EXPECT_TRUE(world.root.log.Contains("[LOG][CatalogService]: Got products from quorvex (Total is 2: gems, premium"));
    EXPECT_TRUE(world.purchases.IsStoreReady());
    EXPECT_TRUE(world.purchases.HasProducts({"gems", "premium"}));
    // One missing product is enough for a false answer, even with "gems" present.
    EXPECT_FALSE(world.purchases.HasProducts({"gems", "extra"}));
}

TEST(PurchaseService, ACatalogueCampaignOfAnotherClassOrNoneGivesAnErrorAndNoProducts)
{
    struct Case
    {
        const char* name;
        std::string script;
        const char* error;
    };
    // The first case passes a whole campaign, so CatalogueScript ignores its empty product list.
    // In the last case the third product has the number 5 where the others have an object, so 3
    // are listed and 2 parsed; the error is logged, yet the two good products stay in use.
    const Case cases[] = {
        {"another class", CatalogueScript("", R"({"type": 7, "name": "video"})"),
         "[ERROR][QuorvexService]: Unexpected campaign type RewardedVideoCampaign for event externalPurchase"},
        {"none", QuorvexTest::ScriptWith("{}"),
         "[ERROR][QuorvexService]: Unexpected campaign type null for event externalPurchase"},
        {"a product left out",
         CatalogueScript(std::string(ShopProducts) + R"(, {"productId": "odd", "productContext": {"productType": 5}})"),
         "[ERROR][QuorvexService]: Count of products in campaign 3 doesn't equal to count of parsed 2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ServicesWorld world(c.script);
        world.Start();
        EXPECT_TRUE(world.root.log.Contains(Platform::LogType::Error, c.error));
        // The expectations hang on this name, so a renamed case has to be renamed here too.
        const bool parsed = std::string(c.name) == "a product left out";
        EXPECT_EQ(world.catalog.Purchases().size(), parsed ? 2u : 0u);
        EXPECT_EQ(world.purchases.Store()->State(),
                  parsed ? PurchaseStoreState::Ready : PurchaseStoreState::SwitchedOff)
            << "the store waits for a purchase allowed to initialise it";
    }
}

TEST(PurchaseService, OfflineAPurchaseAnswersNoInternetAndGrantsNothing)
{
    ServicesWorld world;
    world.Start();
    world.device.Up = false;
    // The network service takes its time from the engine's clock, so frames have to pass before it
    // acts on the lost connection.
    world.root.engine.RunFrames(70);
    int began = 0;
    auto subscription = world.purchases.OnPurchaseBegan().Subscribe([&](const ProductInfo&) { ++began; });
    const auto shuffles = world.User().GetBoosterCount(BoosterType::Shuffle);

    auto outcome = world.purchases.PurchaseProduct(Gems, true, true);
    // No frame has run since the call: the offline answer is there at once, without a wait for the
    // store.
    ASSERT_TRUE(outcome.IsCompleted());
    EXPECT_EQ(outcome.Result().Result, PurchaseResult::NoInternet);
    // The began event fires even for a purchase that stops here, so a subscriber can't take it as
    // a sign that a dialog opened.
    EXPECT_EQ(began, 1);
    EXPECT_EQ(world.loader.Shown, 0);
    EXPECT_EQ(world.sim->Dialogs(), 0);
    EXPECT_EQ(world.User().GetBoosterCount(BoosterType::Shuffle), shuffles);
}

TEST(PurchaseService, TheLoaderShowsAsThePlatformSwitchAllows)
{
    struct Case
    {
        Platform::AppPlatform platform;
        bool android;
        bool ios;
        int shown;
    };
    // The two phone platforms are tried with their own switch on and the other off, then the
    // reverse, so reading the wrong switch would fail a case. The editor shows no loader even with
    // both on.
    const Case cases[] = {
        {Platform::AppPlatform::Android, true, false, 1}, {Platform::AppPlatform::Android, false, true, 0},
        {Platform::AppPlatform::IPhone, false, true, 1},  {Platform::AppPlatform::IPhone, true, false, 0},
        {Platform::AppPlatform::Editor, true, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << Platform::ToString(c.platform) << " " << c.android << c.ios);
        ServicesWorld world(CatalogueScript(ShopProducts), c.platform);
        world.Start();
        // This has to be a reference: the switches are changed in the service's own configuration
        // after Start, and a copy would leave the purchase with the old values.
        auto& platform = world.config.Config().SpecificPlatform();
        platform.PurchaseLoaderEnabledAndroid = c.android;
        platform.PurchaseLoaderEnabledIos = c.ios;
        world.sim->SetAnswer(Platform::StoreSimulator::Answer::Cancel);
        const auto outcome = world.Await(world.purchases.PurchaseProduct(Gems, true, true));
        EXPECT_EQ(outcome.FailReason, Platform::Purchasing::StoreFailureReason::UserCancelled);
        EXPECT_EQ(world.loader.Shown, c.shown);
        // Hide is counted once even in the cases where Show was not called, so a loader must
        // accept a Hide without a Show before it.
        EXPECT_EQ(world.loader.Hidden, 1) << "hidden however it ended";
    }
}

TEST(PurchaseService, BoughtProductsAreGrantedWithTheirEventsAndConfirmed)
{
    ServicesWorld world;
    world.Start();
    // The count is taken before buying, so the check is on the rise of 20 and doesn't depend on
    // what a fresh profile holds.
    const auto shuffles = world.User().GetBoosterCount(BoosterType::Shuffle);
    std::vector<std::string> bought;
    auto subscription =
        world.purchases.OnProductBought().Subscribe([&](const StoreProduct& p) { bought.push_back(p.definition.id); });

    EXPECT_EQ(world.Await(world.purchases.PurchaseProduct(Gems, false, false)).Result, PurchaseResult::Bought);
    EXPECT_EQ(world.User().GetBoosterCount(BoosterType::Shuffle), shuffles + 20);
    EXPECT_EQ(world.Await(world.purchases.PurchaseProduct(Premium, false, false)).Result, PurchaseResult::Bought);
    EXPECT_TRUE(world.User().NoAds());
    EXPECT_EQ(bought, (std::vector<std::string>{"gems", "premium"}));
    EXPECT_TRUE(world.sim->Unconfirmed().empty()) << "both confirmed once saved";

    const auto purchases = world.Sent(PurchaseEvent::AnalyticsEventName);
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0].at(PurchaseEvent::ProductIdParam), "gems");
    EXPECT_EQ(purchases[0].at(PurchaseEvent::TimeSpanParam), "0:0:0") << "the first purchase ever";
    const auto boosters = world.Sent(BoosterPurchaseEvent::AnalyticsEventName);
    ASSERT_EQ(boosters.size(), 1u) << "the ad removal grants no booster";
    EXPECT_NE(world.User().LastPurchase().time_since_epoch().count(),
              -Korvane::Orlath::Profile::UserProfile::UnixEpochTicks);
}

TEST(PurchaseService, AProductOfAnUnexpectedKindIsRefused)
{
    ServicesWorld world;
    world.Start();
    // The cast gives a kind outside those the catalogue uses. ApplyProduct is called directly, so
    // no store transaction is involved.
    const ProductInfo odd("odd", StoreProductType::Consumable, static_cast<ProductKind>(7), std::nullopt);
    try
    {
        world.purchases.ApplyProduct(odd);
        // Without this line the test would pass when nothing is thrown. Catching by hand, in place
        // of EXPECT_THROW, lets the message be compared as well.
        ADD_FAILURE() << "granted";
    }
    catch (const Korvane::Utilities::InvalidOperationException& error)
    {
        EXPECT_STREQ(error.what(), "Unexpected product kind 7");
    }
}

TEST(PurchaseService, AnUntrackedPurchaseIsGrantedWhenTheCatalogueKnowsIt)
{
    ServicesWorld world;
    world.Start();
    // Drops the calls recorded during Start, so the counts below come from the two deliveries
    // alone.
    world.java->ClearCalls();
    StoreProduct premium{{"premium", StoreProductType::NonConsumable}, {}, true, std::string("sim-40")};
    StoreProduct stranger{{"stranger", StoreProductType::NonConsumable}, {}, true, std::string("sim-41")};
    // The products are handed to the store as its package would do it, with no purchase running,
    // so both take the untracked way. The campaign lists "premium" but not "stranger".
    world.purchases.Store()->ProcessPurchase({premium});
    world.purchases.Store()->ProcessPurchase({stranger});
    world.root.engine.RunFrames(3);

    EXPECT_TRUE(world.User().NoAds());
    EXPECT_TRUE(world.User().IsTransactionGranted("sim-40"));
    // The unknown product's transaction is not marked as granted; the error logged below is what
    // remains of it here.
    EXPECT_FALSE(world.User().IsTransactionGranted("sim-41"));
    EXPECT_EQ(world.java->CallsOf("trackImpression").size(), 1u);
    const auto saved = world.java->CallsOf("savePurchasedProduct");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Args.at(0).AsString(), std::optional<std::string>("premium"));
    EXPECT_TRUE(world.root.log.Contains(
        Platform::LogType::Error,
        "There is external purchase stranger (NonConsumable) happened but Quorvex doesn't have information about it in "
        "ExternalInAppCampaign"));
}
