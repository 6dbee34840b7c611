/*
 * Tests saved preferences, text resources, atomic file access, link opening and platform names,
 * mostly against real files. The fixture gives each test a temporary folder, filled through the
 * classes under test or with raw bytes that imitate damage. A preference test typically writes or
 * damages prefs.json, builds a PreferenceStore, then builds another on the same folder to see what
 * reached the disk. A store reads its file and reports damage while it is being constructed, so a
 * LogCapture has to exist before it.
 */
#include "platform/engine/Application.h"
#include "platform/storage/AssetsFolder.h"
#include "platform/storage/AtomicFile.h"
#include "platform/log/Log.h"
#include "platform/storage/PreferenceStore.h"

#include <climits>
#include "platform/storage/ResourceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace Platform;
namespace fs = std::filesystem;

namespace
{
    struct Storage : ::testing::Test
    {
        // The process id keeps parallel test processes apart, and the test name keeps tests within
        // one process apart.
        fs::path folder = fs::temp_directory_path() / ("numbers-storage-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());

        // Clears what a killed run with the same process id may have left. Removing a folder that
        // does not exist is no error.
        Storage() { fs::remove_all(folder); }
        ~Storage() override { fs::remove_all(folder); }

        // Puts exact bytes on disk without going through AtomicFile. The temporary stream closes
        // at the end of its statement, so the file is complete when the call returns.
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
    // The process died after writing part of its temporary file, before the rename.
    WriteRaw(folder / "prefs.json.Ab12Cd", "{\"ConsentState\": {\"i\": 2");
    {
        // The half-written 2 sits under a suffixed name and is ignored, so the old 1 is read.
        PreferenceStore prefs(folder);
        EXPECT_EQ(prefs.GetInt("ConsentState"), 1);
        prefs.SetInt("ConsentState", 2);
    }
    PreferenceStore after(folder);
    EXPECT_EQ(after.GetInt("ConsentState"), 2);
    // Only the dead writer's temporary file is left.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"prefs.json", "prefs.json.Ab12Cd"}));
}

TEST_F(Storage, AFileThatDoesNotParseIsKeptAsideAndReported)
{
    // Text that is not JSON, a list where an object belongs, an integer entry holding text, and an
    // entry of the unknown kind "x".
    const char* broken[] = {"{not json", "[1, 2]", "{\"k\": {\"i\": \"text\"}}", "{\"k\": {\"x\": 1}}"};
    for (const char* text : broken)
    {
        // Without this, the .corrupt file of the round before would satisfy the existence check.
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
    // With a PATH_MAX of 4096, "/prefs.json.corrupt" takes 19 characters and length is 4077. Then
    // "/prefs.json" ends at 4088 and a temporary name with seven more characters at 4095, leaving
    // room for the closing null. The .corrupt path reaches 4096 and no longer fits.
    fs::path deep = folder;
    // File systems commonly allow 255 characters in one name, so the path grows by 201 at a time,
    // slash included. The loop stops with 50 to 250 characters to go, and the last name and its
    // slash fill them exactly.
    while (length - deep.string().size() > 250)
        deep /= std::string(200, 'd');
    deep /= std::string(length - deep.string().size() - 1, 'e');
    const std::string broken = "{\"ConsentState\": {\"i\": 1}, \"Fir";
    WriteRaw(deep / "prefs.json", broken);

    LogCapture log;
    PreferenceStore prefs(deep);
    prefs.SetInt("ConsentState", 2);
    // The file could not be renamed, so it is the only copy of the old data and must stay byte for
    // byte. The new value is held in memory alone until the file is gone.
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
    // Lies beside the assets folder, so "../secret" and "terms/../../secret" lead to a file that
    // really exists and would load if the path were simply followed.
    WriteRaw(folder / "secret.json", "{}");
    ResourceStore resources(folder / "assets");

    EXPECT_EQ(resources.LoadText("BuildInfo"), "{\"VERSION\": \"1.2\"}");
    EXPECT_EQ(resources.LoadText("terms/en"), "start.game=Play");
    EXPECT_FALSE(resources.LoadText("Missing"));
    for (const char* unsafe : {"../secret", "/etc/passwd", "terms/../../secret", "a\\b", "", "terms/", "x y"})
        EXPECT_FALSE(resources.LoadText(unsafe)) << unsafe;
}

TEST_F(Storage, GeneratedResourcesComeAfterTheAssetsAndOnlyWithTheCheckoutsAssets)
{
    // The same name in both folders shows which one wins; BuildInfo exists in the second alone and
    // shows the fallback.
    WriteRaw(folder / "assets" / "game-config.json", "{\"shipped\": 1}");
    WriteRaw(folder / "generated" / "game-config.json", "{\"written\": 1}");
    WriteRaw(folder / "generated" / "BuildInfo.json", "{\"VERSION\": \"2.0\"}");
    ResourceStore resources(folder / "assets", folder / "generated");

    EXPECT_EQ(resources.LoadText("game-config"), "{\"shipped\": 1}");
    EXPECT_EQ(resources.LoadText("BuildInfo"), "{\"VERSION\": \"2.0\"}");
    EXPECT_FALSE(resources.LoadText("../generated/BuildInfo"));

    // Another assets folder (a test's, a package's) never sees what this build wrote.
    EXPECT_EQ(AssetsFolder::GeneratedFor(folder / "assets"), fs::path());
    EXPECT_EQ(AssetsFolder::GeneratedFor(folder / "missing"), fs::path());
    EXPECT_NE(AssetsFolder::GeneratedFor(NUMBERS_ASSETS_DIR), fs::path());
    EXPECT_NE(AssetsFolder::GeneratedFor(fs::path(NUMBERS_ASSETS_DIR) / ".." / "assets"), fs::path());
}

TEST(Application, OpensOnlyWebLinks)
{
    struct Case
    {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/terms", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://exa mple.org", false},
        {"", false},
    };
    LogCapture log;
    Application app(AppPlatform::Android, "1.0", {});
    std::vector<std::string> handed;
    app.SetUrlHandler([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    // Counts the expected openings, 2 of the 8 cases. The handler must have seen just those, and
    // the other 6 must add up to 6 logged errors.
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
    // The trip to text and back keeps ToString and ParseAppPlatform in step.
    for (auto platform : {AppPlatform::Android, AppPlatform::IPhone, AppPlatform::Editor})
        EXPECT_EQ(ParseAppPlatform(ToString(platform)), platform);
}

namespace
{
    struct DamagedPrefs
    {
        const char* Name;
        std::string Text;
        // The log line that names the cause.
        const char* Says;
        // "ConsentState" (1) survives beside the damage.
        bool KeepsTheRest;
        bool Folder = false;
    };
}

TEST_F(Storage, ADamagedPreferenceFileLosesOnlyWhatCannotBeReadAndTheNextStartIsClean)
{
    const std::string good = "\"ConsentState\": {\"i\": 1}";
    const auto with = [&good](const std::string& entry) { return "{" + good + ", \"k\": " + entry + "}"; };
    // Damage to the whole file loses everything, while a bad entry in valid JSON costs only "k".
    // 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits, and 1e300 is far above the
    // largest float, about 3.4e38. The oversize row is valid JSON, but its text value alone has
    // ReadLimit characters.
    const DamagedPrefs cases[] = {
        {"truncated", "{" + good + ", \"k\": {\"i\": 2", "not JSON", false},
        {"random", std::string("\x8f\x01{\xff\"\x13", 6), "not JSON", false},
        {"empty", "", "not JSON", false},
        {"not an object", "[1, 2]", "not an object", false},
        {"int past 32 bits", with("{\"i\": 4294967297}"), "\"k\"", true},
        {"int as a huge float", with("{\"i\": 1e300}"), "\"k\"", true},
        {"int as true", with("{\"i\": true}"), "\"k\"", true},
        {"float past a float", with("{\"f\": 1e300}"), "\"k\"", true},
        {"float as null", with("{\"f\": null}"), "\"k\"", true},
        {"text as a number", with("{\"s\": 3}"), "\"k\"", true},
        {"two kinds", with("{\"i\": 1, \"s\": \"x\"}"), "\"k\"", true},
        {"deep nesting", with(std::string(10000, '[') + std::string(10000, ']')), "\"k\"", true},
        {"oversize", with("{\"s\": \"" + std::string(PreferenceStore::ReadLimit, 'x') + "\"}"), "larger than", false},
        {"a folder", "", "is a folder", false, true},
    };
    for (const DamagedPrefs& c : cases)
    {
        SCOPED_TRACE(c.Name);
        fs::remove_all(folder);
        // The subfolder shows later that the directory was moved with its contents, not replaced
        // by an empty one.
        if (c.Folder)
            fs::create_directories(folder / "prefs.json" / "inside");
        else
            WriteRaw(folder / "prefs.json", c.Text);
        {
            LogCapture log;
            PreferenceStore prefs(folder);
            EXPECT_TRUE(log.Contains(c.Says)) << "no log line says " << c.Says;
            EXPECT_TRUE(log.Contains("prefs.json")) << "no log line names the file";
            EXPECT_EQ(prefs.GetInt("ConsentState", -1), c.KeepsTheRest ? 1 : -1);
            EXPECT_FALSE(prefs.HasKey("k"));
            prefs.SetInt("FirstSession", 1);
        }
        // The limit equals the size of the text, which Read still accepts, so even the oversize
        // row can be compared whole.
        if (c.Folder)
            EXPECT_TRUE(fs::exists(folder / "prefs.json.corrupt" / "inside"));
        else
            EXPECT_EQ(AtomicFile::Read(folder / "prefs.json.corrupt", c.Text.size()), c.Text);
        LogCapture log;
        PreferenceStore again(folder);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().Message;
        EXPECT_EQ(again.GetInt("FirstSession"), 1);
        EXPECT_EQ(again.GetInt("ConsentState", -1), c.KeepsTheRest ? 1 : -1);
    }
}

TEST_F(Storage, AFloatThatIsNotFiniteIsNeitherStoredNorWritten)
{
    {
        PreferenceStore prefs(folder);
        prefs.SetFloat("ConfigMenu.ScrollPosition.y", 4.0f);
        for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()})
        {
            LogCapture log;
            prefs.SetFloat("ConfigMenu.ScrollPosition.y", bad);
            EXPECT_TRUE(log.Contains(LogType::Warning, "ConfigMenu.ScrollPosition.y"));
            EXPECT_EQ(prefs.GetFloat("ConfigMenu.ScrollPosition.y"), 4.0f);
        }
    }
    LogCapture log;
    PreferenceStore reopened(folder);
    EXPECT_EQ(reopened.GetFloat("ConfigMenu.ScrollPosition.y"), 4.0f);
    // JSON cannot express infinity or NaN; a quiet restart shows that nothing of the kind reached
    // the file.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Storage, WritersOfOneFileNeverShareATemporaryFileAndReadsAreBounded)
{
    const fs::path path = folder / "shared.json";
    // Two processes write the same file at once; each write must land whole.
    const int writes = 200;
    // Both processes go on from here through the same loop. The child sees 0 and writes 'c', the
    // parent writes 'p', and each counts failures in its own copy of failed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    int failed = 0;
    for (int i = 0; i < writes; ++i)
        failed += AtomicFile::Write(path, std::string(4096, child == 0 ? 'c' : 'p')) ? 0 : 1;
    // _exit skips destructors, so the child's copy of the fixture does not delete the folder under
    // the parent, and the child runs no further tests. The exit status keeps eight bits, so even
    // 200 failures cannot wrap to 0.
    if (child == 0)
        ::_exit(failed);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto text = AtomicFile::Read(path);
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == std::string(4096, 'c') || *text == std::string(4096, 'p'));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "a temporary file is left";

    struct Case
    {
        fs::path Path;
        std::size_t Limit;
        const char* Problem;
    };
    // A file of exactly the limit is accepted, one byte over is not. /dev/zero never ends, so it
    // has to be refused by its type. A missing file gives no value but no problem text either,
    // which lets a caller tell it from an unreadable one.
    const Case cases[] = {
        {path, 4096, ""},
        {path, 4095, "it is larger than 4095 bytes"},
        {folder, 4096, "it is a folder"},
        {"/dev/zero", 4096, "it is not a regular file"},
        {folder / "missing.json", 4096, ""},
    };
    for (const Case& c : cases)
    {
        std::string problem;
        const auto read = AtomicFile::Read(c.Path, c.Limit, &problem);
        EXPECT_EQ(problem, c.Problem) << c.Path;
        EXPECT_EQ(read.has_value(), c.Path == path && problem.empty()) << c.Path;
    }
}
