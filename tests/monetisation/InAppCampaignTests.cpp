/*
 * Follows in-app campaigns from the "offer" event through popup or creative, store and purchase to
 * the tracking calls. Start builds a world from a JSON script, a simulated store and the fixture's
 * own popups; a test then arranges answers, requests the event and runs frames until the task
 * completes. A fake popup either answers at once or stays open until the test replies, which lets
 * a test act while a run is in progress. Outcomes are read from the task's result, the log and the
 * arguments of the recorded Java calls. Creatives answer from a thread of the native side, so
 * those tests must also wait for real time to pass, not only for frames.
 */
#include "PurchaseTestSupport.h"

#include "monetisation/ISplashScreens.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/CreativeCard.h"

#include <atomic>
#include <functional>
#include <locale>
#include <thread>

using namespace PurchaseTest;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Quorvex::CampaignResult;
using Korvane::Orlath::Quorvex::FreeBoostersResult;
using Korvane::Orlath::Quorvex::OfferResult;
using Korvane::Orlath::Quorvex::ProductInfo;
using Korvane::Orlath::Quorvex::RetryAction;
using Korvane::Orlath::Quorvex::RetryResult;
using Platform::StoreSimulator;

namespace
{
    namespace Q = Korvane::Orlath::Quorvex;

    // Booster packs, an ad removal and a subscription. "pack_30" is known only to a fetch.
    constexpr const char* Store = R"({
        "products": [
            {"id": "pack_10", "type": "consumable", "title": "10", "price": "0.99", "currency": "USD"},
            {"id": "pack_20", "type": "consumable", "title": "20", "price": "1.99", "currency": "USD"},
            {"id": "pack_30", "type": "consumable", "title": "30", "price": "2.99", "currency": "USD"},
            {"id": "no_ads", "type": "nonConsumable", "title": "No ads", "price": "4.99", "currency": "USD"},
            {"id": "vip", "type": "subscription", "title": "VIP", "price": "7.49", "currency": "EUR"}
        ],
        "fetchOnly": ["pack_30"],
        "initialization": {"delayMs": 50},
        "purchase": {"delayMs": 100}
    })";

    // The bonuses go between the brackets as they are: several are joined with commas by the
    // caller, and an empty string gives a product that carries no boosters.
    std::string Pack(const std::string& id, const std::string& bonuses, const char* type = "consumable")
    {
        return R"({"productId": ")" + id + R"(", "productContext": {"productType": {"type": ")" + type +
               R"("}, "bonuses": [)" + bonuses + "]}}";
    }

    std::string Bonus(const char* booster, int count)
    {
        return R"({"type": ")" + std::string(booster) + R"(", "quantity": )" + std::to_string(count) + "}";
    }

    const std::string NoAds =
        R"({"productId": "no_ads", "productContext": {"productType": {"type": "nonConsumable", "kind": "removeAds"}}})";
    // Three packs of one booster, as a triple offer needs. Since "pack_30" is unknown until it is
    // fetched, an offer of these has to load products before its popup can open.
    const std::string Shuffles = Pack("pack_10", Bonus("shuffle", 10)) + ", " + Pack("pack_20", Bonus("shuffle", 20)) +
                                 ", " + Pack("pack_30", Bonus("shuffle", 30));

    // The "offer" event answered with an in-app campaign "deal" of that screen.
    std::string Offer(int screenType, const std::string& screenId, const std::string& products)
    {
        // The type 9 given here is the number that comes back as the first argument of the
        // tracking calls, and "deal" is the name seen in the log. The single attribute accounts
        // for the attributesCount=1 that one test expects.
        return R"("offer": {"type": 9, "name": "deal", "screen": {"type": )" + std::to_string(screenType) +
               R"(, "screenId": ")" + screenId + R"(", "attributes": {"hasSubscription": true}}, "products": [)" +
               products + "]}";
    }

    std::string Triple(const std::string& products)
    {
        // For screen type 0 the id chooses the way: this one, "Popup_Booster" or "no_ui". The
        // number and kind of products must fit it too, or the service logs an unexpected screen.
        return Offer(0, "Popup_TripleOffer", products);
    }
    std::string Booster(const std::string& products)
    {
        return Offer(0, "Popup_Booster", products);
    }
    std::string Creative(const std::string& products)
    {
        // Screen type 1 needs no id: the native side presents the creative, not one of the popups
        // below.
        return Offer(1, "", products);
    }

    // An offer popup of the test's own: it keeps what it was asked and answers as the test says.
    template <class Result>
    struct Screen
    {
        // Read by the getters of FakeOffers, which return null when it is false, as if the scene
        // had no such popup.
        bool Present = true;
        // Answered at once; without one the popup stays open until Reply.
        std::optional<Result> Answer;
        int Opened = 0;
        // Holds a value just while the popup is open and unanswered, so tests also use it to see
        // whether a popup is open.
        std::optional<Platform::TaskCompletionSource<Result>> Waiting;

        Platform::Task<Result> Open()
        {
            ++Opened;
            if (Answer)
                return Platform::FromResult(*Answer);
            Waiting.emplace();
            return Waiting->GetTask();
        }
        void Reply(Result result)
        {
            ASSERT_TRUE(Waiting.has_value());
            // The source is moved out and the member emptied before the answer is given, because
            // the answer can resume the service at once. If that opened the popup again, a reset
            // afterwards would throw away the new wait.
            auto waiting = std::move(*Waiting);
            Waiting.reset();
            waiting.TrySetResult(result);
        }
    };

    struct FakeOffers : Q::ISplashScreens
    {
        // Each popup joins the game's interface to a Screen: the interface method records its
        // arguments, and Open decides whether the answer is there at once or comes later.
        struct : Q::IBoosterOfferPopup, Screen<OfferResult>
        {
            std::vector<ProductInfo> Products;
            Platform::Task<OfferResult> PurchaseBoosters(ProductInfo product) override
            {
                Products.push_back(product);
                return Open();
            }
        } booster;
        struct : Q::IFreeBoostersPopup, Screen<FreeBoostersResult>
        {
            std::vector<BoosterType> Types;
            Platform::Task<FreeBoostersResult> GetBoostersForFree(BoosterType type) override
            {
                Types.push_back(type);
                return Open();
            }
        } free;
        struct : Q::ITripleOfferPopup, Screen<OfferResult>
        {
            std::vector<std::vector<ProductInfo>> Offers;
            Platform::Task<OfferResult> Build(std::vector<ProductInfo> products) override
            {
                Offers.push_back(products);
                return Open();
            }
        } triple;
        struct : Q::IRetryPopup, Screen<RetryResult>
        {
            std::vector<RetryAction> Actions;
            // Kept but not run by Build. A test that wants the offer behind the retry has to call
            // it, as the popup's Success answer alone does not open anything here.
            SuccessAction Success;
            Platform::Task<RetryResult> Build(RetryAction action, SuccessAction success) override
            {
                Actions.push_back(action);
                Success = std::move(success);
                return Open();
            }
        } retry;
        struct : Q::IOfferLoader
        {
            // The loader has no answer to give, so it is no Screen and carries its own Present.
            // Shown is its present state, while Shows counts how often it was opened.
            bool Present = true;
            int MinTime = 500;
            bool Shown = false;
            int Shows = 0;
            void Show() override
            {
                Shown = true;
                ++Shows;
            }
            void Hide() override { Shown = false; }
            int MinTimeMs() const override { return MinTime; }
        } loader;

        Platform::SceneObject* SplashScreenPopup() override { return nullptr; }
        Platform::SceneObject* SplashScreenLoader() override { return nullptr; }
        Q::IOfferLoader* SplashScreenLoaderIndicator() override { return loader.Present ? &loader : nullptr; }
        Q::IBoosterOfferPopup* PopupGetBooster() override { return booster.Present ? &booster : nullptr; }
        Q::IFreeBoostersPopup* PopupGetBoosterFree() override { return free.Present ? &free : nullptr; }
        Q::ITripleOfferPopup* PopupTripleOffer() override { return triple.Present ? &triple : nullptr; }
        Q::IRetryPopup* PopupMistake() override { return retry.Present ? &retry : nullptr; }
    };

    // The campaign SDK's native side with a catalogue of every store product but "pack_30" and
    // the offer of the test, the store, the purchase service and the test's popups.
    struct InApp : testing::Test
    {
        // Declared before the world so that it is destroyed after it, since the world holds a
        // binding to this very object. Changes a test makes here after Start are therefore seen by
        // the service.
        FakeOffers offers;
        std::unique_ptr<ServicesWorld> world;

        void Start(const std::string& offer, bool clicked = false, int answerMs = 20,
                   Platform::AppPlatform platform = Platform::AppPlatform::Android, bool catalogue = true)
        {
            // The products of this campaign are what the store starts with. Left out, the store is
            // not ready when the offer comes. "pack_30" is missing on purpose, and "pack_99",
            // which some tests offer, is in no list at all.
            const std::string external =
                R"("externalPurchase": {"type": 10, "name": "shop", "products": [)" +
                Pack("pack_10", Bonus("shuffle", 10)) + ", " + Pack("pack_20", Bonus("shuffle", 20)) + ", " + NoAds +
                R"(, {"productId": "vip", "productContext": {"productType": {"type": "subscription"}}}]})";
            const std::string script = R"({"clientId": "client-7", "presentation": {"result": )" +
                                       std::string(clicked ? "true" : "false") + R"(, "delayMs": )" +
                                       std::to_string(answerMs) + R"(}, "campaigns": {)" +
                                       (catalogue ? external + ", " : std::string()) + offer + "}}";
            world = std::make_unique<ServicesWorld>(script, platform, Store);
            // Bound before the world starts, so that the services find these popups from the
            // beginning.
            world->root.Bind<Q::ISplashScreens>(offers);
            world->Start();
        }

        void TearDown() override { world.reset(); }

        Korvane::Orlath::QuorvexService& Service() { return world->quorvex; }
        Platform::Engine& Engine() { return world->root.engine; }

        // Runs frames until the request has answered; a creative's answer comes first, from the
        // native side's thread.
        CampaignResult Answer(const Platform::Task<CampaignResult>& request, int frames = 64 * 10)
        {
            // Frames move the engine's clock, while a creative's answer takes real time on another
            // thread. Without this wait the frames could run out before the answer is there.
            world->native->WaitForPresentations();
            Engine().RunUntil([&] { return request.IsCompleted(); }, frames);
            EXPECT_TRUE(request.IsCompleted());
            // Reading the result of a request that ended in an exception would throw, so such an
            // end is given as Failed here.
            return request.IsCompletedSuccessfully() ? request.Result() : CampaignResult::Failed;
        }

        // The arguments of every call of the SDK's native method so far.
        std::vector<std::vector<std::string>> Calls(const std::string& method) const
        {
            std::vector<std::vector<std::string>> calls;
            for (const auto& call : world->java->CallsOf(method))
            {
                std::vector<std::string> args;
                // Strings are taken without quotes and a null string as an empty one; other kinds
                // are written out, so the campaign type 9 becomes "9" in the expected lists.
                for (const auto& arg : call.Args)
                    args.push_back(arg.Kind() == Platform::JavaKind::String ? arg.AsString().value_or("")
                                                                            : arg.ToString());
                calls.push_back(std::move(args));
            }
            return calls;
        }

        bool Logged(const std::string& line) const { return world->root.log.Contains(line); }
        bool LoggedError(const std::string& line) const
        {
            return world->root.log.Contains(Platform::LogType::Error, line);
        }
    };

    using CallList = std::vector<std::vector<std::string>>;
}

