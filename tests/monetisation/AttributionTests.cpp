#include "AttributionTestSupport.h"

#include "monetisation/ExponentialBackoff.h"
#include "services/BuildInfo.h"

#include <gtest/gtest.h>

#include <climits>

using namespace AttributionTest;
using Platform::Attribution::Environment;
using Platform::Attribution::LogLevel;
using Selvin::Core::ExponentialBackoff;

TEST(ExponentialBackoff, WaitsGrowFromHalfTheDelayToTheMaximumAndStartAgainAfterReset)
{
    // The values follow 500 * (2^n - 1) for call n: 500 * 1, 500 * 3, up to 500 * 127 = 63500 at
    // the seventh. The eighth would be 127500 and is cut to 64000.
    const int expected[] = {500, 1500, 3500, 7500, 15500, 31500, 63500, 64000, 64000, 64000};
    ExponentialBackoff backoff(1000, 64000);
    EXPECT_EQ(backoff.Retries(), 0);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(backoff.NextDelay(), expected[i]) << "call " << i + 1;
        // The count goes on rising after the delay has reached its maximum.
        EXPECT_EQ(backoff.Retries(), i + 1);
    }
    backoff.Reset();
    EXPECT_EQ(backoff.Retries(), 0);
    EXPECT_EQ(backoff.NextDelay(), 500);
    EXPECT_EQ(backoff.NextDelay(), 1500);
}

TEST(ExponentialBackoff, LateCallsStayAtTheMaximumWhateverTheDelay)
{
    // A 32-bit product overflows from the 22nd call of (1000, 64000) on.
    const struct
    {
        int Delay;
        int Max;
    } cases[] = {{1000, 64000}, {INT_MAX, INT_MAX}, {3, 1000000}};
    // The pairs cover the service's range of waits, a delay that is already the largest int, and a
    // small odd one that needs about 20 calls to climb to its maximum. Forty calls go well past
    // the point where each is capped.
    for (const auto& c : cases)
    {
        ExponentialBackoff backoff(c.Delay, c.Max);
        // Starting from zero also rejects a first delay that is negative; a later overflow to a
        // negative number would break the rising order.
        int previous = 0;
        for (int call = 1; call <= 40; ++call)
        {
            const int delay = backoff.NextDelay();
            EXPECT_GE(delay, previous) << c.Delay << "/" << c.Max << " call " << call;
            EXPECT_LE(delay, c.Max) << c.Delay << "/" << c.Max << " call " << call;
            previous = delay;
        }
        EXPECT_EQ(previous, c.Max) << c.Delay << "/" << c.Max;
    }
}

namespace
{
    AttributionData Install(const std::string& adid = "adid-0001")
    {
        return {adid, "Organic Network", "Spring Campaign", "Group A"};
    }

    // An attribution a tenth of a second after the start.
    void ScriptAttribution(int delayMs = 100, bool held = false)
    {
        // Held means the SDK has the attribution as soon as it starts; otherwise it reports it
        // after DelayMs.
        Platform::Attribution::Script script;
        script.Attribution = Install();
        script.DelayMs = delayMs;
        script.Held = held;
        // Call this after the World is built, since its FreshSdks base resets the SDK.
        Sdk().SetScript(script);
    }

    void ScriptToken(std::vector<Answer> answers)
    {
        // The last answer is given again once the list runs out, so a single Failure fails every
        // retry.
        Messaging().SetScript(std::move(answers));
    }
    const Answer Token{Answer::Kind::Token, PushToken};
    const Answer Failure{Answer::Kind::Error, "SERVICE_NOT_AVAILABLE"};
    // A request answered with this stays open, which lets a test end the service while it still
    // waits.
    const Answer Silence{Answer::Kind::Nothing, {}};
}

