#include "platform/log/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/sdk/AnalyticsBackends.h"
#include "platform/sdk/DeviceIdentifier.h"
#include "platform/sdk/HapticsStandIn.h"
#include "platform/sdk/ShareSheetStandIn.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Platform;

TEST(HapticsStandIn, PlaysOnlyWhileSwitchedOnAndSupported)
{
    HapticsStandIn haptics;
    haptics.PlayPreset(4);
    haptics.SetHapticsActive(false);
    haptics.PlayPreset(5);
    haptics.SetHapticsActive(true);
    haptics.PlayPreset(IHaptics::NoPattern);
    // The preset asked for while switched off leaves no trace, but NoPattern is recorded like any
    // other, as -1.
    EXPECT_EQ(haptics.Played(), (std::vector<int>{4, -1}));

    HapticsStandIn without(false);
    EXPECT_FALSE(without.IsSupported());
    without.PlayPreset(1);
    EXPECT_TRUE(without.Played().empty());
}

TEST(ShareSheetStandIn, PutsTheTextOnTheClipboardAndInTheLog)
{
    LogCapture log;
    std::vector<std::string> clipboard;
    ShareSheetStandIn sheet([&](const std::string& text) { clipboard.push_back(text); });
    // Quotes, backticks and shell signs have to arrive unchanged, as the text is plain data
    // throughout.
    const std::string text = "Play with me; rm -rf / `x` $(y) https://example.org/app";
    sheet.Share(text);
    EXPECT_EQ(clipboard, std::vector<std::string>{text});
    EXPECT_EQ(sheet.Shared(), std::vector<std::string>{text});
    EXPECT_TRUE(log.Contains(LogType::Log, "[ShareSheet]: " + text));

    // Without a clipboard function there is nowhere to copy to, and sharing must still go through.
    ShareSheetStandIn headless;
    EXPECT_NO_THROW(headless.Share("x"));
}

TEST(AnalyticsBackends, EachBackEndAppendsOneJsonLinePerEventToItsFile)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("numbers-analytics-" + std::to_string(::getpid()));
    // Process ids come round again, and lines left by an aborted run would upset the counts below,
    // since the files are appended to.
    std::filesystem::remove_all(folder);
    {
        auto backends = AnalyticsBackends::InFolder(folder);
        backends.Firebase->LogEvent("Game_Started", {{"Level", "1"}});
        backends.Firebase->LogEvent("Magnet_Used", {});
        backends.Flurry->Start({true, true, 2, false, "SECRETKEY"});
        backends.Flurry->LogEvent("Restart", {{"Source", "Pause \"Screen\""}, {"Level", "2"}});
    }
    {
        // A later run appends to the same files.
        auto backends = AnalyticsBackends::InFolder(folder);
        backends.Firebase->LogEvent("Game_Started", {{"Level", "2"}});
    }

    std::ifstream firebase(folder / "analytics-firebase.jsonl");
    // The ordered kind keeps the keys as they stand in the file, so dump() also shows that "event"
    // comes before "params".
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(firebase, line);)
    {
        lines.push_back(nlohmann::ordered_json::parse(line));
    }
    // Two lines come from the first run and one from the second.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].dump(), R"({"event":"Game_Started","params":{"Level":"1"}})");
    EXPECT_EQ(lines[1].dump(), R"({"event":"Magnet_Used","params":{}})");
    EXPECT_EQ(lines[2]["params"]["Level"], "2");

    std::ifstream flurry(folder / "analytics-flurry.jsonl");
    const std::string flurryText((std::istreambuf_iterator<char>(flurry)), std::istreambuf_iterator<char>());
    // Compared as raw text to pin down the escaped quotes and the closing newline. Start writes no
    // line of its own, so the key given to it stays out of the file.
    EXPECT_EQ(flurryText, "{\"event\":\"Restart\",\"params\":{\"Source\":\"Pause \\\"Screen\\\"\",\"Level\":\"2\"}}\n");
    EXPECT_EQ(flurryText.find("SECRETKEY"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(DeviceIdentifier, IsMadeOnceKeptInThePreferencesAndRemadeWhenTheStoredOneIsNotOurs)
{
    const auto folder = std::filesystem::temp_directory_path() / ("numbers-device-id-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::string first;
    {
        PreferenceStore prefs(folder);
        first = DeviceIdentifier::Get(prefs);
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(DeviceIdentifier::Get(prefs), first);
    }
    {
        // The first store is gone by now, so an equal id can only have come from the folder.
        PreferenceStore prefs(folder);
        EXPECT_EQ(DeviceIdentifier::Get(prefs), first) << "the id survives a restart";
        // This is not 32 hexadecimal digits, so it is replaced and not handed out as the id.
        prefs.SetString(DeviceIdentifier::KeyName, "../../etc");
        const std::string remade = DeviceIdentifier::Get(prefs);
        EXPECT_NE(remade, "../../etc");
        EXPECT_EQ(remade.size(), 32u);
    }
    std::filesystem::remove_all(folder);
}