namespace
{
    struct ResultCase
    {
        // Becomes the name of the generated test, so it has to be unique within the table and made
        // of letters and digits only.
        const char* name;
        std::string offer;
        // Runs after Start and before the request: the world exists, so it can change the store,
        // the network or the popups, but the service has not yet seen the offer.
        std::function<void(InApp&)> arrange;
        CampaignResult result;
        // A line the run logs.
        std::string line;
        bool clicked = false;
        Platform::AppPlatform platform = Platform::AppPlatform::Android;
    };

    // GoogleTest finds this by its argument type and uses it to print the parameter; otherwise it
    // would print the raw bytes of the struct.
    void PrintTo(const ResultCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const auto Nothing = [](InApp&) {};

    struct InAppResults : InApp, testing::WithParamInterface<ResultCase>
    {
    };
}

TEST_P(InAppResults, EachWayThroughAnOfferAnswersItsResult)
{
    const auto& c = GetParam();
    Start(c.offer, c.clicked, 20, c.platform);
    c.arrange(*this);
    EXPECT_EQ(Answer(Service().RequestCampaign("offer")), c.result);
    // Many ways end in the same result, above all None, so the logged line is what proves that the
    // run took the intended one.
    EXPECT_TRUE(Logged(c.line)) << c.line;
}

// Showed is the answer only for a bought booster pack and a bought creative; a bought triple offer
// and a bought ad removal badge answer None. Failed stands for offers that cannot be made at all,
// with no readable product or with one that the store cannot load. The last two rows have valid
// products in the wrong arrangement: a triple offer must hold a single booster type, so shuffle,
// bomb, shuffle is refused, and a booster offer must hold one product, so two are refused. Both
// end in None.
INSTANTIATE_TEST_SUITE_P(Table, InAppResults,
                         testing::
                             Values(ResultCase{"NoParsedProduct",
                                               Booster(R"({"productId": "odd", "productContext": {"productType": 5}})"),
                                               Nothing, CampaignResult::Failed,
                                               "[ERROR][QuorvexService]: No products in campaign: deal"},
                                    ResultCase{"TripleOfferProductsUnknownToTheStore",
                                               Triple(Pack("pack_10", Bonus("shuffle", 10)) + ", " +
                                                      Pack("pack_20", Bonus("shuffle", 20)) + ", " +
                                                      Pack("pack_99", Bonus("shuffle", 99))),
                                               Nothing, CampaignResult::Failed,
                                               "[ERROR][QuorvexService]: Can't load products from store for triple "
                                               "offer\nTrue\nTrue\nFalse"},
                                    ResultCase{"CreativeClickedAndBought", Creative(Pack("pack_20", Bonus("bomb", 2))),
                                               Nothing, CampaignResult::Showed,
                                               "[LOG][QuorvexService]: PurchaseService result: Bought", true},
                                    ResultCase{
                                        "CreativeClickedAndCancelled", Creative(Pack("pack_20", Bonus("bomb", 2))),
                                        [](InApp& run) { run.world->sim->SetAnswer(StoreSimulator::Answer::Cancel); },
                                        CampaignResult::None,
                                        "[LOG][QuorvexService]: PurchaseService result: StoreError", true},
                                    ResultCase{"CreativeNotClicked", Creative(Pack("pack_20", Bonus("bomb", 2))),
                                               Nothing, CampaignResult::None,
                                               "[LOG][QuorvexService]: PresentInAppCampaign for 'deal' campaign closed "
                                               "with result: False"},
                                    ResultCase{"CreativeInTheEditor", Creative(Pack("pack_20", Bonus("bomb", 2))),
                                               [](InApp& run) { run.Service().SetEnableLogging(true); },
                                               CampaignResult::None,
                                               "[LOG][QuorvexService]: Editor doesn't support PresentInAppCampaign",
                                               true, Platform::AppPlatform::Editor},
                                    ResultCase{"NoAdsBadgeBought", Offer(0, "no_ui", NoAds), Nothing,
                                               CampaignResult::None,
                                               "[LOG][QuorvexService]: No ads badge purchase result: Bought."},
                                    ResultCase{"BoosterPackBought", Booster(Pack("pack_10", Bonus("switch", 1))),
                                               [](InApp& run) { run.offers.booster.Answer = OfferResult::Bought; },
                                               CampaignResult::Showed,
                                               "[LOG][QuorvexService]: PopupGetBooster result: Bought"},
                                    ResultCase{"BoosterPackDeclinedThenFreePackTaken",
                                               Booster(Pack("pack_10", Bonus("switch", 1))),
                                               [](InApp& run) {
                                                   // A declined pack leads on to the free one. Taking
                                                   // that still gives None, because the result tells
                                                   // only about the offer itself.
                                                   run.offers.booster.Answer = OfferResult::Cancel;
                                                   run.offers.free.Answer = FreeBoostersResult::Success;
                                               },
                                               CampaignResult::None,
                                               "[LOG][QuorvexService]: PopupGetBoosterFree result: Success"},
                                    ResultCase{"TripleOfferBought", Triple(Shuffles),
                                               [](InApp& run) { run.offers.triple.Answer = OfferResult::Bought; },
                                               CampaignResult::None,
                                               "[LOG][QuorvexService]: PopupTripleOffer result: Bought"},
                                    ResultCase{"TripleOfferOffline", Triple(Shuffles),
                                               [](InApp& run) {
                                                   run.world->device.Up = false;
                                                   // The loss of the network is not seen at once, so
                                                   // frames have to pass before the request; otherwise
                                                   // the offer would still be treated as online.
                                                   run.Engine().RunFrames(64 * 6);
                                                   // Success closes the retry popup and ends the run.
                                                   // The triple offer behind it stays closed, as
                                                   // nothing here runs the stored action.
                                                   run.offers.retry.Answer = RetryResult::Success;
                                               },
                                               CampaignResult::None,
                                               "[LOG][QuorvexService]: PopupMistake result: Success"},
                                    ResultCase{"MissingBoosterPopup", Booster(Pack("pack_10", Bonus("switch", 1))),
                                               [](InApp& run) { run.offers.booster.Present = false; },
                                               CampaignResult::None,
                                               "[ERROR][QuorvexService]: Can't find PopupGetBooster to show"},
                                    ResultCase{"MissingRetryPopup", Triple(Shuffles),
                                               [](InApp& run) {
                                                   run.world->device.Up = false;
                                                   run.Engine().RunFrames(64 * 6);
                                                   // Offline, the triple offer depends on the retry
                                                   // popup, so without it the run ends with an error in
                                                   // the log and no offer.
                                                   run.offers.retry.Present = false;
                                               },
                                               CampaignResult::None,
                                               "[ERROR][QuorvexService]: Can't find PopupMistake to show"},
                                    ResultCase{"MissingLoader",
                                               Triple(Shuffles), [](InApp& run) { run.offers.loader.Present = false; },
                                               CampaignResult::None,
                                               "[ERROR][QuorvexService]: Can't find SplashScreenLoader with "
                                               "CommonLoader to show"},
                                    ResultCase{"MissingTripleOfferPopupLeadsToTheFreePack", Triple(Shuffles),
                                               [](InApp& run) {
                                                   // A triple offer that cannot open is treated like a
                                                   // declined one, and the player is still offered the
                                                   // free pack.
                                                   run.offers.triple.Present = false;
                                                   run.offers.free.Answer = FreeBoostersResult::Cancel;
                                               },
                                               CampaignResult::None,
                                               "[LOG][QuorvexService]: PopupGetBoosterFree result: Cancel"},
                                    ResultCase{"BoosterPackWithoutBonus", Booster(Pack("pack_10", "")), Nothing,
                                               CampaignResult::None,
                                               "[ERROR][QuorvexService]: There is no bonuses in product pack_10 to "
                                               "give to player"},
                                    ResultCase{
                                        "TripleOfferOfTwoBoosters",
                                        Triple(Pack("pack_10", Bonus("shuffle", 10)) + ", " +
                                               Pack("pack_20", Bonus("bomb", 20)) + ", " +
                                               Pack("pack_30", Bonus("shuffle", 30))),
                                        Nothing, CampaignResult::None,
                                        "[LOG][QuorvexService]: Unexpected screen. Type=Custom; Id=Popup_TripleOffer"},
                                    ResultCase{
                                        "BoosterOfferOfTwoProducts",
                                        Booster(Pack("pack_10", Bonus("switch", 1)) + ", " +
                                                Pack("pack_20", Bonus("switch", 2))),
                                        Nothing, CampaignResult::None,
                                        "[LOG][QuorvexService]: Unexpected screen. Type=Custom; Id=Popup_Booster"}),
                         [](const testing::TestParamInfo<ResultCase>& named) { return std::string(named.param.name); });

TEST_F(InApp, APreparedRunLogsTheCampaignItsScreenAndItsProducts)
{
    // The second product has a number where its type object should be, so it cannot be read. The
    // run logs the mismatch of 2 against 1 and goes on with the readable one; only when none is
    // left, as in the table's first row, does the offer fail.
    Start(Booster(Pack("pack_10", Bonus("switch", 1)) +
                  R"(, {"productId": "odd", "productContext": {"productType": 5}})"));
    offers.booster.Answer = OfferResult::Bought;
    EXPECT_EQ(Answer(Service().RequestCampaign("offer")), CampaignResult::Showed);
    for (const char* line :
         {"[LOG][QuorvexService]: ShowInAppCampaign() name => deal",
          "[LOG][QuorvexService]: InApp screenType=Custom, screenId=Popup_Booster, attributesCount=1",
          "[LOG][QuorvexService]: InApp screen attributes: hasSubscription=True",
          "[ERROR][QuorvexService]: Count of products in campaign 2 doesn't equal to count of parsed 1",
          "[LOG][QuorvexService]: There is 1 products to offer",
          "[LOG][QuorvexService]: Handle product: Id=pack_10; Kind=Boosters; Type=Consumable"})
        EXPECT_TRUE(Logged(line)) << line;
    ASSERT_EQ(offers.booster.Products.size(), 1u);
    EXPECT_EQ(offers.booster.Products[0].Id(), "pack_10");
    EXPECT_EQ(Calls("trackImpression"), (CallList{{"9"}}));
}

TEST_F(InApp, AStoreThatIsNotReadyStartsWithTheCampaignsProductsBeforeTheOffer)
{
    // The last argument leaves out the catalogue, so the store has nothing to start with until
    // this campaign brings its own product.
    Start(Booster(Pack("pack_10", Bonus("switch", 1))), false, 20, Platform::AppPlatform::Android, false);
    ASSERT_FALSE(world->purchases.IsStoreReady());
    const int before = world->sim->Initializations();
    auto request = Service().RequestCampaign("offer");
    EXPECT_EQ(offers.booster.Opened, 1) << "the offer does not wait for the store";
    EXPECT_TRUE(
        Logged("[LOG][QuorvexService]: PurchaseStore is not ready yet. Initialize it with current campaign products"));
    // The store comes up while the popup is still open. It takes frames because the simulated
    // initialisation has a delay of 50 ms.
    Engine().RunUntil([&] { return world->purchases.IsStoreReady(); }, 64 * 2);
    EXPECT_TRUE(world->purchases.IsStoreReady());
    // Exactly one more start, made with the campaign's products: "pack_10" is known afterwards
    // although no catalogue named it.
    EXPECT_EQ(world->sim->Initializations(), before + 1);
    EXPECT_TRUE(world->purchases.HasProduct("pack_10"));
    offers.booster.Reply(OfferResult::Bought);
    EXPECT_EQ(Answer(request), CampaignResult::Showed);
}

TEST_F(InApp, ADeclinedPackOpensTheFreePackOfTheOffersBoosterWhoseAnswerChangesNothing)
{
    struct Case
    {
        const char* name;
        std::string offer;
        BoosterType booster;
    };
    // The first product of a triple offer need not carry the bonus that names its booster.
    const Case cases[] = {
        {"booster pack", Booster(Pack("pack_10", Bonus("bomb", 3) + ", " + Bonus("undo", 1))), BoosterType::Bomb},
        {"triple offer",
         Triple(Pack("pack_10", "") + ", " + Pack("pack_20", Bonus("undo", 20)) + ", " +
                Pack("pack_30", Bonus("undo", 30))),
         BoosterType::Undo},
    };
    for (const auto& c : cases)
        for (auto freeAnswer : {FreeBoostersResult::Success, FreeBoostersResult::Cancel})
        {
            SCOPED_TRACE(c.name);
            TearDown();
            // Clears the answers and records of the previous round. It has to come after TearDown,
            // while no world is bound to the object, and before Start binds it again.
            offers = {};
            Start(c.offer);
            offers.booster.Answer = OfferResult::Cancel;
            offers.triple.Answer = OfferResult::Cancel;
            auto request = Service().RequestCampaign("offer");
            // The booster pack is declined within the request, but the triple offer first has to
            // load "pack_30" behind the loader, so the free popup may open only some frames later.
            Engine().RunUntil([&] { return offers.free.Waiting.has_value(); }, 64 * 5);
            ASSERT_EQ(offers.free.Types, std::vector<BoosterType>{c.booster});
            EXPECT_FALSE(request.IsCompleted()) << "the run waits for the free pack";
            offers.free.Reply(freeAnswer);
            EXPECT_EQ(Answer(request), CampaignResult::None);
        }
}

TEST_F(InApp, UnknownTripleOfferProductsLoadBehindTheLoaderForAtLeastItsTime)
{
    Start(Triple(Shuffles));
    ASSERT_FALSE(world->purchases.HasProduct("pack_30"));
    // Well above the store's delay, so the loader's least time decides when the offer opens: not
    // before 0.75 s and, with a little room for frames, before 0.85 s.
    offers.loader.MinTime = 750;
    const double start = Engine().GetClock().Time();
    double openedAt = -1;
    auto request = Service().RequestCampaign("offer");
    EXPECT_TRUE(offers.loader.Shown);
    EXPECT_TRUE(Logged("[LOG][QuorvexService]: Trying to load products before show offer"));
    Engine().RunUntil(
        [&] {
            // Takes the first frame on which the offer is open and looks at the loader on that
            // same frame. A check after the loop could not tell which of the two came first.
            if (openedAt < 0 && offers.triple.Opened > 0)
            {
                openedAt = Engine().GetClock().Time() - start;
                EXPECT_FALSE(offers.loader.Shown) << "hidden before the offer";
            }
            return openedAt >= 0;
        },
        64 * 3);
    EXPECT_GE(openedAt, 0.75);
    EXPECT_LT(openedAt, 0.85);
    EXPECT_EQ(offers.loader.Shows, 1);
    // The fetch has added the product to the store's known ones, which is what allowed all three
    // to be offered.
    EXPECT_TRUE(world->purchases.HasProduct("pack_30"));
    ASSERT_EQ(offers.triple.Offers.size(), 1u);
    EXPECT_EQ(offers.triple.Offers[0].size(), 3u);
    offers.triple.Reply(OfferResult::Bought);
    EXPECT_EQ(Answer(request), CampaignResult::None);
    EXPECT_TRUE(offers.free.Types.empty()) << "a bought offer offers nothing more";
}

TEST_F(InApp, OfflineTheRetryGateStandsBeforeTheOfferWhichASuccessfulRetryOpens)
{
    Start(Triple(Shuffles));
    world->device.Up = false;
    Engine().RunFrames(64 * 6);
    auto request = Service().RequestCampaign("offer");
    // No frame has run since the request, so the gate opens within the call and the triple offer
    // has not been touched.
    ASSERT_EQ(offers.retry.Actions, std::vector<RetryAction>{RetryAction::CheckConnection});
    EXPECT_EQ(offers.triple.Opened, 0);
    offers.retry.Reply(RetryResult::Success);
    // The request ends with the retry popup and does not wait for the offer that follows. That
    // offer belongs to the stored action and has a task of its own.
    EXPECT_EQ(Answer(request), CampaignResult::None);
    ASSERT_TRUE(offers.retry.Success);
    auto offer = offers.retry.Success();
    ASSERT_EQ(offers.triple.Offers.size(), 1u);
    EXPECT_EQ(offers.triple.Offers[0][2].Id(), "pack_30");
    offers.triple.Reply(OfferResult::Bought);
    // Done without running a frame: the reply completes the offer's task directly.
    ASSERT_TRUE(offer.IsCompleted());
    EXPECT_EQ(offer.Result(), OfferResult::Bought);
    EXPECT_TRUE(offers.free.Types.empty()) << "the retry's offer is not followed by the free pack";
}

namespace
{
    // Commas for decimals, as in many of the players' locales.
    struct CommaDecimals : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The string holds the character with value 3, not the digit: it asks for groups of three
        // digits. A price written through this locale would come out as "1,99".
        std::string do_grouping() const override { return "\3"; }
    };

