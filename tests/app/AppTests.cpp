/*
 * Runs the game as a child process through the shell and judges it from outside, by its exit code,
 * its output and the picture it writes. Each test takes folder names from Temp, builds a command
 * line, starts it through Numbers or AppTest::RunProgram and removes its data folder afterwards.
 * The dummy SDL drivers stand in for a screen and a sound device, and a --frames count lets a run
 * end by itself.
 */
#include "app/RunProgram.h"
#include "platform/backend/PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
    using AppTest::Outcome;

    // Runs the game with arguments, headless (from folder when given); its exit code and everything it printed.
    Outcome Numbers(const std::string& arguments, const std::filesystem::path& folder = {})
    {
        // The assignments before the program's path apply to that one command, and NUMBERS_BACKEND
        // is emptied so that a value from the tester's own environment can't choose the backend.
        // The arguments go to the shell unquoted, so callers must quote their paths.
        return AppTest::RunProgram((folder.empty() ? "" : "cd '" + folder.string() + "' && ") +
                                   "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy NUMBERS_BACKEND= '" NUMBERS_APP "' " +
                                   arguments);
    }

    // The process id keeps test programs running side by side apart. Nothing is created or emptied
    // here, so tests within one program need different names.
    std::filesystem::path Temp(const std::string& name)
    {
        return std::filesystem::temp_directory_path() / ("numbers-app-" + std::to_string(getpid()) + "-" + name);
    }
}

TEST(App, ScreenshotOptionWritesTheDrawnFrameAsAPng)
{
    const auto png = Temp("shot.png");
    const auto data = Temp("shot-data");
    const Outcome run = Numbers("--data-dir '" + data.string() + "' --screenshot '" + png.string() + "' --frames 3");
    std::filesystem::remove_all(data);
    // Stops the test here, since a failed run may have left no picture to read. The data folder is
    // already gone by then.
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Platform::PixelImage image = Platform::PngFile::Read(png.string());
    std::filesystem::remove(png);
    ASSERT_EQ(image.Width(), 540);
    ASSERT_EQ(image.Height(), 960);
    // The game starts behind the white curtain.
    const Platform::Color32 c = image.At(20, 20);
    EXPECT_GE(c.r, 0xF0);
    EXPECT_GE(c.g, 0xF0);
    EXPECT_GE(c.b, 0xF0);
}

namespace
{
    // Says is a fragment to look for anywhere in the output, not the whole message.
    struct OptionCase
    {
        const char* Arguments;
        int ExitCode;
        const char* Says;
    };
}

TEST(App, OptionsAreCheckedBeforeAnythingRuns)
{
    const auto data = Temp("data");
    const std::string good = "--data-dir '" + data.string() + "' --platform editor --backend null --frames 2";
    // Both strings must outlive the table, which keeps only their character pointers.
    const std::string unseen = "--data-dir '" + data.string() + "'";
    // Exit code 2 marks a refused argument and 1 a start that failed for want of a display. "2x"
    // shows that a number with trailing text is refused, and "--data-dir --backend null" that an
    // option is not taken as another's value.
    const OptionCase cases[] = {
        {good.c_str(), 0, ""},
        {"--help", 0, "usage: numbers"},
        {"--platform ios", 2, "unknown platform 'ios'"},
        {"--frames 0", 2, "--frames needs a whole number of at least 1"},
        {"--frames 2x", 2, "--frames needs a whole number"},
        {"--backend metal", 2, "unknown backend 'metal'"},
        {"--renderer metal", 2, "unknown renderer 'metal' (auto, software"},
        {"--screenshot x.png --backend null", 2, "--screenshot needs the sdl backend"},
        {"--data-dir", 2, "--data-dir needs a value"},
        {"--data-dir --backend null", 2, "--data-dir needs a value"},
        {"--fullscreen", 2, "unknown option '--fullscreen'"},
        {"--log-level loud", 2, "unknown log level 'loud'"},
        {"--window 405", 2, "--window needs a size such as 540x960, not '405'"},
        {"--window 405x0", 2, "--window needs a size"},
        // Without a display and without headless work the game would run unseen.
        {unseen.c_str(), 1, "there is no display"},
        {"--fullscreen yes", 2, "unknown option '--fullscreen'"},
    };
    for (const OptionCase& c : cases)
    {
        // Failures don't stop the loop; each message names its arguments, so one run reports every
        // broken case.
        const Outcome run = Numbers(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.Says), std::string::npos) << c.Arguments << "\n" << run.Output;
    }
    std::filesystem::remove_all(data);
}

