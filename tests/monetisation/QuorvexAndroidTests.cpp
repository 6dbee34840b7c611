#include "QuorvexTestSupport.h"

#include "monetisation/QuorvexDefaultMoq.h"
#include "monetisation/QuorvexEditor.h"
#include "platform/log/Log.h"
#include "platform/sdk/AndroidPlayer.h"
#include "platform/sdk/JavaClass.h"
#include "utilities/Exceptions.h"

#include <future>
#include <thread>

using namespace Quorvex;
using Platform::JavaArgs;
using Platform::JavaClass;
using Platform::JavaValue;
using QuorvexTest::ScriptWith;

namespace
{
    class AndroidBridge : public QuorvexTest::NativeSide
    {
    protected:
        std::unique_ptr<QuorvexAndroid> Bridge()
        {
            auto bridge = std::make_unique<QuorvexAndroid>();
            // Drops whatever construction recorded, so a test sees the calls it makes itself.
            environment->ClearCalls();
            return bridge;
        }

        // Looks an enum constant up as a static object of its Java class, so expected arguments
        // are compared as Java objects and not as the constant's name in text.
        JavaValue Constant(const char* className, const char* name)
        {
            return JavaValue::Object(JavaClass::Find(className).GetStaticObject(name));
        }
    };

    // The 24 names above the inner comment have a campaign. SessionStart, below it, differs from
    // sessionStart in its first letter alone, so the lookup must be case-sensitive on both sides.
    const char* const CannedEvents[] = {
        "sessionStart",
        "noAdsBadge",
        "lastShuffle",
        "shuffleButtonTapped",
        "lastSwitch",
        "switchButtonTapped",
        "lastBomb",
        "bombButtonTapped",
        "lastUndo",
        "undoButtonTapped",
        "gameResume",
        "externalPurchase",
        "gameLostRestart",
        "gameRestart",
        "bannerDefault",
        "shuffleRewarded",
        "switchRewarded",
        "bombRewarded",
        "undoRewarded",
        "qteShuffle",
        "qteSwitch",
        "qteBomb",
        "qteIce",
        "ReviveButtonTapped",
        // Not in the table: both answer none.
        "gameStarted",
        "mainMenu",
        "adTimer",
        "gameLostRevive",
        "qteUndo",
        "SessionStart",
        "",
    };
}

TEST_F(AndroidBridge, ShippedScriptAnswersEveryEventAsTheEditorDoes)
{
    StartShipped();
    auto bridge = Bridge();
    QuorvexEditor editor(std::make_shared<Korvane::Orlath::Quorvex::QuorvexDefaultMoq>());
    int answered = 0;
    for (const char* event : CannedEvents)
    {
        SCOPED_TRACE(event);
        auto android = bridge->CampaignFor(event);
        auto canned = editor.CampaignFor(event);
        // Either pointer may be null here. Two missing campaigns have to count as the same, or the
        // names outside the table would fail.
        EXPECT_TRUE(QuorvexTest::SameCampaign(android.get(), canned.get()));
        answered += android ? 1 : 0;
    }
    // Without this count the loop would also pass if both sides answered nothing for all the
    // names.
    EXPECT_EQ(answered, 24);
}

TEST_F(AndroidBridge, CampaignTypesWithoutAClassOrOutsideTheTableReadAsNone)
{
    // Type 6 yields no campaign although 5 and 7 do in other tests. The values 11 and -1 lie just
    // outside the range 0 to 10 that these tests use, one at each end.
    Start(ScriptWith(R"({"notification": {"type": 6, "name": "n"}, "future": {"type": 11, "name": "f"},
                         "negative": {"type": -1, "name": "u"}, "rate": {"type": 3, "name": "r"}})"));
    auto bridge = Bridge();
    EXPECT_EQ(bridge->CampaignFor("notification"), nullptr);
    EXPECT_EQ(bridge->CampaignFor("future"), nullptr);
    EXPECT_EQ(bridge->CampaignFor("negative"), nullptr);
    // An event absent from the script gives the same null as an unsupported type, so a caller
    // cannot tell the two apart.
    EXPECT_EQ(bridge->CampaignFor("missing"), nullptr);
    auto rate = bridge->CampaignFor("rate");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->ClassName(), "RateReviewCampaign");
    EXPECT_EQ(rate->name(), "r");
    // No detail call is made for a campaign that has none.
    EXPECT_TRUE(environment->CallsOf("getCurrentSubscriptionCampaign").empty());
}

