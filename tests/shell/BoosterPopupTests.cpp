/*
 * Plays the two booster popups, the one that sells a pack and the one that gives boosters for a
 * rewarded campaign, through to their outcomes. Selling and Giving set up a world with a simulated
 * store or scripted campaigns and build the popup on its canvas; Look then reads which view is
 * showing. A test opens an offer and gets a task back, runs frames for the popup to appear,
 * clicks, and lets simulated time pass. The task stays pending while the popup is open, as it is
 * in the retry view.
 */
#include "OfferPopupSupport.h"

#include "platform/localisation/Localize.h"
#include "services/BoosterPurchaseEvent.h"
#include "services/UserProfile.h"
#include "shell/OfferPopupViews.h"
#include "shell/PopupGetBooster.h"
#include "shell/PopupGetBoosterFree.h"

using namespace Platform;
using namespace ShellTest;
using Korvane::Orlath::Modules::Puzzle::PopupBase;
using Korvane::Orlath::Modules::Puzzle::PopupGetBooster;
using Korvane::Orlath::Modules::Puzzle::PopupGetBoosterFree;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Quorvex::BoosterInfo;
using Korvane::Orlath::Quorvex::CampaignResult;
using Korvane::Orlath::Quorvex::ProductInfo;
using Korvane::Orlath::Quorvex::ProductKind;
using Platform::Purchasing::StoreProductType;
using StoreAnswer = Platform::StoreSimulator::Answer;
namespace OfferPopupViews = Korvane::Orlath::UI::OfferPopupViews;

namespace
{
    const ProductInfo Pack20("pack20", StoreProductType::Consumable, ProductKind::Boosters,
                             std::vector<BoosterInfo>{BoosterInfo(BoosterType::Shuffle, 20)});

    // What a booster popup shows: normal, waiting or retry, and the button's term.
    struct Look
    {
        PopupBase* popup = nullptr;

        bool Shown(const char* name) const { return Find(*popup, name).ActiveSelf(); }
        // Offer is shown in both the normal and the retry view and gives way to the loader while
        // waiting, so at most one of the three checks is true. A popup caught half switched passes
        // none of them.
        bool Normal() const { return Shown("Normal") && !Shown("RetryState") && Shown("Offer") && !Shown("Loader"); }
        bool Retry() const { return !Shown("Normal") && Shown("RetryState") && Shown("Offer") && !Shown("Loader"); }
        bool Waiting() const { return !Shown("Offer") && Shown("Loader"); }
        std::string ButtonTerm() const { return Find(*popup, "Offer").GetComponentInChildren<Localize>(true)->Term(); }
        std::string Error() const { return TextOf(*popup, "Error"); }
    };

    // The world of the pack store, started, with a popup selling the 20 shuffles.
    struct Selling
    {
        // Declaration order counts here. The world has to exist before the popup is built on its
        // canvas, and the subscription, declared last, is destroyed first, before the counter that
        // its callback writes to.
        OfferWorld world;
        PopupGetBooster& popup;
        Look look;
        int began = 0;
        Subscription beganSubscription;

        // waitForStore is false for a slow store, so that the popup can be clicked while the store
        // is still starting.
        explicit Selling(int storeStartMs = 50, int dialogMs = 100, bool waitForStore = true)
            : world(PackCatalogue(), PackStore(storeStartMs, dialogMs)),
              popup(Started(world, waitForStore)), look{&popup}
        {
            popup.Construct(world.network, world.purchases, world.config.Config());
            // A marker: a test that still reads it afterwards knows that the popup wrote no
            // message of its own.
            Find(popup, "Error").GetComponent<Text>()->SetText("scene text");
            // The times in the tests are chosen around these five seconds: a store ready after 2 s
            // is in time, one that needs 9 s is not.
            world.Marketing().RetryTimeout = 5.0f;
            // Counts the purchases that begin, whatever their outcome; a declined or cancelled one
            // counts too.
            beganSubscription = world.purchases.OnPurchaseBegan().Subscribe([this](const ProductInfo&) { ++began; });
        }