TEST(AdjustService, TheTokenAndSecretFollowThePlatformAndTheEditorStartsNothing)
{
    // The editor row expects an empty token and secret because the SDK is not started there at
    // all.
    const struct
    {
        AppPlatform Platform;
        bool Started;
        std::string Token;
        Korvane::Orlath::AdjustSecret Secret;
    } cases[] = {
        {AppPlatform::Android, true, "gpsapptoken4411", {731905, 1486023377, 928374651, 102938475, 564738291}},
        {AppPlatform::IPhone, true, "iosapptoken8823", {840216, 1937465012, 675849302, 304958671, 213546879}},
        {AppPlatform::Editor, false, "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(Platform::ToString(c.Platform)));
        World world(c.Platform);
        ScriptAttribution();
        // Inside the editor a service logs only when its object asks.
        world.adjust.SetEnableLogging(true);
        world.Load(world.adjust);
        // One second outlasts the scripted tenth of a second, so the attribution has arrived
        // before the checks.
        world.RunSeconds(1);

        // These three lines are expected in the editor too: the service logs its settings before
        // it decides whether to start the SDK.
        EXPECT_EQ(world.Lines("[LOG][AdjustService]: User ID: " + world.app.UserId()), 1);
        EXPECT_EQ(world.Lines("[LOG][AdjustService]: Environment: Sandbox"), 1);
        EXPECT_EQ(world.Lines("[LOG][AdjustService]: Log Level: Verbose"), 1);
        ASSERT_EQ(Sdk().Started(), c.Started);
        // Looked up before the branch, as the editor must not have the object and the phones must.
        auto* bridge = world.adjust.Object().FindChild(Platform::Attribution::AttributionSdk::BridgeObjectName);
        if (!c.Started)
        {
            EXPECT_EQ(bridge, nullptr);
            EXPECT_EQ(world.adjust.AttributionInfo().Value(), nullptr);
            EXPECT_EQ(world.Lines("[LOG][AdjustService]: Start"), 0);
            continue;
        }
        const auto& config = Sdk().Configuration();
        EXPECT_EQ(config.AppToken, c.Token);
        // The setting's five numbers map in order: the first is the secret's id, the other four
        // are Info1 to Info4.
        EXPECT_EQ(
            (Korvane::Orlath::AdjustSecret{config.SecretId, config.Info1, config.Info2, config.Info3, config.Info4}),
            c.Secret);
        ASSERT_NE(bridge, nullptr);
        EXPECT_TRUE(bridge->ActiveInHierarchy());
        auto* component = bridge->GetComponent<Platform::Attribution::AttributionSdk>();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->AppToken(), c.Token);
        EXPECT_TRUE(component->StartManually());
        EXPECT_EQ(config.ExternalDeviceId, world.app.UserId());
        EXPECT_FALSE(world.app.UserId().empty());
        EXPECT_TRUE(config.SendInBackground);
        // The same single client id must reach both the callback and the partner parameters, with
        // nothing besides.
        const std::map<std::string, std::string> clientId{{"client_id", world.app.UserId()}};
        EXPECT_EQ(Sdk().CallbackParameters(), clientId);
        EXPECT_EQ(Sdk().PartnerParameters(), clientId);
        ASSERT_NE(world.adjust.AttributionInfo().Value(), nullptr) << "the bridge object received the attribution";
    }
}

