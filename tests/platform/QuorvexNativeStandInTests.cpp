#include "platform/sdk/JavaClass.h"
#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/QuorvexNativeStandIn.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(QuorvexNativeStandIn, ScriptFaultsNameTheirPlace)
{
    struct Case
    {
        const char* script;
        const char* message;
    };
    // Each message is a fragment to be found in the error, mostly the path to the faulty value
    // followed by the rule it breaks. List positions count from zero: in the campaign list the
    // null at 0 is accepted and the fault is reported at e[1]. 3000000000 is above 2147483647, the
    // largest 32-bit integer, and 4e444 is beyond what a double can hold.
    const Case cases[] = {
        {"[]", "(root): must be an object"},
        {"{", "(root): "},
        {R"({"clientId": 5})", "(root).clientId: must be a string or null"},
        {R"({"limits": {"interstitialsPerSession": 1.5}})", "limits.interstitialsPerSession: must be an integer"},
        {R"({"limits": {"impressionsPerSession": 3000000000}})", "out of the range of a 32-bit integer"},
        {R"({"presentation": {"delayMs": 4e444}})", "number overflow"},
        {R"({"presentation": {"delayMs": -1}})", "presentation.delayMs: must not be negative"},
        {R"({"presentation": {"result": 1}})", "presentation.result: must be true or false"},
        {R"({"campaigns": {"e": {"name": "x"}}})", "campaigns.e.type: is missing"},
        {R"({"campaigns": {"e": 3}})", "campaigns.e: must be an object or null"},
        {R"({"campaigns": {"e": []}})", "campaigns.e: a list of answers must not be empty"},
        {R"({"campaigns": {"e": [null, {"type": 2, "splashscreen": {"minTime": "soon"}}]}})",
         "campaigns.e[1].splashscreen.minTime: must be a number"},
        {R"({"campaigns": {"e": {"type": 9, "screen": {"screenId": 4}}}})", "campaigns.e.screen.screenId"},
        {R"({"campaigns": {"e": {"type": 8, "detail": "no"}}})", "campaigns.e.detail: must be true or false"},
        {R"({"lastImpressions": [1]})", "lastImpressions[0]: must be an object"},
        {R"({"content": [{"tags": "a"}]})", "content[0].tags: must be a list"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        try
        {
            QuorvexNativeStandIn standIn(c.script);
            // Reached only when the constructor did not throw, so a script that is wrongly
            // accepted fails the test.
            ADD_FAILURE() << "accepted";
        }
        catch (const Korvane::Utilities::ArgumentException& error)
        {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(message.rfind("quorvex-sim.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(QuorvexNativeStandIn, ShippedScriptLoadsAndMissingOneIsAClearError)
{
    EXPECT_NO_THROW(QuorvexNativeStandIn::FromAssets(NUMBERS_ASSETS_DIR));
    // The path is joined from adjacent literals, so the macro must expand to a string literal.
    EXPECT_THROW(QuorvexNativeStandIn::FromAssets(NUMBERS_SOURCE_DIR "/no-such-folder"),
                 Korvane::Utilities::ArgumentException);
}

TEST(QuorvexNativeStandIn, InstallsTheManagerSingletonTheEnumsAndThePlayer)
{
    auto environment = std::make_shared<JavaEnvironment>();
    QuorvexNativeStandIn standIn("{}");
    standIn.Install(environment);
    // JavaClass::Find takes only a class name and looks in the current environment, so this has to
    // come before the first lookup.
    JavaEnvironment::SetCurrent(environment);
    auto manager = JavaClass::Find(QuorvexNativeStandIn::ManagerClass);
    // Two calls must give the same object, not merely equal ones made afresh.
    EXPECT_EQ(manager.CallStaticObject("getInstance"), manager.CallStaticObject("getInstance"));
    EXPECT_EQ(JavaClass::Find(QuorvexNativeStandIn::EnvironmentClass).GetStaticObject("STAGE").ToString(), "STAGE");
    EXPECT_EQ(JavaClass::Find(QuorvexNativeStandIn::SubscriptionStateClass).GetStaticObject("ACTIVE_TRIAL").ToString(),
              "ACTIVE_TRIAL");
    EXPECT_EQ(JavaClass::Find(QuorvexNativeStandIn::InAppStatusClass).GetStaticObject("PURCHASED").ToString(),
              "PURCHASED");
    EXPECT_TRUE(environment->HasClass("org.numbers.platform.Player"));
    // A detail call answers only for the type of the campaign provided last.
    EXPECT_TRUE(manager.CallStaticObject("getInstance").CallObject("getCurrentInAppCampaign").IsNull());
    // The current environment is shared by the whole process; clearing it keeps this one out of
    // later tests. A failed EXPECT does not end the test, so this line is still reached.
    JavaEnvironment::SetCurrent(nullptr);
}
