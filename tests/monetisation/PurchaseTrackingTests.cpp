/*
 * Runs start-up scenarios against a scripted World and reads back what the purchase SDK and the
 * attribution SDK received, and what was logged. Order carries meaning here: build type, logging
 * and scripts are set after the World is constructed and before LoadBoth, so that they shape the
 * start itself. Answers that take time are let in with RunSeconds before results are read. The
 * attribution SDK is reached through the free function Sdk(), while the purchase SDK is reached
 * through the World.
 */
#include "AttributionTestSupport.h"

#include "services/BuildInfo.h"

#include <gtest/gtest.h>

using namespace AttributionTest;

namespace
{
    // Ids keep the catalogue's own order, so comparing the vectors also catches a reordering, not
    // just a lost or extra product.
    std::vector<std::string> CatalogueIds(const Korvane::Orlath::CatalogService& catalog)
    {
        std::vector<std::string> ids;
        for (const auto& product : catalog.Purchases())
            ids.push_back(product.Id());
        return ids;
    }
}

TEST(RevenueCatService, TheSdkWatchesInObserverModeWithThePlayerAndTheCataloguesProducts)
{
    const struct
    {
        AppPlatform Platform;
        const char* Says;
        // False for the Editor alone. The attribution SDK stays unstarted there, yet the purchase
        // checks below still expect a configured object.
        bool AttributionStarted;
    } cases[] = {
        {AppPlatform::Android, "Start RevenueCat with the Android API key", true},
        {AppPlatform::IPhone, "Start RevenueCat with the iPhone API key", true},
        {AppPlatform::Editor, "Unsupported platform.", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(Platform::ToString(c.Platform)));
        World world(c.Platform);
        // The message counted below is written during LoadBoth, so logging is switched on first.
        world.revenueCat.SetEnableLogging(true);
        world.LoadBoth();
        EXPECT_EQ(world.Lines(std::string("[LOG][RevenueCatService]: ") + c.Says), 1);
        EXPECT_EQ(Sdk().Started(), c.AttributionStarted);

        auto* sdk = world.Purchases();
        ASSERT_NE(sdk, nullptr);
        EXPECT_TRUE(sdk->Object().ActiveInHierarchy());
        EXPECT_TRUE(sdk->Configured());
        // Both store keys are expected on all three platforms, so the platform is not expressed by
        // leaving a key empty.
        EXPECT_EQ(sdk->RevenueCatAPIKeyGoogle(), "goog_RcKeyAndroid5512");
        EXPECT_EQ(sdk->RevenueCatAPIKeyApple(), "appl_RcKeyIPhone9931");
        EXPECT_EQ(sdk->AppUserID(), world.app.UserId());
        EXPECT_TRUE(sdk->ObserverMode());
        EXPECT_EQ(sdk->ProductIdentifiers(), (std::vector<std::string>{"gems", "premium"}));
        // The literal list above pins the values; this line ties them to the catalogue, so a
        // change to one side alone fails.
        EXPECT_EQ(sdk->ProductIdentifiers(), CatalogueIds(world.catalog));
    }
}

TEST(RevenueCatService, DebugLogsAreOnInDevelopmentBuildsOnly)
{
    for (const auto type : {Selvin::Core::BuildType::Development, Selvin::Core::BuildType::Release})
    {
        World world;
        Selvin::Core::BuildInfo::Record build;
        build.Type = type;
        // The debug switch is read straight after loading, so the build record must be in use
        // before LoadBoth.
        Selvin::Core::BuildInfo::Use(build);
        world.LoadBoth();
        ASSERT_NE(world.Purchases(), nullptr);
        EXPECT_EQ(world.Purchases()->DebugLogsEnabled(), type == Selvin::Core::BuildType::Development);
        EXPECT_EQ(world.root.log.Contains(Platform::LogType::Error, "before the SDK was configured"), false)
            << "the SDK is called only once it has configured itself";
    }
}

