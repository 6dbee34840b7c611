/*
 * Drives the developer overlay, that is the header, the config menu and the log console, with
 * scripted GUI input. A test queues presses and values in the script, and Pass then draws the
 * debug windows, which take up the input and record the widgets that the checks read. Engine
 * frames are separate from passes: the long press and the opening or closing of the debug GUI need
 * frames, the buttons need a pass. The script pointer, the debug GUI's flags and the build record
 * are static state, so the Overlay fixture sets them for each of its tests.
 */
#include "ServicesRoot.h"

#include "platform/ui/DebugGui.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/FirebaseAppStandIn.h"
#include "services/BoosterType.h"
#include "services/BuildInfo.h"
#include "services/FramesPerSecondCounter.h"
#include "services/GUITools.h"
#include "services/QuorvexStatus.h"
#include "services/UserProfile.h"
#include "shell/ConfigMenu.h"
#include "shell/INumbersController.h"
#include "shell/LogConsole.h"
#include "shell/SystemUI.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::UI::ConfigMenu;
using Korvane::Orlath::UI::LogConsole;
using Korvane::Orlath::UI::SystemUI;
using Korvane::Utilities::GUIScript;
using Korvane::Utilities::GUITools;
using Korvane::Utilities::Diagnostics::FramesPerSecondCounter;
using Korvane::Utilities::Services::Service;

namespace
{
    // Sets just the validity and the type, the two things on which the tests let the overlay open
    // or not.
    Selvin::Core::BuildInfo::Record Build(Selvin::Core::BuildType type, bool valid = true)
    {
        Selvin::Core::BuildInfo::Record record;
        record.IsValid = valid;
        record.Type = type;
        return record;
    }

    // Loads when the test opens its gate, or fails then.
    class GatedService : public Service
    {
    public:
        // The load stays suspended on this task until a test sets its result. Fails is read after
        // that, so it has to be set before the gate opens.
        Platform::TaskCompletionSource<> Gate;
        bool Fails = false;

    protected:
        Platform::Task<> InitializeAsync() override
        {
            co_await Gate.GetTask();
            if (Fails)
                throw std::runtime_error("gated service broke");
        }
    };

    // The root scene's system canvas with the developer overlay over loaded services, the
    // widgets scripted.
    struct Overlay : ::testing::Test
    {
        // The references below are made from the scene and canvas of this member, so it has to be
        // declared before them.
        ShellTest::Services services;
        GUIScript script;
        Platform::Engine& engine = services.engine();
        FramesPerSecondCounter& fps = services.root.scene->CreateObject("Fps").AddComponent<FramesPerSecondCounter>();
        ConfigMenu& menu = AddMenu();
        LogConsole& console = services.canvas.CreateChild("Console").AddComponent<LogConsole>();
        SystemUI& ui = services.canvas.AddComponent<SystemUI>();
        Platform::LogCapture log;

        Overlay()
        {
            Platform::DebugGui::SetEnabled(true);
            Platform::DebugGui::SetOpen(false);
            // A valid development build, in which the overlay may open; the long press cases put
            // their own record in its place.
            Selvin::Core::BuildInfo::Use(Build(Selvin::Core::BuildType::Development));
            GUITools::SetScript(&script);
            services.root.Load(services.profile);
            Construct({&services.config, &services.profile, &services.vibration});
            ui.SetDeveloperOverlay(&menu, &console, &fps);
            engine.RunFrame();
        }
        ~Overlay() override
        {
            // The script is a member and dies with the fixture, so the static pointer to it has to
            // be cleared here.
            GUITools::SetScript(nullptr);
            Platform::DebugGui::SetOpen(false);
            Platform::DebugGui::SetEnabled(true);
        }

        ConfigMenu& AddMenu()
        {
            auto& object = services.canvas.CreateChild("ConfigMenu");
            auto& added = object.AddComponent<ConfigMenu>();
            object.SetActive(false);
            return added;
        }

        // Can be called again to give the menu another list of services, as the start-up test
        // does.
        void Construct(std::vector<Service*> list)
        {
            menu.Construct(std::move(list), &services.profile, &services.config, nullptr, &fps, nullptr,
                           &services.vibration);
        }