TEST(AdjustService, TheEnvironmentFollowsTheBuildAndTheLogLevelItsType)
{
    // All four pairs of build type and environment, so that each output is seen to depend on one
    // input: a release build for staging still gives Sandbox, but logs errors only.
    const struct
    {
        Selvin::Core::BuildType Type;
        Selvin::Core::Environment Build;
        Environment Sdk;
        LogLevel Level;
    } cases[] = {
        {Selvin::Core::BuildType::Development, Selvin::Core::Environment::Staging, Environment::Sandbox,
         LogLevel::Verbose},
        {Selvin::Core::BuildType::Development, Selvin::Core::Environment::Production, Environment::Production,
         LogLevel::Verbose},
        {Selvin::Core::BuildType::Release, Selvin::Core::Environment::Production, Environment::Production,
         LogLevel::Error},
        {Selvin::Core::BuildType::Release, Selvin::Core::Environment::Staging, Environment::Sandbox, LogLevel::Error},
    };
    for (const auto& c : cases)
    {
        World world;
        Selvin::Core::BuildInfo::Record build;
        build.Type = c.Type;
        build.Environment = c.Build;
        // Has to be in use before Load, when the service turns it into the SDK's configuration.
        Selvin::Core::BuildInfo::Use(build);
        world.Load(world.adjust);
        ASSERT_TRUE(Sdk().Started());
        auto* component = world.adjust.Object()
                              .FindChild(Platform::Attribution::AttributionSdk::BridgeObjectName)
                              ->GetComponent<Platform::Attribution::AttributionSdk>();
        EXPECT_EQ(Sdk().Configuration().Environment, c.Sdk);
        EXPECT_EQ(Sdk().Configuration().LogLevel, c.Level);
        // The bridge component carries its own copy of both values, which must agree with the
        // started configuration.
        EXPECT_EQ(component->Environment(), c.Sdk);
        EXPECT_EQ(component->LogLevel(), c.Level);
    }
}

TEST(AdjustService, OfflineModeIsSetAtTheStartAndFollowsEveryChangeOfTheNetwork)
{
    for (const bool upAtStart : {true, false})
    {
        World world;
        world.device.Up = upAtStart;
        world.Load(world.adjust);
        // The braces make a list of one element, so exactly one switch is expected so far; a
        // device that is up gives false.
        ASSERT_EQ(Sdk().OfflineSwitches(), std::vector<bool>{!upAtStart}) << "set right after the start";
        EXPECT_EQ(world.Lines(std::string("Set Offline Mode to '") + (upAtStart ? "False" : "True") + "'"), 1);

        world.device.Up = !upAtStart;
        // Six seconds leave the service time to notice that the network changed. Starting up, the
        // list becomes false, true, false.
        world.RunSeconds(6);
        world.device.Up = upAtStart;
        world.RunSeconds(6);
        EXPECT_EQ(Sdk().OfflineSwitches(), (std::vector<bool>{!upAtStart, upAtStart, !upAtStart}));
    }
}

TEST(AdjustService, AnAttributionIsPublishedAndTheTokenHandedOverOnce)
{
    World world;
    // Half a second leaves a gap after Load in which the value must still be null.
    ScriptAttribution(500);
    ScriptToken({Token});
    world.Load(world.adjust);
    EXPECT_EQ(world.adjust.AttributionInfo().Value(), nullptr) << "nothing before the SDK reports";
    std::vector<std::string> seen;
    // Subscribing calls the watcher at once with the current value, which is why "none" comes
    // first in seen.
    auto watch = world.adjust.AttributionInfo().Subscribe([&](const auto& info) {
        seen.push_back(info
                           ? info->Id() + "|" + info->NetworkName() + "|" + info->CampaignName() + "|" + info->AdGroup()
                           : "none");
    });

    world.RunSeconds(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "adid-0001|Organic Network|Spring Campaign|Group A"}));
    EXPECT_EQ(world.Lines("[LOG][AdjustService]: Attribution changed: adid=adid-0001; network=Organic Network; "
                          "campaign=Spring Campaign; adgroup=Group A"),
              1);
    EXPECT_EQ(Sdk().DeviceToken(), std::optional<std::string>(PushToken));
    // The extra ten seconds would reveal a repeated request or a second handover.
    world.RunSeconds(10);
    EXPECT_EQ(Sdk().DeviceTokenCalls(), 1);
    EXPECT_EQ(Messaging().Requests(), 1);
}

TEST(AdjustService, AnAttributionTheSdkHoldsAtTheStartIsHandledAtOnce)
{
    World world;
    // With the attribution held at the start, the checks can follow Load directly, with no time
    // stepped in between.
    ScriptAttribution(0, true);
    ScriptToken({Token});
    world.Load(world.adjust);
    ASSERT_NE(world.adjust.AttributionInfo().Value(), nullptr);
    EXPECT_EQ(world.adjust.AttributionInfo().Value()->Id(), "adid-0001");
    EXPECT_EQ(Sdk().DeviceTokenCalls(), 1);
}