TEST(RevenueCatService, EveryAttributionIdReachesTheSdk)
{
    World world;
    world.LoadBoth();
    // Two seconds without a report show that the list is empty for lack of an attribution, not
    // because it was read too early.
    world.RunSeconds(2);
    EXPECT_TRUE(world.Purchases()->AdjustIds().empty()) << "no attribution, no id";

    Sdk().Report({"adid-0001", "Organic", "", ""});
    Sdk().Report({"adid-0002", "Paid", "Spring", "A"});
    // Ids accumulate in the order reported: the second attribution adds its id and does not
    // replace the first.
    EXPECT_EQ(world.Purchases()->AdjustIds(), (std::vector<std::string>{"adid-0001", "adid-0002"}));
    EXPECT_EQ(world.Lines("adid-0002"), 2) << "the change, then the id forwarded";
}

TEST(RevenueCatService, AnAttributionKnownBeforeTheSdkStartedIsForwarded)
{
    World world;
    Platform::Attribution::Script script;
    script.Attribution = AttributionData{"adid-held", "Organic", "", ""};
    // The attribution is in place before loading. With no Report and no RunSeconds afterwards, the
    // id can reach the purchase SDK through the load alone.
    script.Held = true;
    Sdk().SetScript(script);
    world.LoadBoth();
    EXPECT_EQ(world.Purchases()->AdjustIds(), std::vector<std::string>{"adid-held"});
}

TEST(RevenueCatService, DeviceIdentifiersAndTheAdvertisingIdAreReadOnlyWithConsent)
{
    const struct
    {
        // A player who has not been asked is treated like one who declined: neither identifier is
        // read.
        ConsentState Consent;
        bool Read;
    } cases[] = {{ConsentState::Applied, true}, {ConsentState::Declined, false}, {ConsentState::NotAsked, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.Consent));
        World world(AppPlatform::Android, c.Consent);
        world.LoadBoth();
        world.RunSeconds(1);
        ASSERT_TRUE(world.userConsent.IsLoaded());
        // The wait is logged for all three consent states, so this line alone does not show that
        // anything was collected.
        EXPECT_EQ(world.Lines("Wait for gdpr and att to collect device identifiers"), 1);
        EXPECT_EQ(world.Purchases()->DeviceIdentifierCollections(), c.Read ? 1 : 0);
        EXPECT_EQ(world.Lines("[LOG][RevenueCatService]: Collect device identifiers"), c.Read ? 1 : 0);
        EXPECT_EQ(Sdk().Configuration().ReadAdvertisingId, c.Read);
    }
}

TEST(AttributionAndPurchaseTracking, AWholeStartLogsNoKeySecretOrToken)
{
    for (const auto platform : {AppPlatform::Android, AppPlatform::IPhone})
    {
        World world(platform);
        Platform::Attribution::Script script;
        script.Attribution = AttributionData{"adid-0001", "Organic", "", ""};
        script.DelayMs = 200;
        Sdk().SetScript(script);
        // The first token request fails and the second succeeds, so the log searched below also
        // holds the messages of a failed attempt.
        Messaging().SetScript({{Answer::Kind::Error, "TOO_MANY_REGISTRATIONS"}, {Answer::Kind::Token, PushToken}});
        world.LoadBoth();
        world.RunSeconds(3);
        // These assertions keep the search meaningful: a start that stopped early would log little
        // and pass without having handled the token or the id.
        ASSERT_EQ(Sdk().DeviceToken(), std::optional<std::string>(PushToken)) << "the start went all the way";
        ASSERT_EQ(world.Purchases()->AdjustIds(), std::vector<std::string>{"adid-0001"});

        const auto entries = world.root.log.Entries();
        ASSERT_GT(entries.size(), 20u);
        for (const auto& secret : SecretTexts())
            for (const auto& entry : entries)
                EXPECT_EQ(entry.Message.find(secret), std::string::npos) << secret << " in: " << entry.Message;
        // The push token is searched for separately from the SecretTexts list.
        for (const auto& entry : entries)
            EXPECT_EQ(entry.Message.find(PushToken), std::string::npos) << entry.Message;
    }
}