        // The scene is injected when the services start: the popup comes after.
        static PopupGetBooster& Started(OfferWorld& world, bool waitForStore)
        {
            if (waitForStore)
                world.Start();
            else
                world.Load();
            return OfferPopupViews::BuildPopupGetBooster(world.canvas);
        }

        void Click() { FindButton(popup, "Offer").onClick().Invoke(); }
    };
}

TEST(PopupGetBooster, ThePurchaseRuleEndsInTheViewOfItsOutcome)
{
    enum class End
    {
        Bought,
        Normal,
        Retry,
    };
    struct Case
    {
        const char* name;
        int storeStartMs;
        bool networkUp;
        double networkBackAfter; // seconds after the click, or never (< 0)
        StoreAnswer answer;
        End end;
        // Not read for a bought case, as the loop moves on before the error is checked.
        const char* error;
    };
    const Case cases[] = {
        {"bought", 50, true, -1, StoreAnswer::Buy, End::Bought, ""},
        {"the player cancels the dialog", 50, true, -1, StoreAnswer::Cancel, End::Normal, "scene text"},
        {"payment declined", 50, true, -1, StoreAnswer::Decline, End::Retry, "scene text"},
        {"store ready in time", 2000, true, -1, StoreAnswer::Buy, End::Bought, ""},
        {"store not ready in time", 9000, true, -1, StoreAnswer::Buy, End::Retry, "scene text"},
        {"network back in time", 50, false, 2, StoreAnswer::Buy, End::Bought, ""},
        {"network never back", 50, false, -1, StoreAnswer::Buy, End::Retry, "No net"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only the 50 ms stores are waited for; those of 2000 and 9000 ms are still starting at
        // the click.
        Selling s(c.storeStartMs, 100, c.storeStartMs < 1000);
        s.world.SetNetwork(c.networkUp);
        s.world.sim->SetAnswer(c.answer);
        const auto before = s.world.Boosters(BoosterType::Shuffle);

        auto answer = s.popup.PurchaseBoosters(Pack20);
        s.world.Frames(20);
        EXPECT_TRUE(s.look.Normal());
        EXPECT_EQ(s.look.ButtonTerm(), "booster.purchase.screen.button.get");
        s.Click();
        EXPECT_TRUE(s.look.Waiting());
        if (c.networkBackAfter >= 0)
        {
            s.world.Seconds(c.networkBackAfter);
            s.world.device.Up = true;
        }
        // Longer than the 5 s retry limit, so a run that is going to give up has done so, yet too
        // short for the 9 s store to become ready.
        s.world.Seconds(6);

        // A purchase closes the popup and completes the task; the checks after this block are for
        // a popup that stays open.
        if (c.end == End::Bought)
        {
            ASSERT_TRUE(answer.IsCompleted());
            EXPECT_EQ(answer.Result(), PopupGetBooster::Result::Bought);
            EXPECT_FALSE(s.popup.IsShown());
            EXPECT_EQ(s.world.Boosters(BoosterType::Shuffle), before + 20);
            continue;
        }
        // A cancelled dialog and a failure both leave the popup open for another try, so there is
        // no result yet.
        EXPECT_FALSE(answer.IsCompleted());
        EXPECT_EQ(s.look.Normal(), c.end == End::Normal);
        EXPECT_EQ(s.look.Retry(), c.end == End::Retry);
        EXPECT_EQ(s.look.ButtonTerm(),
                  c.end == End::Retry ? "retry.screen.button.retry" : "booster.purchase.screen.button.get");
        EXPECT_EQ(s.look.Error(), c.error);
        EXPECT_EQ(s.world.Boosters(BoosterType::Shuffle), before);
        // A purchase begins once store and network are both ready within the limit, here 5000 ms.
        // The 2000 ms store gets there; the 9000 ms one does not, nor does a network that stays
        // down. Cancel and Decline still expect 1, as those answers come from a store that was
        // reached.
        const bool reachedTheStore = c.storeStartMs < 5000 && (c.networkUp || c.networkBackAfter >= 0);
        EXPECT_EQ(s.began, reachedTheStore ? 1 : 0);
    }
}

TEST(PopupGetBooster, ARetryAfterAFailureBuysAndClosingResetsToTheNormalView)
{
    Selling s;
    // Offered, and declined at the store.
    auto offerDeclined = [&s] {
        s.world.sim->SetAnswer(StoreAnswer::Decline);
        auto answer = s.popup.PurchaseBoosters(Pack20);
        s.world.Frames(20);
        s.Click();
        s.world.Seconds(1);
        EXPECT_TRUE(s.look.Retry());
        // Still pending: the popup waits in its retry view, and the caller decides how the offer
        // ends.
        return answer;
    };
    auto answer = offerDeclined();
    s.world.sim->SetAnswer(StoreAnswer::Buy);
    // The retry view uses the same button, and a purchase from there completes the task of the
    // original offer.
    s.Click();
    EXPECT_EQ(s.world.Await(answer, 120), PopupGetBooster::Result::Bought);

    // A second offer opens in the normal view even after a retry view was left.
    auto second = offerDeclined();
    // Closing from the retry view ends the offer as Cancel and puts the normal view back.
    s.popup.CloseButton()->onClick().Invoke();
    EXPECT_EQ(s.world.Await(second, 60), PopupGetBooster::Result::Cancel);
    EXPECT_TRUE(s.look.Normal());
}

TEST(PopupGetBooster, ANewClickOrAHideStopsTheWaitingPurchase)
{
    Selling s;
    // With the network down a click stays in the waiting state, which gives the next click a run
    // to replace.
    s.world.SetNetwork(false);
    auto answer = s.popup.PurchaseBoosters(Pack20);
    s.world.Frames(20);
    s.popup.PurchaseBoostersClickHandler();
    s.world.Seconds(1);
    // The handler is called directly, as the waiting view hides the button. This run replaces the
    // first, so when the network returns there is one purchase and not two.
    s.popup.PurchaseBoostersClickHandler();
    s.world.device.Up = true;
    s.world.Seconds(2);
    EXPECT_EQ(s.began, 1) << "only the newer click buys";
    EXPECT_EQ(s.world.Await(answer, 120), PopupGetBooster::Result::Bought);

    s.world.SetNetwork(false);
    auto closed = s.popup.PurchaseBoosters(Pack20);
    s.world.Frames(20);
    s.Click();
    s.world.Seconds(1);
    s.popup.CloseButton()->onClick().Invoke();
    EXPECT_EQ(s.world.Await(closed, 60), PopupGetBooster::Result::Cancel);
    // The network returns only after the close: a run that outlived the popup would now buy and
    // raise the count to 2.
    s.world.device.Up = true;
    s.world.Seconds(6);
    EXPECT_EQ(s.began, 1);
    EXPECT_TRUE(s.look.Normal());
}

TEST(PopupGetBooster, AnOlderRunEndingAfterANewerClickLeavesTheNewerOneStoppableByTheClose)
{
    // The first run is at the store's dialog for two seconds when the second one begins.
    Selling s(50, 2000);
    s.world.sim->SetAnswer(StoreAnswer::Cancel);
    const auto before = s.world.Boosters(BoosterType::Shuffle);
    auto answer = s.popup.PurchaseBoosters(Pack20);
    s.world.Frames(20);
    s.Click();
    // The first run has to be at the store before the network goes down; otherwise both runs would
    // wait for the network, as in the test above.
    ASSERT_EQ(s.began, 1);
    s.world.SetNetwork(false);
    s.popup.PurchaseBoostersClickHandler();
    // The first dialog is cancelled; then the player closes the popup.
    s.world.Seconds(1.5);
    s.popup.CloseButton()->onClick().Invoke();
    EXPECT_EQ(s.world.Await(answer, 60), PopupGetBooster::Result::Cancel);

    // Store and network are now both willing, so a second run that had survived the close would
    // show up as another purchase.
    s.world.sim->SetAnswer(StoreAnswer::Buy);
    s.world.device.Up = true;
    s.world.Seconds(6);
    EXPECT_EQ(s.began, 1) << "nothing is bought after the close";
    EXPECT_EQ(s.world.Boosters(BoosterType::Shuffle), before);
}

TEST(PopupGetBooster, ARetryTimeoutOfZeroOrLessGoesToTheRetryViewAtOnce)
{
    for (float timeout : {0.0f, -2.0f})
    {
        SCOPED_TRACE(timeout);
        Selling s;
        s.world.Marketing().RetryTimeout = timeout;
        auto answer = s.popup.PurchaseBoosters(Pack20);
        s.world.Frames(20);
        s.Click();
        // Checked with no frame run since the click: the waiting view is skipped although network
        // and store are ready. The count of 0 below confirms that no purchase began.
        EXPECT_TRUE(s.look.Retry());
        s.world.Seconds(1);
        EXPECT_EQ(s.began, 0);
    }
}

TEST(PopupGetBooster, AProductWithoutABonusIsNotOffered)
{
    Selling s;
    // The same id and kind as Pack20, but with an empty bonus list. The popup refuses inside the
    // call: the task comes back already completed as Cancel, and an error naming the product is
    // logged.
    const ProductInfo bare("pack20", StoreProductType::Consumable, ProductKind::Boosters, std::vector<BoosterInfo>{});
    auto answer = s.popup.PurchaseBoosters(bare);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result(), PopupGetBooster::Result::Cancel);
    EXPECT_FALSE(s.popup.IsShown());
    EXPECT_TRUE(s.world.root.log.Contains(LogType::Error, "pack20 has no bonus"));
}

