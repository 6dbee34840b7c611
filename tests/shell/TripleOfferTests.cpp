/*
 * Drives the three-pack offer popup through its own buttons against a simulated store and a
 * network that can be switched off. The fixture starts the shop world, builds the popup on its
 * canvas and counts the purchases that begin. Each test awaits the answer of Build, which comes
 * back as Bought or Cancel, and reads what the player would see in the meantime: slots, title and
 * the Normal, Loader and RetryState panels. World time moves only when a test asks for it, so
 * timeouts are reached by stepping and not by sleeping.
 */
#include "OfferPopupSupport.h"

#include "shell/OfferPopupViews.h"
#include "shell/PopupTripleOffer.h"

using namespace Platform;
using namespace ShellTest;
using Korvane::Orlath::Modules::Puzzle::PopupTripleOffer;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Quorvex::BoosterInfo;
using Korvane::Orlath::Quorvex::ProductInfo;
using Korvane::Orlath::Quorvex::ProductKind;
using Platform::Purchasing::StoreProductType;
using StoreAnswer = Platform::StoreSimulator::Answer;
namespace OfferPopupViews = Korvane::Orlath::UI::OfferPopupViews;
using Result = PopupTripleOffer::Result;

namespace
{
    ProductInfo Pack(const char* id, BoosterType booster, int count)
    {
        return ProductInfo(id, StoreProductType::Consumable, ProductKind::Boosters,
                           std::vector<BoosterInfo>{BoosterInfo(booster, count)});
    }

    // The three sizes differ, so each sorting has exactly one right order, and the number of
    // shuffles gained tells which pack was bought.
    const ProductInfo Pack10 = Pack("pack10", BoosterType::Shuffle, 10);
    const ProductInfo Pack20 = Pack("pack20", BoosterType::Shuffle, 20);
    const ProductInfo Pack30 = Pack("pack30", BoosterType::Shuffle, 30);

    struct TripleOffer : ::testing::Test
    {
        OfferWorld world{PackCatalogue(), PackStore()};
        PopupTripleOffer* popup = nullptr;
        int began = 0;
        // Declared after the world, so it is destroyed first and the counter is not left
        // subscribed while the world is torn down.
        Subscription beganSubscription;

        void SetUp() override
        {
            world.Start();
            // Tests that wait 6 seconds rely on this being 5: they step just past the timeout.
            world.Marketing().RetryTimeout = 5.0f;
            // The scene is injected when the services start: the popup comes after.
            popup = &OfferPopupViews::BuildPopupTripleOffer(world.canvas);
            popup->Construct(world.purchases, world.config.Config(), world.network);
            beganSubscription = world.purchases.OnPurchaseBegan().Subscribe([this](const ProductInfo&) { ++began; });
        }

        SceneObject& Slot(int i) { return Find(*popup, "Offer" + std::to_string(i)); }
        std::string SlotText(int i, const char* name) { return Slot(i).FindChild(name)->GetComponent<Text>()->text(); }
        std::string Picture(int i) { return Slot(i).FindChild("Pack")->GetComponent<Image>()->sprite()->name(); }
        Color Background(int i) { return Slot(i).GetComponent<Image>()->color(); }
        // A slot can be bought in two ways: by this button, or by the button on the slot object
        // itself.
        Button& Buy(int i) { return *Slot(i).FindChild("Buy")->GetComponent<Button>(); }
        bool Shown(const char* name) { return Find(*popup, name).ActiveSelf(); }
        std::string Title() { return TextOf(*popup, "Title"); }

        // Asks the store for the product and gives its localised price, or "none" when no product
        // comes back, so that the labels are compared with the store's text and not with a copy
        // kept here.
        std::string StorePrice(const ProductInfo& product)
        {
            auto found = world.purchases.GetProduct(product.Id(), product.Type());
            const auto storeProduct = world.Await(found, 60);
            return storeProduct ? storeProduct->metadata.localizedPriceString : "none";
        }
    };
}

