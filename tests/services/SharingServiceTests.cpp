/*
 * Checks the text that the sharing service sends out and where it goes. A share joins a translated
 * term and the app link with a space; the text reaches the bound share sheet or, with none bound,
 * the application's clipboard handler. Both tests go through Start, which has to run before
 * sharing is used, as the pointer is null until then.
 */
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

namespace
{
    // The sharing service loaded with its analytics, over the share sheet given (its own
    // stand-in when none is), and the app link "https://example.org/zarn".
    struct Sharing : testing::Test
    {
        Root root;
        Platform::AnalyticsBackends backends;
        SharingService* sharing = nullptr;

        // The sheet is bound before the services are added and loaded. The link is set last, after
        // the load, and the shared texts still carry it, so the service has to read it when it
        // shares and not keep a copy from its start.
        void Start(Platform::IShareSheet* sheet)
        {
            if (sheet != nullptr)
                root.Bind<Platform::IShareSheet>(*sheet);
            root.Bind(backends);
            auto& config = root.AddConfig();
            root.Add<GdprService>();
            auto& analytics = root.Add<AnalyticsService>();
            sharing = &root.Add<SharingService>();
            root.Load(*sharing);
            root.Load(analytics);
            config.Config().Marketing().CommonAppLink = "https://example.org/zarn";
        }
    };
}

TEST_F(Sharing, SharesTheTranslatedTextAndTheLinkAfterLoggingItsEvent)
{
    Platform::ShareSheetStandIn sheet;
    Start(&sheet);
    Platform::LocalizationManager::AddLanguage("English", {{"share.app.title", "Beat my score!"}});
    Platform::LocalizationManager::SetCurrentLanguage("English");

    sharing->Share();
    sharing->SetShareTerm("no.such.term");
    sharing->Share();

    EXPECT_EQ(sheet.Shared(), (std::vector<std::string>{"Beat my score! https://example.org/zarn",
                                                        "no.such.term https://example.org/zarn"}));
    const auto& sent = backends.Firebase->Recorder().Events();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Name, "Share_Button_Tapped");
    EXPECT_TRUE(sent[0].Parameters.empty());
    // Languages are static state that outlives the fixture: one left here would translate the bare
    // share.app.title that the next test expects.
    Platform::LocalizationManager::Reset();
}

TEST_F(Sharing, WithoutAShareSheetOfTheDeviceTheTextGoesToTheClipboard)
{
    Start(nullptr);
    std::vector<std::string> clipboard;
    Platform::Engine::Get().GetApplication().SetClipboardHandler([&](const std::string& text) {
        clipboard.push_back(text);
        return true;
    });

    sharing->Share();

    EXPECT_EQ(clipboard, (std::vector<std::string>{"share.app.title https://example.org/zarn"}));
}