namespace
{
    // The world of the free booster popup, with campaigns that answer as a test scripts them. The
    // member initialisers run in order, so the campaigns object is in the scene before Started
    // starts the services.
    struct Giving
    {
        OfferWorld world;
        ScriptedQuorvex& campaigns = world.root.scene->CreateObject("Campaigns").AddComponent<ScriptedQuorvex>();
        PopupGetBoosterFree& popup = Started(world);
        Look look{&popup};

        static PopupGetBoosterFree& Started(OfferWorld& world)
        {
            world.Start();
            return OfferPopupViews::BuildPopupGetBoosterFree(world.canvas);
        }

        Giving()
        {
            world.Marketing().RetryTimeout = 5.0f;
            // What one shown campaign gives, seen in the tests as before + 3.
            world.Marketing().CountGivenForAd = 3;
            popup.Construct(world.config.Config(), campaigns, world.User(), world.analytics, world.network);
            Find(popup, "Error").GetComponent<Text>()->SetText("scene text");
        }

        void Click() { FindButton(popup, "Offer").onClick().Invoke(); }
    };
}

TEST(PopupGetBoosterFree, TheCampaignsAnswerClosesGivesOrOffersARetry)
{
    struct Case
    {
        CampaignResult campaign;
        bool networkUp;
        PopupGetBoosterFree::Result answer; // when it closes
        bool closes;
        const char* error;
    };
    const Case cases[] = {
        {CampaignResult::None, true, PopupGetBoosterFree::Result::Cancel, true, ""},
        {CampaignResult::Showed, true, PopupGetBoosterFree::Result::Success, true, ""},
        {CampaignResult::Failed, true, PopupGetBoosterFree::Result::Cancel, false, "scene text"},
        {CampaignResult::Failed, false, PopupGetBoosterFree::Result::Cancel, false, "No net"},
    };
    for (const auto& c : cases)
    {
        // The trace packs both inputs into one number: a campaign value of 1 reads 11 with the
        // network up and 10 with it down.
        SCOPED_TRACE(static_cast<int>(c.campaign) * 10 + c.networkUp);
        Giving g;
        g.world.SetNetwork(c.networkUp);
        g.campaigns.Answer = c.campaign;
        const auto before = g.world.Boosters(BoosterType::Switch);

        auto answer = g.popup.GetBoostersForFree(BoosterType::Switch);
        g.world.Frames(20);
        EXPECT_EQ(g.look.ButtonTerm(), "booster.adfree.screen.button.get");
        g.Click();
        // The request goes out within the click, before another frame runs, and its name follows
        // the chosen booster.
        EXPECT_EQ(g.campaigns.Requests, (std::vector<std::string>{"switchRewarded"}));
        if (c.campaign == CampaignResult::Failed)
        {
            EXPECT_TRUE(g.look.Waiting()) << "the retry view comes a frame later";
            g.world.Frames(1);
        }
        g.world.Frames(30);

        EXPECT_EQ(answer.IsCompleted(), c.closes);
        if (c.closes)
        {
            EXPECT_EQ(answer.Result(), c.answer);
        }
        const bool showed = c.campaign == CampaignResult::Showed;
        // None and Failed give nothing; only Showed adds the 3, and only Showed sends the purchase
        // event.
        EXPECT_EQ(g.world.Boosters(BoosterType::Switch), before + (showed ? 3 : 0));
        const auto events = g.world.Sent(Korvane::Orlath::Analytics::Events::BoosterPurchaseEvent::AnalyticsEventName);
        // A mismatch has to end the test here, as events[0] is read next.
        ASSERT_EQ(events.size(), showed ? 1u : 0u);
        if (showed)
        {
            EXPECT_EQ(events[0].at("Booster"), "Switch");
            EXPECT_EQ(events[0].at("Count"), "3");
            EXPECT_EQ(events[0].at("Type"), "Rewarded");
        }
        if (!c.closes)
        {
            EXPECT_TRUE(g.look.Retry());
            EXPECT_EQ(g.look.ButtonTerm(), "retry.screen.button.retry");
            EXPECT_EQ(g.look.Error(), c.error);
            // One request per click.
            g.world.Seconds(6);
            EXPECT_EQ(g.campaigns.Requests.size(), 1u);
        }
    }
}

