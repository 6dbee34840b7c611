#include "QuorvexTestSupport.h"

#include "monetisation/QuorvexCampaignSdk.h"
#include "monetisation/QuorvexEditor.h"

using Korvane::Orlath::Quorvex::QuorvexCampaignSdk;
using QuorvexTest::ScriptWith;

namespace
{
    class CampaignSdk : public QuorvexTest::NativeSide
    {
    protected:
        // The manager's platform object is static and outlives a test.
        void SetUp() override { QuorvexManagerReset::Reset(); }
    };
}

TEST_F(CampaignSdk, OnAndroidTheClientIdComesFromTheNativeSide)
{
    Start(ScriptWith("{}"));
    QuorvexCampaignSdk sdk;
    EXPECT_EQ(sdk.ClientId(), std::nullopt);
    sdk.InitializeSdk("zarn gp", "Quorvex-GP.json", Platform::AppPlatform::Android);
    EXPECT_EQ(sdk.ClientId(), "client-7");
    EXPECT_TRUE(QuorvexManager::IsSdkInitialized());
}

TEST_F(CampaignSdk, TheEditorRunsOnTheCannedCampaigns)
{
    QuorvexCampaignSdk sdk;
    sdk.InitializeSdk("zarn editor", "Quorvex-GP.json", Platform::AppPlatform::Editor);
    EXPECT_NE(dynamic_cast<QuorvexEditor*>(QuorvexManager::QuorvexPlatformAPI()), nullptr);
    EXPECT_NE(QuorvexManager::CampaignFor("bannerDefault"), nullptr);
}