TEST(AdjustService, WithoutAnAttributionNoTokenIsAskedFor)
{
    World world;
    // A token is ready to be given, so zero requests can only come from the missing attribution.
    ScriptToken({Token});
    world.Load(world.adjust);
    world.RunSeconds(30);
    EXPECT_EQ(world.adjust.AttributionInfo().Value(), nullptr);
    EXPECT_EQ(Messaging().Requests(), 0);
    EXPECT_FALSE(Sdk().DeviceToken().has_value());
}

TEST(AdjustService, TheTokenIsAskedForOnlyOnceTheNetworkIsReachable)
{
    World world;
    world.device.Up = false;
    ScriptAttribution(100);
    ScriptToken({Token});
    world.Load(world.adjust);
    // The attribution itself arrives while the network is down. Neither the dependency check nor
    // the token request may start yet, so the wait for the network comes before both.
    world.RunSeconds(12);
    ASSERT_NE(world.adjust.AttributionInfo().Value(), nullptr);
    EXPECT_EQ(Platform::FirebaseAppStandIn::DefaultInstance().DependencyChecks(), 0);
    EXPECT_EQ(Messaging().Requests(), 0);

    world.device.Up = true;
    world.RunSeconds(6);
    EXPECT_EQ(Messaging().Requests(), 1);
    EXPECT_EQ(Sdk().DeviceToken(), std::optional<std::string>(PushToken));
}

namespace
{
    // Steps frames until the messaging SDK has been asked count times; the time it took.
    double SecondsUntilRequests(World& world, int count, double most = 400)
    {
        const double start = world.Now();
        // The limit is in scene seconds and keeps a missing request from looping forever; the
        // caller then gets about 400 and its comparison fails. If count has already been reached,
        // the result is 0.
        while (Messaging().Requests() < count && world.Now() - start < most)
            world.root.engine.RunFrame();
        return world.Now() - start;
    }
}

TEST(AdjustService, FailedTokenRequestsAreRetriedTenTimesWithGrowingWaitsThenGivenUp)
{
    World world;
    ScriptAttribution(100);
    ScriptToken({Failure});
    world.Load(world.adjust);
    // The first request follows the attribution without a retry wait, so it falls inside the first
    // second.
    ASSERT_LT(SecondsUntilRequests(world, 1), 1);

    const double waits[] = {0.5, 1.5, 3.5, 7.5, 15.5, 31.5, 63.5, 64, 64, 64};
    // One request is already made, so wait i ends at request i + 2. Exact comparison works because
    // the waits are whole numbers of frames: 0.5 s is 32 frames at 64 to the second.
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(SecondsUntilRequests(world, i + 2), waits[i]) << "wait " << i + 1;
    // Far longer than the 64 s maximum wait, so a twelfth request would have shown itself.
    world.RunSeconds(300);
    EXPECT_EQ(Messaging().Requests(), 11) << "given up at the eleventh failure";
    EXPECT_FALSE(Sdk().DeviceToken().has_value());

    // Eleven failures give ten retry lines, since the last failure logs that it gives up instead
    // of announcing a wait.
    EXPECT_EQ(world.Lines("[LOG][AdjustService]: Retry getting token after "), 10);
    // The word "after" is part of the text because "1.5s" alone would also match the lines for
    // 31.5s.
    for (const char* line : {"after 0.5s", "after 1.5s", "after 63.5s"})
        EXPECT_EQ(world.Lines(line), 1) << line;
    EXPECT_EQ(world.Lines("after 64s"), 3);
    EXPECT_EQ(world.Lines("Failed to get push token: SERVICE_NOT_AVAILABLE"), 11);
    EXPECT_EQ(world.Lines("Too many tries"), 1);

    // A new attribution starts a new run, its waits from the start again.
    Sdk().Report(Install("adid-0002"));
    // No frame has run since the report, so the new run asks for its token inside the Report call.
    EXPECT_EQ(Messaging().Requests(), 12);
    EXPECT_DOUBLE_EQ(SecondsUntilRequests(world, 13), 0.5);
    EXPECT_EQ(world.adjust.AttributionInfo().Value()->Id(), "adid-0002");
}