TEST_F(TripleOffer, PacksGoInSizeOrderAndKeepThePictureAndColourOfTheirSizeOnEveryBuild)
{
    struct Case
    {
        PopupTripleOffer::Sorting sorting;
        int counts[3];
        // The size rank expected in each slot, 0 for the smallest pack. Descending puts the pack
        // of 30 in slot 0, and it still has rank 2 and the picture PackShuffle2.
        int ranks[3];
    };
    // Ascending comes again at the end to show that a descending build leaves nothing behind in
    // the slots.
    const Case cases[] = {
        {PopupTripleOffer::Sorting::Ascending, {10, 20, 30}, {0, 1, 2}},
        {PopupTripleOffer::Sorting::Descending, {30, 20, 10}, {2, 1, 0}},
        {PopupTripleOffer::Sorting::Ascending, {10, 20, 30}, {0, 1, 2}},
    };
    const std::map<int, std::string> prices = {
        {10, StorePrice(Pack10)}, {20, StorePrice(Pack20)}, {30, StorePrice(Pack30)}};
    std::map<int, Color> colourOfRank;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.sorting));
        popup->SetSorting(c.sorting);
        // The packs are passed as 10, 30, 20, which is neither order, so a popup that did not sort
        // would fail every case.
        auto answer = popup->Build({Pack10, Pack30, Pack20});
        world.Frames(20);
        ASSERT_TRUE(popup->IsShown());
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(SlotText(i, "Quantity"), "+" + std::to_string(c.counts[i]));
            EXPECT_EQ(SlotText(i, "Name"), "Shuffles");
            EXPECT_EQ(Buy(i).Object().FindChild("Label")->GetComponent<Text>()->text(), prices.at(c.counts[i]));
            EXPECT_EQ(Picture(i), "PackShuffle" + std::to_string(c.ranks[i]));
            // emplace stores a colour only the first time a rank is seen. Rank 2 is recorded from
            // slot 2 in the first build and compared with slot 0 in the second, so the colour must
            // follow the pack's size and not its slot.
            const auto [known, added] = colourOfRank.emplace(c.ranks[i], Background(i));
            EXPECT_EQ(known->second, Background(i)) << "the colour of size rank " << c.ranks[i];
        }
        popup->CloseButton()->onClick().Invoke();
        EXPECT_EQ(world.Await(answer, 60), Result::Cancel);
    }
    // Stops here if a rank is absent, since the lookups below would otherwise insert default
    // colours and compare those.
    ASSERT_EQ(colourOfRank.size(), 3u);
    EXPECT_NE(colourOfRank[0], colourOfRank[1]);
    EXPECT_NE(colourOfRank[1], colourOfRank[2]);
    EXPECT_EQ(prices.at(20), "1.99 USD") << "the store's own price string";
}

TEST_F(TripleOffer, AnOfferThatCannotBeFilledIsNotShownAndLeavesNoListener)
{
    // Has the id of a product the store does know, so the empty bonus list is the only thing wrong
    // with it.
    const ProductInfo bare("pack20", StoreProductType::Consumable, ProductKind::Boosters, std::vector<BoosterInfo>{});
    const ProductInfo unknown = Pack("pack99", BoosterType::Shuffle, 40);
    const ProductInfo undo = Pack("undo10", BoosterType::Undo, 10);
    struct Case
    {
        const char* name;
        std::vector<ProductInfo> products;
        std::string error;
    };
    const std::string prefix = PopupTripleOffer::BuildErrorMessage;
    const Case cases[] = {
        {"undo packs", {undo, undo, undo}, prefix},
        {"a product the store does not know", {Pack10, Pack20, unknown}, prefix + "Can't get product from store"},
        {"a product without a bonus", {Pack10, bare, Pack30}, prefix},
        {"two products", {Pack10, Pack20}, prefix},
        {"four products", {Pack10, Pack20, Pack30, Pack30}, prefix},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, the error of an earlier case could satisfy the check for a later one.
        world.root.log.Clear();
        auto answer = popup->Build(c.products);
        EXPECT_EQ(world.Await(answer, 120), Result::Cancel);
        EXPECT_FALSE(popup->IsShown());
        EXPECT_TRUE(world.root.log.Contains(LogType::Error, c.error));
        // All three slots are checked even when fewer products were given: a refused offer must
        // leave neither of a slot's two buttons live.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Buy(i).onClick().ListenerCount(), 0);
            EXPECT_EQ(Slot(i).GetComponent<Button>()->onClick().ListenerCount(), 0);
        }
    }
}

