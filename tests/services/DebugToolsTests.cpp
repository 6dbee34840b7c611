#include "platform/storage/PreferenceStore.h"
#include "platform/scene/Screen.h"
#include "services/FramesPerSecondCounter.h"
#include "services/GUITools.h"
#include "services/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

using Korvane::Utilities::GUITools;
using Korvane::Utilities::Prefs;
using Korvane::Utilities::Diagnostics::FramesPerSecondCounter;

namespace
{
    struct PrefsTest : ::testing::Test
    {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("numbers-prefs-" + std::to_string(::getpid()));
        Platform::PreferenceStore store{folder};
        Prefs prefs{"ConfigMenu", store};

        ~PrefsTest() override { std::filesystem::remove_all(folder); }
    };

    TEST_F(PrefsTest, KeysJoinThePrefixAndTheKeyWithDots)
    {
        EXPECT_EQ(prefs.GetKey("ScrollPosition.x"), "ConfigMenu.ScrollPosition.x");
        prefs.SetVector2("ScrollPosition", {12.5f, 300});
        EXPECT_EQ(store.GetFloat("ConfigMenu.ScrollPosition.x"), 12.5f);
        EXPECT_EQ(store.GetFloat("ConfigMenu.ScrollPosition.y"), 300.0f);
        const auto read = prefs.GetVector2("ScrollPosition", {});
        EXPECT_EQ(read.x, 12.5f);
        EXPECT_EQ(read.y, 300.0f);
        const auto absent = prefs.GetVector2("Other", {1, 2});
        EXPECT_EQ(absent.x, 1.0f);
        EXPECT_EQ(absent.y, 2.0f);
    }

    TEST_F(PrefsTest, ABoolIsStoredAsZeroOrOneAndReadTrueOnlyForOne)
    {
        prefs.SetBool("Visible", true);
        EXPECT_EQ(store.GetInt("ConfigMenu.Visible", -1), 1);
        prefs.SetBool("Visible", false);
        EXPECT_EQ(store.GetInt("ConfigMenu.Visible", -1), 0);

        const struct
        {
            int stored;
            bool read;
        } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
        for (const auto& c : cases)
        {
            store.SetInt("ConfigMenu.Visible", c.stored);
            EXPECT_EQ(prefs.GetBool("Visible", !c.read), c.read) << c.stored;
        }
        EXPECT_TRUE(prefs.GetBool("Absent", true));
        EXPECT_FALSE(prefs.GetBool("Absent", false));
    }

