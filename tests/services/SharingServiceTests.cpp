#include "DeviceServicesSupport.h"
#include "platform/engine/Engine.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/sdk/ShareSheetStandIn.h"
#include "services/AnalyticsService.h"
#include "services/ConfigService.h"
#include "services/GdprService.h"
#include "services/SharingService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvane::Orlath;
using namespace DeviceTest;

TEST(SharingService, SharesTheTranslatedTextAndTheLinkAfterLoggingItsEvent)
{
    Root root;
    Platform::ShareSheetStandIn sheet;
    root.Bind<Platform::IShareSheet>(sheet);
    Platform::AnalyticsBackends backends;
    root.Bind(backends);
    auto& config = root.AddConfig();
    root.Add<GdprService>();
    auto& analytics = root.Add<AnalyticsService>();
    auto& sharing = root.Add<SharingService>();
    root.Load(sharing);
    root.Load(analytics);
    config.Config().Marketing().CommonAppLink = "https://example.org/zarn";
    Platform::LocalizationManager::AddLanguage("English", {{"share.app.title", "Beat my score!"}});
    Platform::LocalizationManager::SetCurrentLanguage("English");

    sharing.Share();
    sharing.SetShareTerm("no.such.term");
    sharing.Share();

    EXPECT_EQ(sheet.Shared(), (std::vector<std::string>{"Beat my score! https://example.org/zarn",
                                                         "no.such.term https://example.org/zarn"}));
    const auto& sent = backends.Firebase->Recorder().Events();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Name, "Share_Button_Tapped");
    EXPECT_TRUE(sent[0].Parameters.empty());
    Platform::LocalizationManager::Reset();
}

TEST(SharingService, WithoutAShareSheetOfTheDeviceTheTextGoesToTheClipboard)
{
    Root root;
    Platform::AnalyticsBackends backends;
    root.Bind(backends);
    auto& config = root.AddConfig();
    root.Add<GdprService>();
    auto& analytics = root.Add<AnalyticsService>();
    auto& sharing = root.Add<SharingService>();
    root.Load(sharing);
    root.Load(analytics);
    config.Config().Marketing().CommonAppLink = "https://example.org/zarn";
    std::vector<std::string> clipboard;
    Platform::Engine::Get().GetApplication().SetClipboardHandler([&](const std::string& text) {
        clipboard.push_back(text);
        return true;
    });

    sharing.Share();

    EXPECT_EQ(clipboard, (std::vector<std::string>{"share.app.title https://example.org/zarn"}));
}