TEST_F(TripleOffer, ATimedOutPurchaseKeepsTheWaitingTitleAndTheRetryBuysTheSamePack)
{
    world.SetNetwork(false);
    const auto before = world.Boosters(BoosterType::Shuffle);
    auto answer = popup->Build({Pack10, Pack30, Pack20});
    world.Frames(20);
    EXPECT_EQ(Title(), "Offer");
    // Slot 1 holds the middle pack, 20, whichever way the packs are sorted.
    Buy(1).onClick().Invoke();
    EXPECT_EQ(Title(), "Waiting");
    EXPECT_FALSE(Shown("Normal"));
    EXPECT_TRUE(Shown("Loader"));
    world.Seconds(6);
    EXPECT_EQ(Title(), "Waiting");
    EXPECT_TRUE(Shown("RetryState"));
    EXPECT_FALSE(Shown("Normal"));
    EXPECT_FALSE(Shown("Loader"));
    EXPECT_EQ(TextOf(*popup, "Error"), "No net");
    // The wait for the network comes before the purchase, so nothing has begun by the time it runs
    // out.
    EXPECT_EQ(began, 0);

    world.SetNetwork(true);
    // No pack is chosen again: the gain of exactly 20 below shows that the retry remembered the
    // first choice.
    FindButton(*popup, "Retry").onClick().Invoke();
    EXPECT_EQ(Title(), "Offer");
    EXPECT_EQ(world.Await(answer, 120), Result::Bought);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(world.Boosters(BoosterType::Shuffle), before + 20);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(TripleOffer, ACancelledDialogReturnsToThePacksAndAFailedOneOffersARetryWhateverTheNetwork)
{
    auto answer = popup->Build({Pack10, Pack30, Pack20});
    world.Frames(20);
    world.sim->SetAnswer(StoreAnswer::Cancel);
    Slot(0).GetComponent<Button>()->onClick().Invoke();
    world.Seconds(1);
    EXPECT_TRUE(Shown("Normal"));
    EXPECT_FALSE(Shown("RetryState"));
    EXPECT_FALSE(Shown("Loader"));

    // The network is never switched off in this test, yet a declined purchase shows the same retry
    // panel and "No net" text as a timeout.
    world.sim->SetAnswer(StoreAnswer::Decline);
    Buy(2).onClick().Invoke();
    world.Seconds(1);
    EXPECT_TRUE(Shown("RetryState"));
    EXPECT_FALSE(Shown("Normal"));
    EXPECT_EQ(TextOf(*popup, "Error"), "No net");
    EXPECT_EQ(began, 2);
    popup->CloseButton()->onClick().Invoke();
    EXPECT_EQ(world.Await(answer, 60), Result::Cancel);
    EXPECT_TRUE(Shown("Normal")) << "the next offer opens on its packs";
}

TEST_F(TripleOffer, OneClickBuysOnceHoweverOftenItWasBuiltAndNothingAfterTheClose)
{
    auto answer = popup->Build({Pack10, Pack30, Pack20});
    // The second Build comes while the first is still open. Had the click listeners piled up, the
    // single click below would begin two purchases; the first answer must still complete.
    popup->Build({Pack10, Pack30, Pack20});
    world.Frames(20);
    Buy(0).onClick().Invoke();
    EXPECT_EQ(world.Await(answer, 120), Result::Bought);
    EXPECT_EQ(began, 1);

    world.SetNetwork(false);
    auto closed = popup->Build({Pack10, Pack30, Pack20});
    world.Frames(20);
    Buy(0).onClick().Invoke();
    world.Seconds(1);
    // Closed after 1 second, well inside the 5 second wait, so the wait is still pending when the
    // popup goes.
    popup->CloseButton()->onClick().Invoke();
    EXPECT_EQ(world.Await(closed, 60), Result::Cancel);
    // The closed popup's packs and its stopped wait buy nothing.
    Buy(0).onClick().Invoke();
    world.SetNetwork(true);
    // Long enough for a wait that survived the close to notice the network or time out. The count
    // stays at the 1 from the first half.
    world.Seconds(6);
    EXPECT_EQ(began, 1);
}