    TEST(GUIToolsTest, SliderValuesRoundToTwoDecimalsHalvesToEven)
    {
        const struct
        {
            float value;
            float rounded;
        } cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {7, 7}, {-1, -1}, {59.996f, 60}, {1.0049f, 1}};
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ(GUITools::RoundSliderValue(c.value), c.rounded) << c.value;
    }

    TEST(GUIToolsTest, LongFieldsParseSigned64BitTextWithinTheirBounds)
    {
        constexpr auto Min = std::numeric_limits<std::int64_t>::min();
        constexpr auto Max = std::numeric_limits<std::int64_t>::max();
        const struct
        {
            const char* text;
            std::int64_t min, max, result;
        } cases[] = {
            {"42", Min, Max, 42},
            {"-9223372036854775808", Min, Max, Min},
            {"9223372036854775808", Min, Max, 5},
            {"12abc", Min, Max, 5},
            {"", Min, Max, 5},
            {"+7", Min, Max, 7},
            {"500", 0, 100, 100},
            {"-3", 0, 100, 0},
        };
        for (const auto& c : cases)
            EXPECT_EQ(GUITools::ParseLong(c.text, 5, c.min, c.max), c.result) << c.text;
    }

    TEST(GUIToolsTest, AScriptAnswersWidgetsByLabelAndOccurrence)
    {
        Korvane::Utilities::GUIScript script;
        GUITools::SetScript(&script);
        script.Press("+10", 1);
        script.Set("NoAds", "True");
        std::vector<bool> clicks;
        GUITools::BeginWindow("W", {}, 1);
        for (int i = 0; i < 3; ++i)
            clicks.push_back(GUITools::Button("+10"));
        const bool toggled = GUITools::Toggle("NoAds", false);
        GUITools::EndWindow();
        GUITools::SetScript(nullptr);

        EXPECT_EQ(clicks, (std::vector<bool>{false, true, false}));
        EXPECT_TRUE(toggled);
        EXPECT_EQ(script.ValueOf("NoAds"), "False");
        EXPECT_EQ(script.Labels("Button").size(), 3u);
    }

    TEST(FramesPerSecondCounterTest, TheMeanCountsTheEmptySamplesUntilTheBufferHasFilled)
    {
        FramesPerSecondCounter counter;
        counter.SetFrames(4);
        EXPECT_EQ(counter.Current(), 60);
        std::vector<int> seen;
        for (int frame = 0; frame < 6; ++frame)
        {
            counter.AddFrame(1.0 / 40);
            seen.push_back(counter.Current());
        }
        EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 40, 40}));
        // The oldest sample goes first.
        counter.AddFrame(1.0 / 80);
        EXPECT_EQ(counter.Current(), 50);
    }

    TEST(FramesPerSecondCounterTest, FrameTimesThatAreNoPositiveNumberGiveNoSample)
    {
        FramesPerSecondCounter counter;
        counter.SetFrames(2);
        counter.AddFrame(1.0 / 30);
        counter.AddFrame(1.0 / 30);
        for (double bad :
             {0.0, -1.0 / 60, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        {
            counter.AddFrame(bad);
            EXPECT_EQ(counter.Current(), 30) << bad;
        }
    }

    TEST(FramesPerSecondCounterTest, ASampleCountOfZeroOrLessCountsOneFrame)
    {
        for (int frames : {0, -3})
        {
            FramesPerSecondCounter counter;
            counter.SetFrames(frames);
            counter.AddFrame(1.0 / 50);
            EXPECT_EQ(counter.Current(), 50) << frames;
        }
    }

    TEST(FramesPerSecondCounterTest, TheLabelGoesFromRedAtNoFramesToGreenAtSixty)
    {
        const struct
        {
            int fps;
            float red, green;
        } cases[] = {{0, 1, 0}, {30, 0.5f, 0.5f}, {60, 0, 1}, {90, 0, 1}};
        for (const auto& c : cases)
        {
            const auto color = FramesPerSecondCounter::ColorFor(c.fps);
            EXPECT_FLOAT_EQ(color.r, c.red) << c.fps;
            EXPECT_FLOAT_EQ(color.g, c.green) << c.fps;
            EXPECT_FLOAT_EQ(color.b, 0) << c.fps;
            EXPECT_FLOAT_EQ(color.a, 1) << c.fps;
        }
    }
}

namespace
{
    TEST(FramesPerSecondCounterTest, TheLabelIsDrawnOnlyWhileDisplayedSizedByTheSafeArea)
    {
        Platform::Screen::SetSafeArea(Platform::Rect(0, 60, 1080, 1800));
        Korvane::Utilities::GUIScript script;
        GUITools::SetScript(&script);
        FramesPerSecondCounter counter;
        counter.AddFrame(1.0 / 60);
        counter.OnGUI();
        EXPECT_FALSE(script.Has("LabelAt", "7"));

        counter.SetDisplay(true);
        counter.AddFrame(1.0 / 60);
        counter.OnGUI();
        GUITools::SetScript(nullptr);
        Platform::Screen::SetSafeArea(std::nullopt);

        // Two of eight samples at 60 fps.
        ASSERT_TRUE(script.Has("LabelAt", "15"));
        EXPECT_EQ(counter.FontSize(), 72);
        EXPECT_EQ(counter.SafeArea().y, 120);
        EXPECT_EQ(counter.SafeArea().height, 1800);
    }
}