    struct GlobalLocale
    {
        // Setting the global locale returns the one before it, which the destructor puts back, so
        // later tests are not affected even if this one stops early. The locale owns the new facet
        // and deletes it.
        std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
        ~GlobalLocale() { std::locale::global(previous); }
    };

    // The ids must exist in the simulated store, which supplies price and currency. The pair
    // differs in type, consumable against subscription, and that decides whether a purchase is
    // saved.
    const ProductInfo Twenty("pack_20", StoreProductType::Consumable, Q::ProductKind::Boosters,
                             std::vector<Q::BoosterInfo>{Q::BoosterInfo(BoosterType::Shuffle, 20)});
    const ProductInfo Vip("vip", StoreProductType::Subscription, Q::ProductKind::Boosters,
                          std::vector<Q::BoosterInfo>{});
}

TEST_F(InApp, PurchasesMadeElsewhereWhileAnOfferIsOpenAreTheCampaignsAndSavedUnlessConsumed)
{
    // Set before the world is built, so that the whole run works under it. The tracked prices
    // below must keep their decimal point all the same.
    GlobalLocale commas;
    Start(Booster(Pack("pack_10", Bonus("switch", 1))));
    auto request = Service().RequestCampaign("offer");
    ASSERT_TRUE(offers.booster.Waiting.has_value());
    for (const auto& product : {Twenty, Vip})
    {
        // Bought straight from the purchase service and not through the popup. It is the open run
        // that makes the service count these as purchases of the campaign.
        auto bought = world->purchases.PurchaseProduct(product, false, false);
        ASSERT_EQ(world->Await(bought).Result, Korvane::Orlath::Purchase::PurchaseResult::Bought);
    }
    EXPECT_EQ(Calls("trackPurchaseClick"), (CallList{{"9", "pack_20"}, {"9", "vip"}}));
    EXPECT_EQ(Calls("trackInApp"), (CallList{{"pack_20", "1.99", "USD"}, {"vip", "7.49", "EUR"}}));
    // Only the subscription is handed over to be saved, so one of the two purchases leads to a
    // call.
    EXPECT_EQ(Calls("savePurchasedProduct"), (CallList{{"vip"}})) << "a consumable is not kept";
    EXPECT_TRUE(Logged("[LOG][QuorvexService]: Track OnPurchaseBegan for product pack_20 during deal campaign"));
    EXPECT_TRUE(
        Logged("[LOG][QuorvexService]: Track OnProductBought for product pack_20 (1.99 USD) during deal campaign"));
    offers.booster.Reply(OfferResult::Bought);
    EXPECT_EQ(Answer(request), CampaignResult::Showed);
}