TEST(AdjustService, AnUnavailableMessagingServiceIsRetriedLikeAFailure)
{
    World world;
    auto& app = Platform::FirebaseAppStandIn::DefaultInstance();
    app.SetDependencyStatus(Platform::FirebaseAppStandIn::DependencyStatus::UnavailableMissing);
    ScriptAttribution(100);
    ScriptToken({Token});
    world.Load(world.adjust);
    // The checks fall at about 0.1 s and 0.6 s; the next is 1.5 s later, outside this second.
    world.RunSeconds(1);
    EXPECT_EQ(app.DependencyChecks(), 2) << "checked, then checked again after half a second";
    // The dependency check comes before the token request, so a failed check uses up a try without
    // asking for a token.
    EXPECT_EQ(Messaging().Requests(), 0);
    EXPECT_EQ(world.Lines("Push messaging is unavailable: UnavailableMissing"), 2);

    app.SetDependencyStatus(Platform::FirebaseAppStandIn::DependencyStatus::Available);
    // The third check, due about 2.1 s after the start, falls inside these two seconds and finds
    // the service available.
    world.RunSeconds(2);
    EXPECT_EQ(Sdk().DeviceToken(), std::optional<std::string>(PushToken));
}

TEST(AdjustService, TerminationEndsTheRetriesWhereTheyWait)
{
    const struct
    {
        const char* Name;
        std::vector<Answer> Script;
    } cases[] = {
        {"during a retry wait", {Failure}},
        {"while the token is awaited", {Silence}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        World world;
        ScriptAttribution(100);
        ScriptToken(c.Script);
        world.Load(world.adjust);
        // After one second the failing case has asked twice and stands in its 1.5 s wait, while
        // the silent case still has its first request open.
        world.RunSeconds(1);
        const int asked = Messaging().Requests();
        ASSERT_GE(asked, 1);
        // Disposing of the context is what terminates the service, as it would when the scene
        // ends.
        world.root.context->Dispose();
        EXPECT_TRUE(world.adjust.Terminated());
        // Counted after the disposal, so lines logged by the termination itself do not upset the
        // comparison.
        const int lines = world.Lines("[LOG][AdjustService]");
        // More than three times the longest retry wait, so a retry that survived would have fired.
        world.RunSeconds(200);
        EXPECT_EQ(Messaging().Requests(), asked);
        EXPECT_EQ(world.Lines("[LOG][AdjustService]"), lines) << "nothing runs on after termination";
    }
}

TEST(AdjustService, EachAttributionChangeWaitsForTheNetworkOnceAndHandsTheTokenOver)
{
    World world;
    world.device.Up = false;
    ScriptToken({Token});
    world.Load(world.adjust);
    // No attribution is scripted, so these two direct reports are the only changes. Both runs
    // start while the network is down and wait side by side.
    Sdk().Report(Install("adid-0001"));
    Sdk().Report(Install("adid-0002"));
    world.RunSeconds(6);
    EXPECT_EQ(Messaging().Requests(), 0);

    world.device.Up = true;
    world.RunSeconds(6);
    EXPECT_EQ(Messaging().Requests(), 2) << "one run per change";
    EXPECT_EQ(Sdk().DeviceTokenCalls(), 2);
    // Taking the network down and up again would wake a run that still listened; the count has to
    // stay at two.
    world.device.Up = false;
    world.RunSeconds(6);
    world.device.Up = true;
    world.RunSeconds(6);
    EXPECT_EQ(Messaging().Requests(), 2) << "a wait ends with its first reachable network";
}