TEST(App, FindsItsAssetsFromAnyFolderOrWhereTheOptionPoints)
{
    const auto elsewhere = Temp("elsewhere");
    const auto data = Temp("elsewhere-data");
    std::filesystem::create_directories(elsewhere);
    // Any one of these in the output counts as a complaint about assets.
    const std::string missing[] = {"is missing", "No term table", "No translation of"};
    // Owns its argument text, unlike OptionCase, because the second case is built from a temporary
    // string.
    struct Case
    {
        std::string Arguments;
        bool Found;
    };
    const Case cases[] = {
        {"", true},
        {"--assets-dir '" + elsewhere.string() + "'", false},
    };
    for (const Case& c : cases)
    {
        // Started from a folder that holds no assets, long enough to show the consent and the menu.
        const Outcome run =
            Numbers("--data-dir '" + data.string() + "' --backend null --frames 240 " + c.Arguments, elsewhere);
        // Missing assets are reported but don't fail the run, so only the output tells the two
        // cases apart.
        EXPECT_EQ(run.ExitCode, 0) << c.Arguments << "\n" << run.Output;
        bool complained = false;
        for (const std::string& line : missing)
            complained = complained || run.Output.find(line) != std::string::npos;
        // Checks both ways: no complaint when the assets are found, and at least one when the
        // option points to the empty folder.
        EXPECT_EQ(complained, !c.Found) << c.Arguments << "\n" << run.Output;
        // Gives the second case the same fresh start as the first, without anything the game
        // saved.
        std::filesystem::remove_all(data);
    }
    std::filesystem::remove_all(elsewhere);
}

TEST(App, AHeadlessRunWritesNothingUnlessALogLevelAsks)
{
    const auto data = Temp("quiet");
    // From the source folder, where the game finds its assets.
    const std::string run = "--data-dir '" + data.string() + "' --frames 200";
    const auto inSources = [](const std::string& command) {
        return AppTest::RunProgram("cd '" NUMBERS_SOURCE_DIR "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                                   "NUMBERS_BACKEND= '" NUMBERS_APP "' " +
                                   command);
    };
    const Outcome quiet = inSources(run);
    EXPECT_EQ(quiet.ExitCode, 0);
    EXPECT_EQ(quiet.Output, "");
    // The same command with only the log level added; it shows that log lines do reach the
    // captured output, so the silence of the first run means something.
    const Outcome chatty = inSources(run + " --log-level debug");
    EXPECT_EQ(chatty.ExitCode, 0);
    EXPECT_NE(chatty.Output.find("[LOG]"), std::string::npos) << chatty.Output;
    std::filesystem::remove_all(data);
}

TEST(App, AStartWithKeysSecretsAndAPushTokenSetWritesNoneOfThemToItsLog)
{
    const auto data = Temp("secrets");
    // The player answered the consent on an earlier run, so the start goes all the way.
    std::filesystem::create_directories(data);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the game starts.
    std::ofstream(data / "prefs.json") << R"({"ConsentState": {"i": 1}})";
    // The comma-separated settings are searched for number by number, so a partial leak is caught
    // too. Their member 1 can't be listed, because the expected attribution line itself contains
    // that digit.
    const std::vector<std::string> hidden{"apptoken5820x", "apptoken7731y",   "572911",          "1208374655",
                                          "887766554",     "goog_LogKey1188", "appl_LogKey2299", "push-e4b2a9c7d1"};
    // The trailing space matters: it separates the last assignment from the program's path in the
    // command below.
    const std::string environment =
        "NUMBERS_ADJUST_APP_GPS=apptoken5820x NUMBERS_ADJUST_APP_IOS=apptoken7731y "
        "NUMBERS_ADJUST_SECRET_GPS='572911,1208374655,887766554,1,2' "
        "NUMBERS_ADJUST_SECRET_IOS='572911,1,2,3,887766554' "
        "NUMBERS_REVENUE_CAT_ANDROID=goog_LogKey1188 NUMBERS_REVENUE_CAT_IPHONE=appl_LogKey2299 "
        "NUMBERS_ATTRIBUTION_SCRIPT='{\"adid\": \"log-adid-1\"}' "
        "NUMBERS_MESSAGING_TOKEN_SCRIPT='[{\"token\": \"push-e4b2a9c7d1\"}]' ";
    const Outcome run = AppTest::RunProgram(
        "cd '" NUMBERS_SOURCE_DIR "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
        "NUMBERS_BACKEND= " +
        environment + "'" NUMBERS_APP "' --data-dir '" + data.string() + "' --frames 400 --log-level debug");
    EXPECT_EQ(run.ExitCode, 0);
    // Proves that the start got as far as attribution and that the log was captured. Without it,
    // the searches below would pass on a run that stopped early and printed nothing.
    ASSERT_NE(run.Output.find("Attribution changed: adid=log-adid-1"), std::string::npos) << run.Output;
    for (const auto& text : hidden)
        EXPECT_EQ(run.Output.find(text), std::string::npos) << text;
    std::filesystem::remove_all(data);
}
