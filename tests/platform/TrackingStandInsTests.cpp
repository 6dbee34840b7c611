#include "EngineTestSupport.h"

#include "platform/log/Log.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/FirebaseMessagingStandIn.h"
#include "platform/sdk/LocalSettings.h"
#include "platform/sdk/PurchaseTrackingSdk.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Platform::FirebaseMessagingStandIn;
using Platform::Attribution::AttributionData;
using Platform::Attribution::AttributionSdk;
using Platform::Attribution::AttributionSdkStandIn;
using Platform::Attribution::Script;
using Answer = Platform::FirebaseMessagingStandIn::Answer;

TEST(AttributionScript, ReadsAnAttributionOrNoneAndNamesTheFaultyPlace)
{
    const auto full = Script::Parse(R"({"adid": "a1", "network": "Net", "campaign": "C", "adgroup": "G", "delayMs": 250,
                                        "held": true})");
    ASSERT_TRUE(full.Attribution.has_value());
    EXPECT_EQ(*full.Attribution, (AttributionData{"a1", "Net", "C", "G"}));
    EXPECT_EQ(full.DelayMs, 250);
    EXPECT_TRUE(full.Held);
    const auto bare = Script::Parse(R"({"adid": "a2"})");
    EXPECT_EQ(*bare.Attribution, (AttributionData{"a2", "", "", ""}));
    EXPECT_FALSE(bare.Held);
    EXPECT_FALSE(Script::Parse("none").Attribution.has_value());

    // Each fault names the place the error must report: a key when its value is wrong, (text) when
    // the script as a whole can't be used. 4294967296 is 2^32, one more than 32 unsigned bits
    // hold. In the last entry the adid alone has MaxLength characters, so the braces and the key
    // around it push the text over the limit.
    const struct
    {
        std::string Text;
        const char* Place;
    } faults[] = {
        {"{\"adid\": ", "(text)"},
        {"[]", "(text)"},
        {R"({"adid": 7})", "adid"},
        {R"({"delayMs": -1})", "delayMs"},
        {R"({"delayMs": 4294967296})", "delayMs"},
        {R"({"delayMs": 1.5})", "delayMs"},
        {R"({"held": "yes"})", "held"},
        {"{\"adid\": \"" + std::string(Script::MaxLength, 'a') + "\"}", "(text)"},
    };
    for (const auto& fault : faults)
    {
        try
        {
            Script::Parse(fault.Text);
            ADD_FAILURE() << fault.Text << " was read";
        }
        catch (const Korvane::Utilities::ArgumentException& error)
        {
            // Only this part of the message is fixed; the wording after the place may change.
            EXPECT_NE(std::string(error.what()).find(std::string("AttributionScript: ") + fault.Place),
                      std::string::npos)
                << error.what();
        }
    }
}

namespace
{
    struct AttributionBridge : EngineTest::EngineFixture
    {
        AttributionSdkStandIn& sdk = AttributionSdkStandIn::DefaultInstance();
        std::vector<std::string> received;

        AttributionBridge() { sdk.Reset(); }
        ~AttributionBridge() override
        {
            sdk.Reset();
            Platform::LocalSettings::Reset();
        }

        static void UseScript(const std::string& text)
        {
            std::map<std::string, std::string, std::less<>> values{{Script::Setting, text}};
            Platform::LocalSettings::Use(Platform::LocalSettings(std::move(values)));
        }

        void Start()
        {
            Platform::Attribution::Config config;
            config.AttributionChanged = [this](const AttributionData& data) { received.push_back(data.Adid); };
            sdk.Start(std::move(config));
        }
    };
}

TEST_F(AttributionBridge, TheAttributionReachesOnlyAnActiveObjectOfTheBridgesName)
{
    const struct
    {
        const char* Name;
        bool Active;
        bool Received;
    } cases[] = {{AttributionSdk::BridgeObjectName, true, true},
                 {"AttributionSdk", true, false},
                 {AttributionSdk::BridgeObjectName, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.Name) + (c.Active ? " active" : " inactive"));
        received.clear();
        sdk.Reset();
        auto& parent = scene.CreateObject("Service");
        auto& bridge = parent.CreateChild(c.Name, c.Active);
        bridge.AddComponent<AttributionSdk>();
        Platform::LogCapture log;
        Start();
        sdk.Report({"adid-1", "", "", ""});
        EXPECT_EQ(received, c.Received ? std::vector<std::string>{"adid-1"} : std::vector<std::string>{});
        // Warning and callback exclude each other: a report without a receiver is logged, one that
        // arrives is not.
        EXPECT_EQ(log.Contains(Platform::LogType::Warning, "receives the attribution"), !c.Received);
        EXPECT_EQ(sdk.GetAttribution(), (AttributionData{"adid-1", "", "", ""})) << "the SDK knows it either way";
        // The bridge has to go before the next round, or the active one of the first case could
        // take the report meant for the third.
        Platform::SceneObject::Destroy(parent);
        engine.RunFrame();
    }
}