TEST(PopupGetBoosterFree, ClosingWhileTheCampaignRunsStillGivesWhatItShowed)
{
    Giving g;
    // Hold keeps the campaign unanswered until Release, so that the popup can be closed in
    // between.
    g.campaigns.Hold = true;
    g.campaigns.Answer = CampaignResult::Showed;
    const auto before = g.world.Boosters(BoosterType::Bomb);
    auto answer = g.popup.GetBoostersForFree(BoosterType::Bomb);
    g.world.Frames(20);
    g.Click();
    g.popup.CloseButton()->onClick().Invoke();
    g.world.Frames(30);
    EXPECT_EQ(g.world.Await(answer, 10), PopupGetBoosterFree::Result::Cancel);
    // The task has already ended as Cancel, yet the shown campaign still gives its 3 bombs: the
    // gift does not depend on the popup being open.
    g.campaigns.Release();
    g.world.Frames(30);
    EXPECT_EQ(g.world.Boosters(BoosterType::Bomb), before + 3);
}

TEST(BoosterPopups, TheShuffleTitlesShowTheirCountInTheShuffleColour)
{
    Selling s;
    auto bought = s.popup.PurchaseBoosters(Pack20);
    // The title is complete as soon as the call returns, without a frame. The 20 comes from the
    // pack's bonus.
    EXPECT_EQ(TextOf(s.popup, "Title"), "Get <color=#37b1ff>20</color> Shuffles");
    const auto* icon = Find(s.popup, "Booster").GetComponent<Image>()->sprite().get();
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->name().find("Shuffle"), std::string::npos);

    PopupGetBoosterFree& free = OfferPopupViews::BuildPopupGetBoosterFree(s.world.canvas);
    ScriptedQuorvex& campaigns = s.world.root.scene->CreateObject("Campaigns").AddComponent<ScriptedQuorvex>();
    free.Construct(s.world.config.Config(), campaigns, s.world.User(), s.world.analytics, s.world.network);
    // Set after Construct and still shown as 2, so the popup has to read the count when the offer
    // is made.
    s.world.Marketing().CountGivenForAd = 2;
    auto given = free.GetBoostersForFree(BoosterType::Shuffle);
    EXPECT_EQ(TextOf(free, "Title"), "Get <color=#37b1ff>2</color> free Shuffles");
}
