/*
 * Drives the static manager through its states: no platform object, an unsupported platform value,
 * the editor, iPhone and Android. A test initialises it with a platform value, checks the class of
 * the resulting object by dynamic_cast and then reads through the manager's static members.
 * Android needs Start beforehand, because initialisation already calls the native side. The object
 * outlives a test, so the fixture forgets it before and after.
 */
#include "QuorvexTestSupport.h"

#include "monetisation/QuorvexDefaultMoq.h"
#include "monetisation/QuorvexEditor.h"
#include "monetisation/QuorvexiOS.h"
#include "platform/log/Log.h"

using namespace Quorvex;
using QuorvexTest::ScriptWith;

namespace
{
    class Manager : public QuorvexTest::NativeSide
    {
    protected:
        void SetUp() override { QuorvexManagerReset::Reset(); }

        static std::shared_ptr<QuorvexEditorMoq> Canned()
        {
            return std::make_shared<Korvane::Orlath::Quorvex::QuorvexDefaultMoq>();
        }
    };
}

TEST_F(Manager, WithoutAPlatformObjectEveryMemberIsInert)
{
    EXPECT_EQ(QuorvexManager::QuorvexPlatformAPI(), nullptr);
    EXPECT_EQ(QuorvexManager::CampaignFor("gameStarted"), nullptr);
    EXPECT_EQ(QuorvexManager::CampaignFor("sessionStart"), nullptr);
    EXPECT_EQ(QuorvexManager::limits(), Limits{});
    EXPECT_EQ(QuorvexManager::clientId(), std::nullopt);
    EXPECT_FALSE(QuorvexManager::IsSdkInitialized());
    // With no object to hold the value, the setter has no effect and the getter keeps answering
    // Production.
    QuorvexManager::environment(Environment::Staging);
    EXPECT_EQ(QuorvexManager::environment(), Environment::Production);
    QuorvexManager::isLoggingEnabled(true);
    EXPECT_FALSE(QuorvexManager::isLoggingEnabled());
    EXPECT_TRUE(QuorvexManager::GetContentList("g", "k", {}).empty());
    EXPECT_EQ(QuorvexManager::LastImpressionFor(CampaignType::Banner, "b", "e"), std::nullopt);
    bool called = false;
    QuorvexManager::PresentInAppCampaign(InAppCampaign(), 3.0, [&](bool) { called = true; });
    // The callback is not run with false either, so a caller gets no answer through it.
    EXPECT_FALSE(called);
}

TEST_F(Manager, UnsupportedPlatformWarnsAndStaysInert)
{
    Platform::LogCapture log;
    // The canned campaigns are passed here too, yet "sessionStart" finds nothing below: they are
    // no fallback for an unknown platform.
    QuorvexManager::InitializeSdk("app", "config.json", std::nullopt, Canned(), static_cast<RunningPlatform>(7));
    EXPECT_TRUE(log.Contains(Platform::LogType::Warning, "[Quorvex]: Unsupported platform '7'"));
    EXPECT_EQ(QuorvexManager::QuorvexPlatformAPI(), nullptr);
    EXPECT_EQ(QuorvexManager::clientId(), std::nullopt);
    EXPECT_EQ(QuorvexManager::CampaignFor("sessionStart"), nullptr);
}

TEST_F(Manager, PlatformValueChoosesTheVariant)
{
    struct Case
    {
        RunningPlatform platform;
        bool canned;
    };
    for (const Case c : {Case{RunningPlatform::Editor, true}, Case{RunningPlatform::IPhone, false}})
    {
        SCOPED_TRACE(ToString(c.platform));
        // Without this the iPhone case would keep the editor object of the case before it, since a
        // second initialisation does not replace the first.
        QuorvexManagerReset::Reset();
        QuorvexManager::InitializeSdk("zarn editor", "Quorvex-GP.json", std::nullopt, Canned(), c.platform);
        auto* api = QuorvexManager::QuorvexPlatformAPI();
        EXPECT_EQ(dynamic_cast<QuorvexEditor*>(api) != nullptr, c.canned);
        EXPECT_EQ(dynamic_cast<QuorvexiOS*>(api) != nullptr, !c.canned);
        // The iPhone variant is handed the same canned campaigns and does not serve them.
        EXPECT_EQ(QuorvexManager::CampaignFor("bannerDefault") != nullptr, c.canned);
        EXPECT_EQ(QuorvexManager::clientId(), std::nullopt);
        EXPECT_FALSE(QuorvexManager::IsSdkInitialized());
    }
}

TEST_F(Manager, AndroidRunsTheBridgeAndASecondInitialisationKeepsTheFirstObject)
{
    Start(ScriptWith(R"({"bannerDefault": {"type": 8, "name": "native_banner", "position": 0}})"));
    QuorvexManager::InitializeSdk("zarn gp", "Quorvex-GP.json", std::nullopt, RunningPlatform::Android);
    auto* first = QuorvexManager::QuorvexPlatformAPI();
    ASSERT_NE(dynamic_cast<QuorvexAndroid*>(first), nullptr);
    EXPECT_EQ(QuorvexManager::clientId(), "client-7");
    EXPECT_EQ(QuorvexManager::CampaignFor("bannerDefault")->name(), "native_banner");

    // The second call asks for the editor but still reaches the Android object: native init runs
    // again, now with "other.json" as its third argument, and the editor's campaigns are not taken
    // up.
    QuorvexManager::InitializeSdk("zarn editor", "other.json", std::nullopt, Canned(), RunningPlatform::Editor);
    EXPECT_EQ(QuorvexManager::QuorvexPlatformAPI(), first);
    EXPECT_EQ(environment->CallsOf("init").size(), 2u);
    EXPECT_EQ(environment->CallsOf("init").back().Args[2], Platform::JavaValue::String("other.json"));
}

TEST_F(Manager, AndroidWithoutANativeSideFailsAndLeavesNoObject)
{
    // No Start here, so there is no native side to reach. The exception must leave nothing stored.
    EXPECT_THROW(QuorvexManager::InitializeSdk("zarn gp", "Quorvex-GP.json", std::nullopt, RunningPlatform::Android),
                 Platform::JavaException);
    EXPECT_EQ(QuorvexManager::QuorvexPlatformAPI(), nullptr);
}