TEST_F(AttributionBridge, TheScriptedAttributionComesAfterItsDelayOrIsHeldAtTheStart)
{
    scene.CreateObject(AttributionSdk::BridgeObjectName).AddComponent<AttributionSdk>();
    UseScript(R"({"adid": "late", "delayMs": 500})");
    Start();
    EXPECT_FALSE(sdk.GetAttribution().has_value());
    // The 500 ms run out between frame 31 and frame 33; the two checks leave the exact frame open.
    engine.RunFrames(31);
    EXPECT_TRUE(received.empty());
    engine.RunFrames(2);
    EXPECT_EQ(received, std::vector<std::string>{"late"});

    sdk.Reset();
    received.clear();
    UseScript(R"({"adid": "old", "held": true})");
    Start();
    EXPECT_EQ(sdk.GetAttribution()->Adid, "old");
    engine.RunFrames(64);
    EXPECT_TRUE(received.empty()) << "a held attribution is no change";

    sdk.Reset();
    // A script that breaks off does not make Start throw: the fault is logged and no attribution
    // follows.
    UseScript(R"({"adid": )");
    Platform::LogCapture log;
    Start();
    engine.RunFrames(64);
    EXPECT_FALSE(sdk.GetAttribution().has_value());
    EXPECT_TRUE(log.Contains(Platform::LogType::Error, "AttributionScript: (text)"));
}

TEST(MessagingTokenScript, AnswersEachRequestAsScriptedTheLastOneRepeated)
{
    auto& messaging = FirebaseMessagingStandIn::DefaultInstance();
    messaging.Reset();
    // The first entry fails at once, null leaves the second request pending, and the last entry
    // answers requests three and four. Failed and pending requests count too, which makes 4 below.
    messaging.SetScript(
        FirebaseMessagingStandIn::ParseScript(R"([{"error": "SERVICE_NOT_AVAILABLE"}, null, {"token": "t-1"}])"));
    const auto failed = messaging.GetTokenAsync();
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.Result(), Platform::MessagingException);
    const auto silent = messaging.GetTokenAsync();
    EXPECT_FALSE(silent.IsCompleted());
    for (int i = 0; i < 2; ++i)
    {
        const auto token = messaging.GetTokenAsync();
        ASSERT_TRUE(token.IsCompleted());
        EXPECT_EQ(token.Result(), "t-1");
    }
    EXPECT_EQ(messaging.Requests(), 4);
    messaging.Reset();
    EXPECT_TRUE(silent.IsCompleted()) << "an unanswered request ends with the stand-in";

    // Without a script the desktop has no messaging service.
    EXPECT_THROW(messaging.GetTokenAsync().Result(), Platform::MessagingException);
    messaging.Reset();

    // Refused in turn: no list, an entry that is no object, a token that is no string, token and
    // error together, an unknown key, and broken JSON.
    for (const char* fault :
         {"{}", "[1]", R"([{"token": 5}])", R"([{"token": "a", "error": "b"}])", R"([{"value": "a"}])", "[nul"})
        EXPECT_THROW(FirebaseMessagingStandIn::ParseScript(fault), Korvane::Utilities::ArgumentException) << fault;
}

namespace
{
    using PurchaseTracker = EngineTest::EngineFixture;
}

TEST_F(PurchaseTracker, RefusesCallsUntilItHasConfiguredItselfAndLogsNoKey)
{
    Platform::LogCapture log;
    auto& object = scene.CreateObject(Platform::PurchaseTrackingSdk::ObjectName, false);
    auto& sdk = object.AddComponent<Platform::PurchaseTrackingSdk>();
    sdk.SetRevenueCatAPIKeyGoogle("goog_secretkey_1");
    sdk.SetRevenueCatAPIKeyApple("appl_secretkey_2");
    sdk.SetObserverMode(true);
    object.SetActive(true);
    // Activation alone is not enough, as configuration comes with the next frame. The early id is
    // dropped, not queued, so the list further down holds just a-1.
    sdk.SetAdjustID("early");
    EXPECT_TRUE(sdk.AdjustIds().empty());
    EXPECT_TRUE(log.Contains(Platform::LogType::Error, "SetAdjustID was called before the SDK was configured"));

    engine.RunFrame();
    ASSERT_TRUE(sdk.Configured());
    sdk.SetAdjustID("a-1");
    sdk.CollectDeviceIdentifiers();
    sdk.SetDebugLogsEnabled(true);
    EXPECT_EQ(sdk.AdjustIds(), std::vector<std::string>{"a-1"});
    EXPECT_EQ(sdk.DeviceIdentifierCollections(), 1);
    EXPECT_TRUE(sdk.DebugLogsEnabled());
    // Both keys contain this fragment, so one search covers the two.
    EXPECT_FALSE(log.Contains("secretkey"));
}