TEST_F(AndroidBridge, NullDetailAnswerMeansNoCampaign)
{
    // A false detail makes the follow-up query answer null. The type and name arrive intact, yet
    // the result is no campaign, not a half-filled one.
    Start(ScriptWith(R"({"banner": {"type": 8, "name": "b", "position": 1, "detail": false},
                         "inapp": {"type": 9, "name": "i", "detail": false}})"));
    auto bridge = Bridge();
    EXPECT_EQ(bridge->CampaignFor("banner"), nullptr);
    EXPECT_EQ(bridge->CampaignFor("inapp"), nullptr);
    // The detail query carries no arguments, so nothing in it names the event; it relies on the
    // campaign lookup made before it.
    EXPECT_EQ(ArgsOf("getCurrentBannerCampaign"), JavaArgs{});
}

TEST_F(AndroidBridge, EachCampaignClassIsFilledFromItsDetails)
{
    // The scripts mix good and awkward values: product ids that are a string, a number and a
    // boolean, and attributes that are not JSON. The type number picks the class, and the
    // remaining fields come from that class's own detail query.
    Start(ScriptWith(R"({
        "sub": {"type": 0, "name": "s", "screenId": "paywall", "attributes": {"a": 1.5}},
        "multi": {"type": 1, "name": "m", "screenId": "multi", "productIds": ["p1", 2, true],
                  "attributes": "not json"},
        "ext": {"type": 4, "name": "e", "destination": {"type": 1, "value": "https://example.org"}},
        "cross": {"type": 5, "name": "c", "destination": {"type": 0, "value": "com.example.app"}},
        "ad": {"type": 7, "name": "v"}
    })"));
    auto bridge = Bridge();

    // The cast gives null both for a missing campaign and for one of another class, so the
    // assertion below covers the two cases.
    auto sub = std::dynamic_pointer_cast<SubscriptionCampaign>(bridge->CampaignFor("sub"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->screenID, "paywall");
    EXPECT_EQ(sub->attributes, (Dictionary{{"a", 1.5}}));

    auto multi = std::dynamic_pointer_cast<MultiSubscriptionCampaign>(bridge->CampaignFor("multi"));
    ASSERT_NE(multi, nullptr);
    // Ids that are not strings are turned into text and kept: 2 becomes "2" and true becomes
    // "true".
    EXPECT_EQ(multi->productIDs, (std::vector<std::string>{"p1", "2", "true"}));
    // Unreadable attributes cost the attributes alone; the campaign and its product ids still come
    // through.
    EXPECT_EQ(multi->attributes, std::nullopt);

    auto ext = std::dynamic_pointer_cast<PromoCampaign>(bridge->CampaignFor("ext"));
    ASSERT_NE(ext, nullptr);
    // External and cross-promo campaigns share one class, so the stored type is what tells them
    // apart.
    EXPECT_EQ(ext->type(), CampaignType::External);
    EXPECT_EQ(ext->destination, (Destination{DestinationType::Link, "https://example.org"}));

    auto cross = std::dynamic_pointer_cast<PromoCampaign>(bridge->CampaignFor("cross"));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->type(), CampaignType::CrossPromo);
    EXPECT_EQ(ArgsOf("getCurrentCrossPromoCampaign"), JavaArgs{});

    auto ad = bridge->CampaignFor("ad");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->ClassName(), "RewardedVideoCampaign");
}

TEST_F(AndroidBridge, InAppCampaignWithNoProductsKeepsItsScreen)
{
    Start(ScriptWith(R"({"offer": {"type": 9, "name": "o", "products": "[]",
                         "screen": {"type": 0, "screenId": "Popup_Booster", "attributes": {"boosterType": "bomb"}}}})"));
    // The temporary bridge is gone after this statement, so the campaign must own its data to be
    // readable below.
    auto offer = std::dynamic_pointer_cast<InAppCampaign>(Bridge()->CampaignFor("offer"));
    ASSERT_NE(offer, nullptr);
    // The text "[]" is a valid empty list, and an empty list does not stop the screen from being
    // read.
    EXPECT_TRUE(offer->products.empty());
    EXPECT_EQ(offer->screen,
              (CampaignScreen{ScreenType::Custom, "Popup_Booster", Dictionary{{"boosterType", "bomb"}}}));
}

