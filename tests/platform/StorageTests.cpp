#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"

#include <climits>
#include "platform/engine/ResourceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Platform;
namespace fs = std::filesystem;

namespace
{
    struct Storage : ::testing::Test
    {
        fs::path folder = fs::temp_directory_path() /
                          ("numbers-storage-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());

        Storage() { fs::remove_all(folder); }
        ~Storage() override { fs::remove_all(folder); }

        void WriteRaw(const fs::path& path, const std::string& text)
        {
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
        }
    };
}

TEST_F(Storage, PreferencesSurviveARestartWithTheirKinds)
{
    {
        PreferenceStore prefs(folder);
        prefs.SetInt("ConsentState", 2);
        prefs.SetFloat("ConfigMenu.ScrollPosition.y", 12.5f);
        prefs.SetString("ConfigMenu.Level", "first");
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
    }
    PreferenceStore reopened(folder);
    EXPECT_EQ(reopened.GetInt("ConsentState"), 2);
    EXPECT_EQ(reopened.GetFloat("ConfigMenu.ScrollPosition.y"), 12.5f);
    EXPECT_EQ(reopened.GetString("ConfigMenu.Level"), "first");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_FALSE(reopened.HasKey("FirstSession"));
    // Another kind, or nothing, reads as the default.
    EXPECT_EQ(reopened.GetInt("ConfigMenu.Level", 7), 7);
    EXPECT_EQ(reopened.GetString("ConsentState", "none"), "none");
    EXPECT_EQ(reopened.GetInt("FirstSession", -1), -1);
}

TEST_F(Storage, ACrashBetweenWriteAndRenameLeavesTheOldValue)
{
    {
        PreferenceStore prefs(folder);
        prefs.SetInt("ConsentState", 1);
    }
    // The process died after writing part of the temporary file, before the rename.
    WriteRaw(folder / "prefs.json.tmp", "{\"ConsentState\": {\"i\": 2");
    {
        PreferenceStore prefs(folder);
        EXPECT_EQ(prefs.GetInt("ConsentState"), 1);
        prefs.SetInt("ConsentState", 2);
    }
    PreferenceStore after(folder);
    EXPECT_EQ(after.GetInt("ConsentState"), 2);
    EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp"));
}

TEST_F(Storage, AFileThatDoesNotParseIsKeptAsideAndReported)
{
    const char* broken[] = {"{not json", "[1, 2]", "{\"k\": {\"i\": \"text\"}}", "{\"k\": {\"x\": 1}}"};
    for (const char* text : broken)
    {
        fs::remove_all(folder);
        WriteRaw(folder / "prefs.json", text);
        LogCapture log;
        PreferenceStore prefs(folder);
        EXPECT_FALSE(prefs.HasKey("k")) << text;
        EXPECT_TRUE(fs::exists(folder / "prefs.json.corrupt")) << text;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << text;
        prefs.SetInt("k", 3);
        EXPECT_EQ(*AtomicFile::Read(folder / "prefs.json.corrupt"), text);
    }
}

TEST_F(Storage, ABrokenFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    // A folder so deep that "prefs.json" and its temporary fit the system's path limit and
    // the ".corrupt" name does not.
    const std::size_t length = PATH_MAX - std::string("/prefs.json.corrupt").size();
    fs::path deep = folder;
    while (length - deep.string().size() > 250)
        deep /= std::string(200, 'd');
    deep /= std::string(length - deep.string().size() - 1, 'e');
    const std::string broken = "{\"ConsentState\": {\"i\": 1}, \"Fir";
    WriteRaw(deep / "prefs.json", broken);

    LogCapture log;
    PreferenceStore prefs(deep);
    prefs.SetInt("ConsentState", 2);
    EXPECT_EQ(*AtomicFile::Read(deep / "prefs.json"), broken);
    EXPECT_EQ(prefs.GetInt("ConsentState"), 2);

    // Once the file is out of the way, changes are written again.
    fs::remove(deep / "prefs.json");
    prefs.SetInt("ConsentState", 1);
    EXPECT_EQ(PreferenceStore(deep).GetInt("ConsentState"), 1);
}

TEST_F(Storage, ResourcesByNameStayInsideTheirFolder)
{
    WriteRaw(folder / "assets" / "BuildInfo.json", "{\"VERSION\": \"1.2\"}");
    WriteRaw(folder / "assets" / "terms" / "en.txt", "start.game=Play");
    WriteRaw(folder / "secret.json", "{}");
    ResourceStore resources(folder / "assets");

    EXPECT_EQ(resources.LoadText("BuildInfo"), "{\"VERSION\": \"1.2\"}");
    EXPECT_EQ(resources.LoadText("terms/en"), "start.game=Play");
    EXPECT_FALSE(resources.LoadText("Missing"));
    for (const char* unsafe : {"../secret", "/etc/passwd", "terms/../../secret", "a\\b", "", "terms/", "x y"})
        EXPECT_FALSE(resources.LoadText(unsafe)) << unsafe;
}

TEST(Application, OpensOnlyWebLinks)
{
    struct Case
    {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/terms", true}, {"HTTP://example.org", true},   {"http://", false},
        {"file:///etc/passwd", false},       {"javascript:alert(1)", false}, {"market://details?id=x", false},
        {"https://exa mple.org", false},     {"", false},
    };
    LogCapture log;
    Application app(AppPlatform::Android, "1.0", {});
    std::vector<std::string> handed;
    app.SetUrlHandler([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    std::size_t opened = 0;
    for (const auto& c : cases)
    {
        EXPECT_EQ(app.OpenURL(c.url), c.opens) << c.url;
        opened += c.opens ? 1 : 0;
    }
    EXPECT_EQ(handed.size(), opened);
    EXPECT_EQ(log.Count(LogType::Error), std::size(cases) - opened);
}

TEST(Application, PlatformValues)
{
    EXPECT_EQ(ParseAppPlatform("android"), AppPlatform::Android);
    EXPECT_EQ(ParseAppPlatform("iphone"), AppPlatform::IPhone);
    EXPECT_EQ(ParseAppPlatform("editor"), AppPlatform::Editor);
    EXPECT_FALSE(ParseAppPlatform("Android"));
    EXPECT_FALSE(ParseAppPlatform("windows"));
    for (auto platform : {AppPlatform::Android, AppPlatform::IPhone, AppPlatform::Editor})
        EXPECT_EQ(ParseAppPlatform(ToString(platform)), platform);
}