        Korvane::Orlath::Profile::UserProfile& User() { return services.profile.Current(); }

        // One GUI pass of every debug window; what it drew.
        const std::vector<GUIScript::Widget>& Pass()
        {
            // Clears what the last pass drew but not the queued input, since tests press first and
            // pass afterwards. The result refers to the script's own list, which the next pass
            // refills, so copy whatever has to last.
            script.Clear();
            Platform::DebugGui::DrawWindows();
            return script.Drawn;
        }

        // Presses at one point for slightly more than the given time, counting 64 frames to the
        // second: 1.6 s gives ceil(102.4) + 1 = 104 frames, 1.4 s gives ceil(89.6) + 1 = 91. The
        // pointer stays down afterwards, so a test that wants a second press has to lift it first.
        void Hold(double seconds)
        {
            const Platform::Vector2 at(540, 900);
            engine.GetInput().PointerDown(at);
            const int frames = static_cast<int>(std::ceil(seconds * 64)) + 1;
            engine.RunFrames(frames);
        }
    };

    struct LongPressCase
    {
        // Also becomes part of the test's name, for which GoogleTest accepts only letters, digits
        // and underscores.
        const char* name;
        double seconds;
        bool menuOpen;
        bool consoleOpen;
        Selvin::Core::BuildInfo::Record build;
        bool header;
    };

    struct LongPress : Overlay, ::testing::WithParamInterface<LongPressCase>
    {
    };