TEST_F(AndroidBridge, MalformedProductsNeverStopTheCaller)
{
    struct Case
    {
        // Raw JSON pasted into the script. Most rows are a quoted string that holds JSON itself,
        // so it is parsed twice: the last row is valid in the script, but the array inside it is
        // never closed.
        const char* products;
        // A missing value and an empty one differ. The number 5 as an id gives nullopt and a
        // context of {} gives an empty dictionary, while a context of [] gives nullopt.
        std::vector<InAppProduct> expected;
    };
    // Damage is contained at the smallest level. In the mixed row, 1, "x" and [] are skipped and
    // the object with id "ok" is kept. In the numeric row, 1e5 and the 20-digit number, which is
    // beyond a 64-bit integer, both read as integer 0, while 2.5 stays a double. Text that is not
    // a complete array gives an empty list.
    const Case cases[] = {
        {R"("[{\"productId\": 5, \"productContext\": {}}]")", {{std::nullopt, Dictionary{}}}},
        {R"("{\"productId\": \"a\"}")", {}},
        {R"("not json at all")", {}},
        {R"(null)", {}},
        {R"("[1, \"x\", [], {\"productId\": \"ok\", \"productContext\": []}]")", {{"ok", std::nullopt}}},
        {R"("[{\"productId\": \"n\", \"productContext\": {\"q\": 1e5, \"r\": 99999999999999999999, \"s\": 2.5}}]")",
         {{"n", Dictionary{{"q", std::int64_t{0}}, {"r", std::int64_t{0}}, {"s", 2.5}}}}},
        {R"("[{\"productId\": \"cut\"")", {}},
    };
    // Declared outside the loop so that it still holds the messages of earlier rows when it is
    // checked at the end.
    Platform::LogCapture log;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.products);
        Start(ScriptWith(std::string(R"({"externalPurchase": {"type": 10, "name": "x", "products": )") + c.products +
                         "}}"));
        std::shared_ptr<ICampaign> campaign;
        ASSERT_NO_THROW(campaign = Bridge()->CampaignFor("externalPurchase"));
        auto external = std::dynamic_pointer_cast<ExternalInAppCampaign>(campaign);
        // Bad products never cost the campaign itself: even null or cut-off text leaves an object
        // with an empty list.
        ASSERT_NE(external, nullptr);
        EXPECT_EQ(external->products, c.expected);
        standIn.reset();
    }
    // This comes from the mixed row: 0 is the position in the array and the final 1 is the
    // rejected element.
    EXPECT_TRUE(log.Contains(Platform::LogType::Error, "[Quorvex]: Product 0 is not a JSON object: 1"));
}

TEST_F(AndroidBridge, StatusPropertiesTravelAsNativeEnumConstants)
{
    Start(ScriptWith("{}"));
    auto bridge = Bridge();
    const char* environmentClass = QuorvexAndroid::EnvironmentClass;
    const char* subscriptionClass = QuorvexAndroid::SubscriptionStateClass;
    const char* inAppClass = QuorvexAndroid::InAppStatusClass;

    bridge->environment(Environment::Staging);
    // The native name STAGE is not the spelling of Staging, so names go through a mapping and
    // cannot be derived from the C++ enumerator.
    EXPECT_EQ(ArgsOf("setEnvironment"), JavaArgs{Constant(environmentClass, "STAGE")});
    // Reading back goes through the opposite mapping, so the pair of checks catches a table that
    // is right in one direction alone.
    EXPECT_EQ(bridge->environment(), Environment::Staging);

    bridge->subscriptionStatus(SubscriptionStatus::ExpiredPaid);
    EXPECT_EQ(ArgsOf("setSubscriptionStatus"), JavaArgs{Constant(subscriptionClass, "EXPIRED_PAID")});
    EXPECT_EQ(bridge->subscriptionStatus(), SubscriptionStatus::ExpiredPaid);

    bridge->inAppStatus(InAppStatus::Purchased);
    EXPECT_EQ(ArgsOf("setInAppStatus"), JavaArgs{Constant(inAppClass, "PURCHASED")});
    EXPECT_EQ(bridge->inAppStatus(), InAppStatus::Purchased);

    // A value outside the enum sends null; the native side then answers null, which throws.
    environment->ClearCalls();
    // The setters accept such values without throwing; the failure shows up later, at the next
    // read.
    bridge->environment(static_cast<Environment>(2));
    bridge->subscriptionStatus(static_cast<SubscriptionStatus>(-1));
    bridge->inAppStatus(static_cast<InAppStatus>(9));
    EXPECT_EQ(ArgsOf("setEnvironment"), JavaArgs{JavaValue::Null()});
    EXPECT_EQ(ArgsOf("setSubscriptionStatus"), JavaArgs{JavaValue::Null()});
    EXPECT_EQ(ArgsOf("setInAppStatus"), JavaArgs{JavaValue::Null()});
    // Written out instead of using EXPECT_THROW because the parameter name carried by the
    // exception is checked too.
    try
    {
        bridge->environment();
        ADD_FAILURE() << "no error";
    }
    catch (const Korvane::Utilities::ArgumentNullException& error)
    {
        EXPECT_EQ(error.ParamName(), "Environment");
    }
    EXPECT_THROW(bridge->subscriptionStatus(), Korvane::Utilities::ArgumentNullException);
    EXPECT_THROW(bridge->inAppStatus(), Korvane::Utilities::ArgumentNullException);
}

TEST_F(AndroidBridge, StatusTextsOutsideTheTableAreErrors)
{
    // Matching is by exact text: "purchased" is refused although PURCHASED is a valid constant.
    Start(ScriptWith("{}", R"("environment": "DEV", "subscriptionStatus": "ACTIVE", "inAppStatus": "purchased", )"));
    auto bridge = Bridge();
    struct Case
    {
        // Wraps the read so that it runs inside the try block below and not while the table is
        // being built.
        std::function<void()> read;
        const char* message;
    };
    const Case cases[] = {
        {[&] { bridge->environment(); }, "Invalid environment value: DEV"},
        {[&] { bridge->subscriptionStatus(); }, "Invalid subscriptionStatus value: ACTIVE"},
        {[&] { bridge->inAppStatus(); }, "Invalid inAppStatus value: purchased"},
    };
    for (const auto& c : cases)
    {
        try
        {
            c.read();
            ADD_FAILURE() << c.message;
        }
        catch (const Korvane::Utilities::ArgumentException& error)
        {
            // The message names the property and quotes the offending text, so a wrong native
            // value can be traced from the log or the error alone.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(AndroidBridge, NativeCallsCarryTheirArgumentsInOrder)
{
    Start(ScriptWith("{}"));
    auto bridge = Bridge();
    RewardedVideoCampaign campaign;
    campaign.name("promo");
    // The type is what the destination call sends, as the number 5; the campaign's name does not
    // appear among its arguments.
    campaign.type(CampaignType::CrossPromo);
    const JavaValue activity =
        JavaValue::Object(JavaClass::Find(Platform::AndroidPlayer::ClassName).GetStaticObject("currentActivity"));
    // The application is obtained from the current activity, and init is expected to receive the
    // application while openCampaignDestination receives the activity.
    const JavaValue application = JavaValue::Object(activity.AsObject().CallObject("getApplication"));
    environment->ClearCalls();

    struct Case
    {
        // The native name, which need not resemble the bridge method: Sync goes out as update, and
        // Setup as setup.
        const char* method;
        std::function<void()> call;
        JavaArgs args;
    };
    // Campaign types cross as plain integers, such as Banner as 8, and an absent optional crosses
    // as a Java null. The subscription row passes a flag and four texts but expects the flag
    // alone, so the texts do not reach Java.
    const Case cases[] = {
        {"init",
         [&] { bridge->InitializeSdk("zarn gp", "Quorvex-GP.json", std::nullopt); },
         {application, JavaValue::String("zarn gp"), JavaValue::String("Quorvex-GP.json"), JavaValue::Null()}},
        {"setLoggingEnabled", [&] { bridge->isLoggingEnabled(true); }, {JavaValue::Bool(true)}},
        {"setReferrerId", [&] { bridge->referrerId("ref"); }, {JavaValue::String("ref")}},
        {"setup", [&] { bridge->Setup(); }, {}},
        {"update", [&] { bridge->Sync(); }, {}},
        {"provideCampaignFor", [&] { bridge->CampaignFor("adTimer"); }, {JavaValue::String("adTimer")}},
        {"getLastImpression",
         [&] { bridge->LastImpressionFor(CampaignType::Banner, "b", "bannerDefault"); },
         {JavaValue::Int(8), JavaValue::String("b"), JavaValue::String("bannerDefault")}},
        {"openCampaignDestination", [&] { bridge->OpenCrossPromoCampaign(campaign); }, {activity, JavaValue::Int(5)}},
        {"closePresentedInAppCampaign", [&] { bridge->ClosePresentedInAppCreative(); }, {}},
        {"trackAppLaunch", [&] { bridge->TrackAppLaunch(); }, {}},
        {"trackImpression", [&] { bridge->TrackImpression(CampaignType::InApp); }, {JavaValue::Int(9)}},
        {"trackImpressionWithInfo",
         [&] {
             // The dictionary crosses as one JSON string. The comparison is on exact text, so key
             // order, spacing and number format all count.
             bridge->TrackImpressionWithInfo(CampaignType::Banner, {{"networkName", "sim"}, {"revenue", 0.25}});
         },
         {JavaValue::Int(8), JavaValue::String(R"({"networkName":"sim","revenue":0.25})")}},
        {"trackImpressionFail",
         [&] { bridge->TrackImpressionFailFor(CampaignType::Interstitial, "no fill"); },
         {JavaValue::Int(2), JavaValue::String("no fill")}},
        {"trackClick", [&] { bridge->TrackClickFor(CampaignType::RewardedVideo); }, {JavaValue::Int(7)}},
        {"trackPurchaseClick",
         [&] { bridge->TrackPurchaseClickFor(CampaignType::InApp, "pack"); },
         {JavaValue::Int(9), JavaValue::String("pack")}},
        {"trackSubscriptionActivation",
         [&] { bridge->TrackSubscriptionActivation(true, "sub", "1.99", "EUR", "P1W"); },
         {JavaValue::Bool(true)}},
        {"trackInApp",
         [&] { bridge->TrackInAppFor("pack", "0.99", "USD"); },
         {JavaValue::String("pack"), JavaValue::String("0.99"), JavaValue::String("USD")}},
        {"savePurchasedProduct", [&] { bridge->SavePurchasedProduct("no_ads"); }, {JavaValue::String("no_ads")}},
        {"getContentList",
         [&] {
             // The tags cross as a single Java string array, in the order given. The earliest and
             // latest queries below send just the group and key.
             bridge->GetContentList("news", "k", {"a", "b"});
         },
         {JavaValue::String("news"), JavaValue::String("k"), JavaValue::StringArray({"a", "b"})}},
        {"getEarliestContent",
         [&] { bridge->GetEarliestContent("news", "k"); },
         {JavaValue::String("news"), JavaValue::String("k")}},
        {"getLatestContent",
         [&] { bridge->GetLatestContent("news", "k"); },
         {JavaValue::String("news"), JavaValue::String("k")}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.method);
        // Clearing before each call keeps ArgsOf from finding a call left by an earlier row.
        environment->ClearCalls();
        c.call();
        EXPECT_EQ(ArgsOf(c.method), c.args);
    }
    environment->ClearCalls();
    // On this platform the conversion tracker takes its four texts and makes no native call at
    // all.
    bridge->SetupConversionTracker("a", "b", "c", "d");
    EXPECT_TRUE(environment->Calls().empty());
}

TEST_F(AndroidBridge, InitialisationGivesTheClientIdAndLimits)
{
    // The script mixes whole and fractional intervals: 2 has to read as 2.0, while the two
    // per-session limits stay whole numbers.
    Start(ScriptWith("{}", R"("limits": {"globalInterval": 1.5, "sessionsInterval": 2, "interstitialInterval": 3.25,
                                          "impressionsPerSession": 40, "interstitialsPerSession": 4}, )"));
    auto bridge = Bridge();
    EXPECT_FALSE(bridge->IsSdkInitialized());
    // Before initialisation the client id is absent, not an error, so callers may ask for it
    // early.
    EXPECT_EQ(bridge->clientId(), std::nullopt);
    bridge->InitializeSdk("zarn gp", "Quorvex-GP.json", std::nullopt);
    EXPECT_TRUE(bridge->IsSdkInitialized());
    EXPECT_EQ(bridge->clientId(), "client-7");
    EXPECT_EQ(bridge->limits(), (Limits{1.5, 2.0, 3.25, 40, 4}));
    // Initialising does not set a referrer or turn logging on; both keep their unset state until
    // their own setters are called.
    EXPECT_EQ(bridge->referrerId(), std::nullopt);
    EXPECT_FALSE(bridge->isLoggingEnabled());
}

TEST_F(AndroidBridge, InAppCallbackArrivesOnTheNativeThreadAndStaysStored)
{
    Start(ScriptWith("{}"));
    auto bridge = Bridge();
    InAppCampaign campaign;
    campaign.name("creative");
    // Carries the answer and the id of the thread that gave it back to the test thread.
    std::promise<std::pair<bool, std::thread::id>> first;
    int calls = 0;
    bridge->PresentInAppCampaign(campaign, 3.0, [&](bool clicked) {
        // The callback runs twice in this test, and setting a promise a second time throws, so
        // just the first run sets it. The first increment comes before set_value, which lets the
        // test thread read the plain int after get().
        if (calls++ == 0)
            first.set_value({clicked, std::this_thread::get_id()});
    });
    auto [clicked, thread] = first.get_future().get();
    // The future is ready while the callback may still be returning, so the test waits for the
    // presentation to end before it calls the same callback by hand.
    standIn->WaitForPresentations();
    EXPECT_TRUE(clicked);
    EXPECT_NE(thread, std::this_thread::get_id());

    const JavaArgs args = ArgsOf("presentInAppCampaign");
    // Asserted before indexing, since a shorter list would be read past its end.
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0].AsObject().ClassName(), Platform::AndroidPlayer::ActivityClass);
    EXPECT_EQ(args[1], JavaValue::String("creative"));
    EXPECT_EQ(args[2], JavaValue::Double(3.0));
    EXPECT_EQ(args[3].AsObject().ClassName(), QuorvexAndroid::CallbackInterface);
    // The in-app callback is kept until the next presentation replaces it.
    args[3].AsObject().CallVoid("onComplete", {JavaValue::Bool(false)});
    EXPECT_EQ(calls, 2);
}

TEST_F(AndroidBridge, CrossPromoCallbackIsClearedByItsAnswerAndOneStoredDuringItIsKept)
{
    Start(ScriptWith("{}"));
    auto bridge = Bridge();
    PromoCampaign campaign;
    campaign.name("cross");
    campaign.type(CampaignType::CrossPromo);
    // Atomic because the callback adds to it on the native thread while the test thread reads it.
    std::atomic<int> calls = 0;
    bridge->PresentCrossPromoCampaign(campaign, 2.5, [&](bool) { ++calls; });
    standIn->WaitForPresentations();
    EXPECT_EQ(calls, 1);

    const JavaArgs args = ArgsOf("presentPromoCampaign");
    ASSERT_EQ(args.size(), 5u);
    // The promo call adds the campaign type after the activity, which makes five arguments where
    // the in-app call has four.
    EXPECT_EQ(args[1], JavaValue::Int(5));
    EXPECT_EQ(args[2], JavaValue::String("cross"));
    EXPECT_EQ(args[3], JavaValue::Double(2.5));
    // Answers the same Java callback again. The count stays at 1 because the first answer cleared
    // the stored function, unlike the in-app case, where it would run again.
    args[4].AsObject().CallVoid("onComplete", {JavaValue::Bool(true)});
    EXPECT_EQ(calls, 1);

    // An answer that presents the next campaign: that one's callback outlives the first's end.
    std::atomic<int> next = 0;
    // The outer answer stores a new callback while it is still running. If the bridge cleared its
    // slot after that answer returned, the new callback would be lost and next would stay 0.
    bridge->PresentCrossPromoCampaign(
        campaign, 2.5, [&](bool) { bridge->PresentCrossPromoCampaign(campaign, 2.5, [&](bool) { ++next; }); });
    standIn->WaitForPresentations();
    // One wait for each presentation, since the second is started from within the answer to the
    // first.
    standIn->WaitForPresentations();
    EXPECT_EQ(next, 1);
}

TEST_F(AndroidBridge, PendingPresentationIsDroppedWhenTheNativeSideStops)
{
    Start(ScriptWith("{}", R"("presentation": {"result": true, "delayMs": 60000}, )"));
    auto bridge = Bridge();
    InAppCampaign campaign;
    std::atomic<bool> answered = false;
    bridge->PresentInAppCampaign(campaign, 3.0, [&](bool) { answered = true; });
    standIn.reset();
    EXPECT_FALSE(answered);
    // The bridge outlives the native side here, and a later call throws instead of being silently
    // ignored.
    EXPECT_THROW(bridge->TrackAppLaunch(), Platform::JavaException);
}

TEST_F(AndroidBridge, LastImpressionAndContent)
{
    // The six counters have different values (12, 2, 30, 3, 40 and 4), so a field filled from the
    // wrong one shows up.
    Start(ScriptWith("{}", R"("lastImpressions": [{"campaignType": 8, "campaignName": "b", "eventName": "bannerDefault",
        "impressionNumber": 12, "sessionImpressionNumber": 2, "campaignTypeImpressionNumber": 30,
        "campaignTypeSessionImpressionNumber": 3, "eventNumber": 40, "sessionEventNumber": 4,
        "parameters": {"placement": "bottom"}}],
        "content": [{"group": "news", "key": "k", "link": "l1", "previews": ["p"], "tags": ["a", "b"]},
                    {"group": "news", "key": "k", "link": "l2", "previews": [], "tags": ["b"]},
                    {"group": "other", "key": "k", "link": "l3"}], )"));
    auto bridge = Bridge();
    // Type and name match, but the event does not, and that alone is enough for no result.
    EXPECT_EQ(bridge->LastImpressionFor(CampaignType::Banner, "b", "other"), std::nullopt);
    auto impression = bridge->LastImpressionFor(CampaignType::Banner, "b", "bannerDefault");
    ASSERT_TRUE(impression);
    EXPECT_EQ(impression->impressionNumber, 12);
    EXPECT_EQ(impression->campaignTypeSessionImpressionNumber, 3);
    EXPECT_EQ(impression->sessionEventNumber, 4);
    // The native side calls these parameters; the bridge hands them out as attributes.
    EXPECT_EQ(impression->attributes, (Dictionary{{"placement", "bottom"}}));
    const StringDictionary data = impression->ImpressionDataDict();
    std::vector<std::string> keys;
    for (const auto& entry : data)
        keys.push_back(entry.first);
    // The keys are compared in iteration order, so a rearranged dictionary fails too. The counters
    // come out as text, and the attributes stay out of it.
    EXPECT_EQ(keys, (std::vector<std::string>{"campaignName", "impressionNumber", "sessionImpressionNumber",
                                              "campaignTypeImpressionNumber", "campaignTypeSessionImpressionNumber",
                                              "eventName", "eventNumber", "sessionEventNumber"}));
    EXPECT_EQ(*data.Find("impressionNumber"), "12");
    EXPECT_EQ(*data.Find("eventName"), "bannerDefault");
    EXPECT_FALSE(data.ContainsKey("attributes"));

    // Tag "b" is on both l1 and l2, so both return in script order, while l3 has the same key but
    // belongs to another group. Tag "a" below matches l1 alone.
    EXPECT_EQ(bridge->GetContentList("news", "k", {"b"}),
              (std::vector<ContentItem>{{"k", "l1", {"p"}, {"a", "b"}}, {"k", "l2", {}, {"b"}}}));
    EXPECT_EQ(bridge->GetContentList("news", "k", {"a"}).size(), 1u);
    EXPECT_EQ(bridge->GetEarliestContent("news", "k")->link, "l1");
    // Latest means the last match within the group and key: l3 comes later in the script but is
    // not in "news".
    EXPECT_EQ(bridge->GetLatestContent("news", "k")->link, "l2");
    EXPECT_EQ(bridge->GetLatestContent("none", "k"), std::nullopt);
}

TEST_F(AndroidBridge, CycledAnswersAndNativeErrorsReachTheCaller)
{
    // A list gives one answer per request and starts again at its end. A null entry means no
    // campaign for that request and still uses up its turn.
    Start(ScriptWith(R"({"adTimer": [{"type": 7, "name": "first"}, null, {"type": 7, "name": "third"}],
                         "broken": {"type": 9, "name": "b", "products": "[]", "screen": null}})"));
    auto bridge = Bridge();
    // Three scripted answers and four requests: the fourth shows the return to the first.
    const char* expected[] = {"first", nullptr, "third", "first"};
    for (const char* name : expected)
    {
        auto campaign = bridge->CampaignFor("adTimer");
        // Both sides become optionals so that the missing second answer is compared as nullopt and
        // no null pointer is read.
        EXPECT_EQ(campaign ? std::optional<std::string>(campaign->name()) : std::nullopt,
                  name ? std::optional<std::string>(name) : std::nullopt);
    }
    // An in-app campaign without its screen object is a broken native answer.
    EXPECT_THROW(bridge->CampaignFor("broken"), Platform::JavaException);
}