TEST_F(InApp, OnceARunHasEndedHoweverItEndedItTracksNoPurchase)
{
    struct Case
    {
        const char* name;
        std::string offer;
        // Ends the run that is open.
        std::function<void(InApp&)> end;
    };
    // Three ends of a run: the popup answers; the products fail to load because the store does not
    // know "pack_99"; or the popup's task source is destroyed unanswered. The last one must
    // complete the request as well, or the run would stay open and go on tracking.
    const Case cases[] = {
        {"answered", Booster(Pack("pack_10", Bonus("switch", 1))),
         [](InApp& run) { run.offers.booster.Reply(OfferResult::Bought); }},
        {"failed",
         Triple(Pack("pack_10", Bonus("shuffle", 10)) + ", " + Pack("pack_20", Bonus("shuffle", 20)) + ", " +
                Pack("pack_99", Bonus("shuffle", 99))),
         [](InApp& run) { run.Engine().RunFrames(64); }},
        {"its popup gone", Booster(Pack("pack_10", Bonus("switch", 1))),
         [](InApp& run) { run.offers.booster.Waiting.reset(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        offers = {};
        Start(c.offer);
        auto request = Service().RequestCampaign("offer");
        // Confirms that the run is still open, so that it is the case's own step that ends it.
        EXPECT_FALSE(request.IsCompleted());
        c.end(*this);
        Engine().RunUntil([&] { return request.IsCompleted(); }, 64 * 2);
        ASSERT_TRUE(request.IsCompleted());
        // Counted after the end of the run, so that only the purchase below can change the
        // numbers.
        const auto clicks = Calls("trackPurchaseClick").size();
        const auto tracked = Calls("trackInApp").size();
        // A subscription is the stricter probe: during an open run it would be tracked as a click,
        // tracked as bought and saved, so one purchase tests all three calls.
        ASSERT_EQ(world->Await(world->purchases.PurchaseProduct(Vip, false, false)).Result,
                  Korvane::Orlath::Purchase::PurchaseResult::Bought);
        EXPECT_EQ(Calls("trackPurchaseClick").size(), clicks);
        EXPECT_EQ(Calls("trackInApp").size(), tracked);
        EXPECT_TRUE(Calls("savePurchasedProduct").empty());
    }
}

TEST_F(InApp, AClickedCreativeBuysItsFirstProductOnceWithTheLoaderAndStoreStart)
{
    // Only the first product is bought on a click; "pack_10" is there to show that the second one
    // is left alone.
    Start(Creative(Pack("pack_20", Bonus("bomb", 2)) + ", " + Pack("pack_10", Bonus("bomb", 1))), true);
    std::vector<std::string> began;
    auto counted = world->purchases.OnPurchaseBegan().Subscribe([&](const ProductInfo& p) { began.push_back(p.Id()); });
    const int bombs = world->User().GetBoosterCount(BoosterType::Bomb);
    EXPECT_EQ(Answer(Service().RequestCampaign("offer")), CampaignResult::Showed);
    const auto presented = world->java->CallsOf("presentInAppCampaign");
    ASSERT_EQ(presented.size(), 1u);
    // The native call takes the campaign's name as its second argument and the object to call back
    // as its fourth, which the next test uses.
    EXPECT_EQ(presented[0].Args[1].AsString().value_or(""), "deal");
    EXPECT_EQ(presented[0].Args[2], Platform::JavaValue::Double(3.0));
    EXPECT_EQ(Calls("trackImpression"), (CallList{{"9"}}));
    EXPECT_EQ(Calls("closePresentedInAppCampaign").size(), 1u);
    EXPECT_EQ(began, std::vector<std::string>{"pack_20"});
    // This is the loader of the purchase service, not the one in the offers that covers the
    // loading of products.
    EXPECT_EQ(world->loader.Shown, 1);
    // The purchase also pays out: the product's bonus of 2 bombs is added to what the user had
    // before.
    EXPECT_EQ(world->User().GetBoosterCount(BoosterType::Bomb), bombs + 2);
}

TEST_F(InApp, TheCreativesAnswerFromTheSdksThreadResumesTheRunOnTheMainThreadOnce)
{
    // The stand-in never answers by itself here: the test answers twice, from a thread of its own.
    Start(Creative(Pack("pack_20", Bonus("bomb", 2))), true, 60 * 60 * 1000);
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> resumedOn;
    // The start of the purchase is the first step after the click that can be seen from outside,
    // so its thread tells where the run was resumed.
    auto began = world->purchases.OnPurchaseBegan().Subscribe(
        [&](const ProductInfo&) { resumedOn.push_back(std::this_thread::get_id()); });
    auto request = Service().RequestCampaign("offer");
    const auto presented = world->java->CallsOf("presentInAppCampaign");
    ASSERT_EQ(presented.size(), 1u);
    const Platform::JavaObject callback = presented[0].Args[3].AsObject();
    // Answers with a click and then with a close. The join makes sure that both have arrived
    // before any frame runs, so the first must win by order and not by timing.
    std::thread sdk([&] {
        callback.CallVoid("onComplete", {Platform::JavaValue::Bool(true)});
        callback.CallVoid("onComplete", {Platform::JavaValue::Bool(false)});
    });
    sdk.join();
    EXPECT_FALSE(request.IsCompleted()) << "nothing of the game runs on the SDK's thread";
    EXPECT_TRUE(resumedOn.empty());
    Engine().RunUntil([&] { return request.IsCompleted(); }, 64 * 2);
    ASSERT_TRUE(request.IsCompletedSuccessfully());
    EXPECT_EQ(request.Result(), CampaignResult::Showed);
    EXPECT_EQ(resumedOn, std::vector<std::thread::id>{main});
    const auto closed = world->java->CallsOf("closePresentedInAppCampaign");
    ASSERT_EQ(closed.size(), 1u) << "the second answer changes nothing";
    // Closing the creative must also happen on the main thread, although the answer came from
    // another.
    EXPECT_EQ(closed[0].Thread, main);
    // Counts the log line of the closed presentation, since a second answer handled without a
    // second close would not show in the Java calls.
    int answers = 0;
    for (const auto& entry : world->root.log.Entries())
        answers += entry.Message.find("closed with result") != std::string::npos ? 1 : 0;
    EXPECT_EQ(answers, 1);
}

namespace
{
    // Returns null as long as the card's scene is not loaded or is empty, so a test can assert on
    // it. The card is the scene's first root object and is returned itself for its own name; other
    // names are looked up below it.
    Platform::SceneObject* CardElement(Platform::Engine& engine, const char* name)
    {
        auto* scene = engine.GetScenes().GetSceneByName(Platform::CreativeCard::SceneName);
        if (scene == nullptr || scene->RootObjects().empty())
            return nullptr;
        auto* card = scene->RootObjects().front();
        return std::string_view(name) == "CreativeCard" ? card : card->FindChild(name);
    }
}

TEST_F(InApp, OnTheDesktopTheCreativeIsACardThePlayerAnswers)
{
    // The script's own answer would be a click after a moment: the card waits for the player instead.
    Start(Creative(Pack("pack_20", Bonus("bomb", 2))), true, 0);
    world->native->ShowCreatives(Engine().GetScenes());
    for (const char* button : {"Close", "Buy"})
    {
        SCOPED_TRACE(button);
        // Both rounds share one world and its recorded calls, so each compares with its own count
        // from before.
        const auto began = Calls("trackPurchaseClick").size();
        auto request = Service().RequestCampaign("offer");
        // The script would answer with a click without delay. Running frames, waiting for
        // presentations and running frames again gives such an answer every chance to arrive, so
        // an open request shows that it is not used.
        Engine().RunFrames(64);
        world->native->WaitForPresentations();
        Engine().RunFrames(2);
        ASSERT_FALSE(request.IsCompleted()) << "the card waits for the player";
        auto* card = CardElement(Engine(), "CreativeCard");
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->ActiveSelf());
        auto* name = CardElement(Engine(), "Campaign");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetComponent<Platform::Text>()->text(), "deal");
        // Stands for the player's press and closes the card at once. "Buy" counts as a click and
        // leads to a purchase, so the request answers Showed with one more tracked click; "Close"
        // answers None and adds no click.
        CardElement(Engine(), button)->GetComponent<Platform::Button>()->onClick().Invoke();
        EXPECT_FALSE(card->ActiveSelf());
        const bool bought = std::string_view(button) == "Buy";
        EXPECT_EQ(Answer(request), bought ? CampaignResult::Showed : CampaignResult::None);
        EXPECT_EQ(Calls("trackPurchaseClick").size(), began + (bought ? 1 : 0));
    }
}