    TEST_P(LongPress, ShowsTheHeaderAfterMoreThanOneAndAHalfSeconds)
    {
        const auto& c = GetParam();
        Selvin::Core::BuildInfo::Use(c.build);
        if (c.menuOpen)
            menu.Open();
        if (c.consoleOpen)
            console.Show();
        Hold(c.seconds);
        EXPECT_EQ(ui.IsHeaderShown(), c.header);
        // The comma runs the pass first and then reads the labels that it drew.
        const auto buttons = (Pass(), script.Labels("Button"));
        EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "Config") != buttons.end(), c.header);

        // Reached by the release build and the broken build info. Opening the debug GUI directly
        // lasts only until the next frame, which closes it again.
        if (!SystemUI::OverlayAllowed())
        {
            // The debug GUI's own toggle key cannot open it either.
            Platform::DebugGui::SetOpen(true);
            engine.RunFrame();
            EXPECT_FALSE(Platform::DebugGui::IsOpen());
            EXPECT_FALSE(ui.IsHeaderShown());
        }
    }

    using Selvin::Core::BuildType;
    // LongPress is the one row that shows the header, and each other row changes one thing from
    // it: a press of 1.4 s, below the limit of 1.5 s, a window that is already open, or a build
    // that may not show the overlay.
    INSTANTIATE_TEST_SUITE_P(
        Overlay, LongPress,
        ::testing::Values(LongPressCase{"ShortPress", 1.4, false, false, Build(BuildType::Development), false},
                          LongPressCase{"LongPress", 1.6, false, false, Build(BuildType::Development), true},
                          LongPressCase{"MenuOpen", 1.6, true, false, Build(BuildType::Development), false},
                          LongPressCase{"ConsoleOpen", 1.6, false, true, Build(BuildType::Development), false},
                          LongPressCase{"ReleaseBuild", 1.6, false, false, Build(BuildType::Release), false},
                          LongPressCase{"BrokenBuildInfo", 1.6, false, false, Build(BuildType::Development, false),
                                        false}),
        [](const auto& param) { return std::string(param.param.name); });

    TEST_F(Overlay, TheHeaderOpensTheMenuOrTheConsoleAndHides)
    {
        Hold(1.6);
        // Only queued here: the press takes effect in the pass, when the header draws its Config
        // button.
        script.Press("Config");
        Pass();
        EXPECT_TRUE(menu.IsOpen());
        EXPECT_FALSE(ui.IsHeaderShown());
        // The debug GUI has to stay open for the menu although the header has gone.
        engine.RunFrame();
        EXPECT_TRUE(Platform::DebugGui::IsOpen());

        script.Press("Close");
        Pass();
        EXPECT_FALSE(menu.IsOpen());
        // The pointer is still down from the first Hold. Without the release the next Hold would
        // not be a new press.
        engine.GetInput().PointerUp({540, 900});
        engine.RunFrame();
        EXPECT_FALSE(Platform::DebugGui::IsOpen());

        Hold(1.6);
        script.Press("Console");
        Pass();
        EXPECT_TRUE(console.IsVisible());
        EXPECT_FALSE(ui.IsHeaderShown());
    }

    TEST(ConfigMenuLayout, FitsTheSafeAreaAboveTheBanner)
    {
        // The menu is 380 units wide, so the scale is the safe area's width divided by 380: about
        // 2.84 for 1080 pixels, and exactly 2 for the narrow area of 760.
        const float scale = 1080.0f / 380;
        const struct
        {
            const char* name;
            Platform::Rect safeArea;
            float banner;
            float scale;
            // In menu units and measured from the top, while the safe area counts from the bottom.
            // In the inset row the area ends at 100 + 1700 = 1800 of 1920, which leaves 120 pixels
            // above it. A banner takes its height from the bottom: 1920 - 150 = 1770. In the last
            // row 100 - 150 would be negative, so the height stops at 0.
            Platform::Rect rect;
        } cases[] = {
            {"whole screen", {0, 0, 1080, 1920}, 0, scale, {0, 0, 380, 1920 / scale}},
            {"banner shown", {0, 0, 1080, 1920}, 150, scale, {0, 0, 380, 1770 / scale}},
            {"insets, bottom-up", {0, 100, 1080, 1700}, 0, scale, {0, 120 / scale, 380, 1700 / scale}},
            {"narrow area", {40, 0, 760, 1920}, 0, 2, {20, 0, 380, 960}},
            {"banner taller than the area", {0, 0, 1080, 100}, 150, scale, {0, 1820 / scale, 380, 0}},
        };
        for (const auto& c : cases)
        {
            const auto layout = ConfigMenu::Fit(c.safeArea, c.banner, 1920);
            EXPECT_FLOAT_EQ(layout.Scale, c.scale) << c.name;
            EXPECT_FLOAT_EQ(layout.Rect.x, c.rect.x) << c.name;
            EXPECT_FLOAT_EQ(layout.Rect.y, c.rect.y) << c.name;
            EXPECT_FLOAT_EQ(layout.Rect.width, c.rect.width) << c.name;
            EXPECT_FLOAT_EQ(layout.Rect.height, c.rect.height) << c.name;
        }
    }

    TEST_F(Overlay, TheMenuShowsTheStartUpStateUntilEveryServiceHasEndedItsLoad)
    {
        auto& loading = services.root.scene->CreateObject("Loading").AddComponent<GatedService>();
        auto& failing = services.root.scene->CreateObject("Failing").AddComponent<GatedService>();
        failing.Fails = true;
        // Gives the menu one service that is already loaded and two that will wait at their gates.
        Construct({&services.profile, &loading, &failing});
        auto loadingDone = loading.Load();
        auto failingDone = failing.Load();
        menu.Open();

        // Each call draws a new pass and copies its labels, which come in pairs: the service's
        // type, then its state. Both gated services therefore read the same and differ only by
        // position.
        const auto rows = [&] {
            std::vector<std::string> labels;
            for (const auto& widget : Pass())
                if (widget.Kind == "Label")
                    labels.push_back(widget.Label);
            return labels;
        };
        EXPECT_EQ(rows(), (std::vector<std::string>{"ProfileService:", "Ready", "GatedService:", "Loading",
                                                    "GatedService:", "Loading"}));
        EXPECT_EQ(script.Labels("Section"), (std::vector<std::string>{"Initialization"}));

        // The load resumes and throws: the menu shows Failed and the exception goes to the log.
        // The other service still holds the menu in its start-up state.
        failing.Gate.TrySetResult();
        EXPECT_EQ(rows(), (std::vector<std::string>{"ProfileService:", "Ready", "GatedService:", "Loading",
                                                    "GatedService:", "Failed"}));
        EXPECT_TRUE(log.Contains(Platform::LogType::Exception, "gated service broke"));

        // No load is pending any more. A failed load counts as ended, so the full menu appears in
        // spite of it.
        loading.Gate.TrySetResult();
        Pass();
        const auto sections = script.Labels("Section");
        EXPECT_EQ(sections,
                  (std::vector<std::string>{"Diagnostics", "Exceptions", "Crashes", "Quorvex", "Boosters",
                                            "Shuffle " + std::to_string(User().GetBoosterCount(BoosterType::Shuffle)),
                                            "Switch " + std::to_string(User().GetBoosterCount(BoosterType::Switch)),
                                            "Bomb " + std::to_string(User().GetBoosterCount(BoosterType::Bomb)),
                                            "Undo " + std::to_string(User().GetBoosterCount(BoosterType::Undo)),
                                            "Advertisement", "Vibration"}));
        EXPECT_TRUE(script.Has("Button", "Close"));
        EXPECT_TRUE(script.Has("Button", "Restart"));
    }

    TEST_F(Overlay, BoosterButtonsChangeTheirBoosterAndNeverGoBelowZero)
    {
        menu.Open();
        const struct
        {
            const char* button;
            // Taking 10 from 3 gives 0 and not -7; the single steps and +10 are plain sums.
            std::int32_t before, after;
        } cases[] = {{"Remove All", 3, 0}, {"-10", 3, 0}, {"-1", 3, 2}, {"+10", 3, 13}, {"+1", 0, 1}};
        // Shuffle, Switch, Bomb, Undo: the bombs' buttons come third.
        constexpr int Bomb = 2;
        for (const auto& c : cases)
        {
            // Brings the count to the row's start by adding the difference, which may be negative:
            // +10 leaves 13 bombs, so the last row adds 0 - 13.
            User().AddBooster(BoosterType::Bomb, c.before - User().GetBoosterCount(BoosterType::Bomb));
            const auto shuffles = User().GetBoosterCount(BoosterType::Shuffle);
            // The boosters' buttons share their labels, so the index chooses whose is pressed. The
            // shuffle count shows whether the wrong booster was hit.
            script.Press(c.button, Bomb);
            Pass();
            EXPECT_EQ(User().GetBoosterCount(BoosterType::Bomb), c.after) << c.button;
            EXPECT_EQ(User().GetBoosterCount(BoosterType::Shuffle), shuffles) << c.button;
        }
    }

    TEST_F(Overlay, NoAdsAndStagingAreWrittenOnlyWhenTheyChange)
    {
        menu.Open();
        int changes = 0;
        auto subscription = User().OnProfileChanged().Subscribe([&](auto&) { ++changes; });
        // Sets a known start. The base is taken afterwards, so a change raised by this line is not
        // counted.
        User().UpdateEnvironment(::Quorvex::Environment::Production);
        const int base = changes;

        // Drawing the toggles untouched may not write them back to the profile.
        Pass();
        Pass();
        EXPECT_EQ(changes, base);

        script.Set("NoAds", "True");
        script.Set("Staging", "True");
        Pass();
        EXPECT_TRUE(User().NoAds());
        EXPECT_EQ(User().Environment(), ::Quorvex::Environment::Staging);
        EXPECT_EQ(changes, base + 2);

        // The profile already holds these values, so nothing is written and the count stays at
        // base + 2.
        script.Set("NoAds", "True");
        script.Set("Staging", "True");
        Pass();
        EXPECT_EQ(changes, base + 2);

        script.Set("Staging", "False");
        Pass();
        EXPECT_EQ(User().Environment(), ::Quorvex::Environment::Production);
        EXPECT_EQ(changes, base + 3);
    }

    TEST_F(Overlay, ASimpleExceptionIsLoggedAndTheNextPassDrawsTheMenu)
    {
        menu.Open();
        script.Press("Simple");
        // The exception cuts the pass short at the button, so Close, which is drawn later, is
        // missing. It ends in the log and does not reach the test.
        Pass();
        EXPECT_TRUE(log.Contains(Platform::LogType::Exception, "Simple Exception"));
        EXPECT_FALSE(script.Has("Button", "Close"));

        // The last pass used up the press, so this one gets through the whole menu.
        Pass();
        EXPECT_TRUE(script.Has("Section", "Diagnostics"));
        EXPECT_TRUE(script.Has("Button", "Close"));
        EXPECT_TRUE(menu.IsOpen());
    }

    TEST_F(Overlay, AThreadedExceptionReachesTheCrashReporterFromItsWorkerThread)
    {
        auto& reporter = Platform::FirebaseAppStandIn::DefaultInstance();
        // The reporter is one shared instance, so it is emptied before and after; otherwise
        // reports could pass from one test to another.
        reporter.Reset();
        menu.Open();
        script.Press("Threaded");
        Pass();
        std::vector<std::string> reported;
        // The worker reports at a time of its own, so the test polls: up to 2000 sleeps of at
        // least 1 ms, two seconds or more, ending at the first report. If none comes, the
        // comparison below fails on an empty list.
        for (int wait = 0; wait < 2000 && reported.empty(); ++wait)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            reported = reporter.ReportedExceptions();
        }
        EXPECT_EQ(reported, (std::vector<std::string>{"Threaded Exception"}));
        EXPECT_TRUE(menu.IsOpen());
        reporter.Reset();
    }

    // The puzzle's controller as the menu finds it in the loaded scenes.
    class Controller : public Platform::Component, public Korvane::Orlath::Modules::Puzzle::INumbersController
    {
    public:
        bool Busy = false;
        int Unfrozen = 0;
        void ShuffleGrid(bool) override {}
        void UnfreezeGrid() override
        {
            if (Busy)
                throw Korvane::Utilities::InvalidOperationException("Can't unfreeze: visualization in progress");
            ++Unfrozen;
        }
    };

    TEST_F(Overlay, UnfreezeBoardThawsThePuzzleAndClosesTheMenuUnlessTheBoardIsBusy)
    {
        menu.Open();
        // No controller is in the scene yet, so there is nothing to thaw and the menu stays open.
        script.Press("Unfreeze board");
        Pass();
        EXPECT_TRUE(menu.IsOpen());

        auto& controller = services.root.scene->CreateObject("Controller").AddComponent<Controller>();
        // The controller joined the scene while the menu was open, so the menu has to look for it
        // at the press. A busy board's exception ends as a logged error, and the menu stays open
        // for another try.
        controller.Busy = true;
        script.Press("Unfreeze board");
        Pass();
        EXPECT_TRUE(menu.IsOpen());
        EXPECT_TRUE(log.Contains(Platform::LogType::Error, "visualization in progress"));

        controller.Busy = false;
        script.Press("Unfreeze board");
        Pass();
        EXPECT_EQ(controller.Unfrozen, 1);
        EXPECT_FALSE(menu.IsOpen());
    }

    TEST_F(Overlay, DiagnosticsDriveTheFrameCounterAndTheTargetFrameRate)
    {
        menu.Open();
        script.Set("Show Current FPS In Game", "True");
        // 30.7 becomes 30: the fraction is cut off, where rounding would give 31.
        script.Set("Target FPS:", "30.7");
        Pass();
        EXPECT_TRUE(fps.Display());
        EXPECT_EQ(engine.GetApplication().TargetFrameRate(), 30);
        Pass();
        EXPECT_EQ(script.ValueOf("Current FPS:"), std::to_string(fps.Current()));
    }

    TEST_F(Overlay, TheScrollPositionIsKeptInThePreferences)
    {
        menu.Open();
        Pass();
        // Drawing a menu that was not scrolled writes nothing to the preferences.
        EXPECT_FALSE(engine.GetPrefs().HasKey("ConfigMenu.ScrollPosition.y"));
        // Stored after the menu has already been drawn once, and the next pass still shows 240.
        // The position therefore has to be read again while the menu is open, not just when it
        // opens.
        Korvane::Utilities::Prefs("ConfigMenu", engine.GetPrefs()).SetVector2("ScrollPosition", {0, 240});
        Pass();
        EXPECT_EQ(script.ValueOf(""), "0 240");
    }

    TEST(LogConsoleTest, KeepsTheNewestLinesOfTheLog)
    {
        LogConsole console;
        for (std::size_t i = 0; i < LogConsole::MaxLines + 5; ++i)
            Platform::Log::Info("line " + std::to_string(i));
        Platform::Log::Error("last");
        const auto lines = console.Lines();
        ASSERT_EQ(lines.size(), LogConsole::MaxLines);
        EXPECT_EQ(lines.front(), "line 6");
        EXPECT_EQ(lines.back(), "error: last");
    }
}
