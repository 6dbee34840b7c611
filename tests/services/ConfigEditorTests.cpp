/*
 * Drives the game config editor without a screen and checks what it draws and what it writes back.
 * A GUIScript takes the place of the user: tests queue values and button presses by label, Draw()
 * runs one pass that applies them, and the script's record of drawn widgets is then inspected.
 * Open sections and the selected level live in a preference store, so they outlast a GameConfigGUI
 * and can be set up by writing the keys directly. Edits land in the fixture's config. A pass can
 * draw a widget before an edit changes it, so tests often draw once more before reading labels.
 */
#include "platform/log/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "services/AnalyticsEventCatalogue.h"
#include "services/GUITools.h"
#include "services/GameConfig.h"
#include "services/GameConfigGUI.h"
#include "services/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Korvane::Orlath::Configs;
using Korvane::Utilities::Coordinate;
using Korvane::Utilities::GUIScript;
using Korvane::Utilities::GUITools;
using Korvane::Utilities::Prefs;

namespace
{
    // Every simple value of an object, by its field table, as text.
    template <class C>
    std::vector<std::string> Values(const C& object)
    {
        std::vector<std::string> values;
        // Target is a variant, and only its pointers to data members are printed; other kinds of
        // field are skipped at compile time, since they can't be applied with .* and streamed.
        // Such parts need a comparison of their own.
        for (const auto& field : C::Fields())
            std::visit(
                [&](auto member) {
                    if constexpr (std::is_member_object_pointer_v<decltype(member)>)
                    {
                        std::ostringstream out;
                        out << field.Name << "=" << object.*member;
                        values.push_back(out.str());
                    }
                },
                field.Target);
        return values;
    }

    // The sections that start closed; Level Settings is left out because it is open from the
    // start. The texts must match the drawn headings, as Open() finds a section by its title.
    const char* const Titles[] = {"Marketing",      "Puzzle Settings", "Level Grid", "Magnets Schemas",   "Profile",
                                  "Audio Settings", "Analytics",       "Tutorial",   "Platform specific", "Remote"};

    struct ConfigEditorTest : ::testing::Test
    {
        // The process id keeps test processes that run at the same time out of each other's
        // preferences. The order of these members matters: the store needs the folder, and prefs
        // needs the store.
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("numbers-editor-" + std::to_string(::getpid()));
        Platform::PreferenceStore store{folder};
        Prefs prefs{"ConfigMenu", store};
        // One 4 by 4 level with a single default number range, the least number of ranges a level
        // may have.
        std::unique_ptr<GameConfig> config =
            GameConfig::FromJson(R"({"Levels": [{"Columns": 4, "Rows": 4, "NumbersRangeParamsConfigs": [{}]}]})");
        GUIScript script;
        Platform::LogCapture log;

        // The script is registered globally by address, so the destructor has to clear it before
        // the member goes away.
        ConfigEditorTest() { GUITools::SetScript(&script); }
        ~ConfigEditorTest() override
        {
            GUITools::SetScript(nullptr);
            std::filesystem::remove_all(folder);
        }

        // Returns the config's own level, not a copy, so edits made by the editor show up here at
        // once.
        LevelConfig& Level() { return *config->Levels()[0]; }

        void Draw(GameConfigGUI& gui)
        {
            // Clears the record of the previous pass. Input queued with Set() or Press() before
            // Draw() survives this and is applied in the pass.
            script.Clear();
            GUITools::BeginWindow("Editor", {}, 1);
            gui.DrawAllEntries();
            GUITools::EndWindow();
        }

        void Open(const std::string& title)
        {
            // The editor made here is thrown away; the section stays open for the next one because
            // its state is kept in prefs.
            GameConfigGUI gui(*config, prefs);
            script.Set(title, "True");
            Draw(gui);
        }

        std::vector<std::string> Foldouts()
        {
            std::vector<std::string> open;
            for (const auto& w : script.Drawn)
                if (w.Kind == "Foldout")
                    open.push_back(w.Label + (w.Value == "True" ? "+" : "-"));
            return open;
        }

        // The cell buttons of the grid, in drawing order (from the top row).
        std::vector<std::string> Cells()
        {
            std::vector<std::string> cells;
            // Cells have no label of their own kind, so they are recognised by position: the
            // buttons between "Clean grid" and the next section heading. With the grid closed the
            // result is empty.
            bool grid = false;
            for (const auto& w : script.Drawn)
            {
                if (w.Kind == "Button" && w.Label == "Clean grid")
                    grid = true;
                else if (grid && w.Kind == "Button")
                    cells.push_back(w.Label);
                else if (grid && w.Kind == "Foldout")
                    break;
            }
            return cells;
        }

        // Clicks the cell at (x, y) and draws again; the cell's label after the click.
        std::string Click(GameConfigGUI& gui, int x, int y, bool secondary = false)
        {
            Draw(gui);
            const auto cells = Cells();
            // Rows are drawn from the top while y counts from the bottom. In a 4 by 4 grid (1, 0)
            // gives (4 - 1 - 0) * 4 + 1 = 13.
            const auto index = static_cast<std::size_t>((Level().Rows() - 1 - y) * Level().Columns() + x);
            const std::string label = cells.at(index);
            // Many cells share a label, so the press needs the number of equal labels before this
            // one. In a grid full of "e", cell 13 is occurrence 13. Only cells are counted, so no
            // button drawn ahead of the grid may carry a cell's label.
            const int occurrence =
                static_cast<int>(std::count(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(index), label));
            if (secondary)
                script.PressSecondary(label, occurrence);
            else
                script.Press(label, occurrence);
            // The first pass takes the click; the second draws every label with the click already
            // applied.
            Draw(gui);
            Draw(gui);
            return Cells().at(index);
        }
    };

    TEST_F(ConfigEditorTest, OnlyLevelSettingsIsOpenAtFirstAndOpenSectionsAreKept)
    {
        {
            // The inner scope ends this editor before the store is read, so what the next one
            // shows can only come from the preferences.
            GameConfigGUI gui(*config, prefs);
            Draw(gui);
            EXPECT_EQ(Foldouts(),
                      (std::vector<std::string>{"Level Settings+", "Marketing-", "Puzzle Settings-", "Level Grid-",
                                                "Magnets Schemas-", "Profile-", "Audio Settings-", "Analytics-",
                                                "Tutorial-", "Platform specific-", "Remote-"}));
            // A closed section draws its heading and nothing of its content.
            EXPECT_FALSE(script.Has("Button", "Clean grid"));
            script.Set("Level Grid", "True");
            script.Set("Level Settings", "False");
            Draw(gui);
        }
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(store.GetInt("ConfigMenu.LevelGridEntry.Visible", -1), 1);
        EXPECT_EQ(store.GetInt("ConfigMenu.LevelConfigEntry.Visible", -1), 0);
        GameConfigGUI again(*config, prefs);
        Draw(again);
        EXPECT_EQ(Foldouts(),
                  (std::vector<std::string>{"Level Settings-", "Marketing-", "Puzzle Settings-", "Level Grid+",
                                            "Magnets Schemas-", "Profile-", "Audio Settings-", "Analytics-",
                                            "Tutorial-", "Platform specific-", "Remote-"}));
        EXPECT_TRUE(script.Has("Button", "Clean grid"));
    }

    TEST_F(ConfigEditorTest, TheSelectedLevelStaysWithinTheLevels)
    {
        // The new level is a copy with its own storage; sharing the pointer would make an edit of
        // one appear in both.
        config->Levels().push_back(std::make_shared<LevelConfig>(Level()));
        const struct
        {
            // The index is clamped to the existing levels: with two of them, 5 becomes 1 and -3
            // becomes 0.
            int stored;
            std::size_t edited;
        } cases[] = {{1, 1}, {5, 1}, {-3, 0}};
        for (const auto& c : cases)
        {
            store.SetInt("ConfigMenu.SelectedLevel", c.stored);
            // Both go back to 4, as the case before has set one of them to 6.
            config->Levels()[0]->SetColumns(4);
            config->Levels()[1]->SetColumns(4);
            GameConfigGUI gui(*config, prefs);
            script.Set("Columns", "6");
            Draw(gui);
            EXPECT_EQ(config->Levels()[c.edited]->Columns(), 6) << c.stored;
            // With two levels, 1 - c.edited is the index of the other one.
            EXPECT_EQ(config->Levels()[1 - c.edited]->Columns(), 4) << c.stored;
        }
    }

    TEST_F(ConfigEditorTest, DrawingEverySectionWithoutEditsChangesNothing)
    {
        // Values that a careless round trip through a text field or slider would alter, such as a
        // small fraction or a 0.
        config->Puzzle().NormalizeDelay = 0.075f;
        Level().SetPotLimit(0);
        Level().SetExplodeRadius(7);
        for (const char* title : Titles)
            Open(title);
        config->Audio().SoundVolumes[Korvane::Orlath::Audio::SoundType::Freeze] = 0.125f;
        config->Tutorial().InputBlockTimer = 0.005f;
        // The snapshots are taken after every section has been opened and drawn once, so the
        // comparison covers what plain redrawing does to the config.
        const auto level = Values(Level());
        const auto range = Values(Level().NumbersRangeParamsConfigs()[0]);
        const auto puzzle = Values(config->Puzzle());
        const auto profile = Values(config->Profile());
        const auto remote = Values(config->Remote());
        const auto marketing = Values(config->Marketing());
        // Nested objects are compared through their own field tables.
        const auto max = Values(config->Marketing().MaxConfig);
        const auto secret = Values(config->Marketing().AdjustSecretIOS);
        const auto analytics = Values(config->Analytics());
        const auto platform = Values(config->SpecificPlatform());
        const auto volumes = config->Audio().SoundVolumes;
        const auto tutorial = Values(config->Tutorial());

        GameConfigGUI gui(*config, prefs);
        // Two passes, so that a value which only shifts once it has been written back is caught as
        // well.
        Draw(gui);
        Draw(gui);
        EXPECT_EQ(script.ValueOf("Explode Radius"), "7");
        EXPECT_EQ(script.ValueOf("Normalize Delay"), "0.075");
        EXPECT_EQ(Values(Level()), level);
        EXPECT_EQ(Values(Level().NumbersRangeParamsConfigs()[0]), range);
        EXPECT_EQ(Values(config->Puzzle()), puzzle);
        EXPECT_EQ(Values(config->Profile()), profile);
        EXPECT_EQ(Values(config->Remote()), remote);
        EXPECT_EQ(Values(config->Marketing()), marketing);
        EXPECT_EQ(Values(config->Marketing().MaxConfig), max);
        EXPECT_EQ(Values(config->Marketing().AdjustSecretIOS), secret);
        EXPECT_EQ(Values(config->Analytics()), analytics);
        EXPECT_EQ(Values(config->SpecificPlatform()), platform);
        EXPECT_EQ(config->Audio().SoundVolumes, volumes);
        EXPECT_EQ(Values(config->Tutorial()), tutorial);
        EXPECT_FALSE(script.Has("Slider", "Scoring Type"));
        // This toggle belongs to Level Settings, so finding it shows that the section was drawn
        // and its unchanged values mean something.
        EXPECT_TRUE(script.Has("Toggle", "Movable Frozen Cell"));
    }

    TEST_F(ConfigEditorTest, EditedNumbersAreWrittenBackAsTheirType)
    {
        GameConfigGUI gui(*config, prefs);
        // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Values beyond the
        // 16-bit range stop at its limit, 32767, and don't wrap round.
        const struct
        {
            const char* label;
            const char* value;
            std::int16_t explode;
        } cases[] = {{"Explode Radius", "2.5", 2}, {"Explode Radius", "3.5", 4}, {"Explode Radius", "99999", 32767}};
        for (const auto& c : cases)
        {
            script.Set(c.label, c.value);
            Draw(gui);
            EXPECT_EQ(Level().ExplodeRadius(), c.explode) << c.value;
        }
        // Several queued edits are applied in the same pass.
        script.Set("Lowest Pot", "2");
        script.Set("Movable Frozen Cell", "True");
        Draw(gui);
        EXPECT_EQ(Level().NumbersRangeParamsConfigs()[0].LowestPot(), 2);
        EXPECT_TRUE(Level().MovableFrozenCell());
    }

    TEST_F(ConfigEditorTest, RangesAreRemovedInPlaceAndAddedWithTheirDefaults)
    {
        // A reference to the level's own list, so it follows the removals and additions made by
        // the editor.
        auto& ranges = Level().NumbersRangeParamsConfigs();
        ranges.resize(3);
        // Limits 10, 11 and 12 mark the ranges, so the test can tell which one was removed.
        for (int i = 0; i < 3; ++i)
            ranges[static_cast<std::size_t>(i)].SetMovesLimit(static_cast<std::int16_t>(10 + i));
        GameConfigGUI gui(*config, prefs);
        // Occurrences count from 0, so this is the second range's button, and 10 and 12 remain.
        script.Press("Remove", 1);
        Draw(gui);
        ASSERT_EQ(ranges.size(), 2u);
        EXPECT_EQ(ranges[0].MovesLimit(), 10);
        EXPECT_EQ(ranges[1].MovesLimit(), 12);
        // Drawn again because the numbering must follow the new positions: the former third range
        // is now headed "2.".
        Draw(gui);
        const auto labels = script.Labels("Label");
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "2. Numbers range params"), 1);
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "3. Numbers range params"), 0);

        script.Press("Add params");
        Draw(gui);
        ASSERT_EQ(ranges.size(), 3u);
        // An added range equals a default-constructed one and takes nothing over from its
        // neighbours.
        EXPECT_EQ(Values(ranges[2]), Values(NumbersRangeParamsConfig{}));
    }

    TEST_F(ConfigEditorTest, AnEditThatMakesTheLevelUnplayableIsRefused)
    {
        GameConfigGUI gui(*config, prefs);
        // This would take away the level's only range. The edit is undone, and the reason goes
        // both into the window and into the log.
        script.Press("Remove");
        Draw(gui);
        EXPECT_EQ(Level().NumbersRangeParamsConfigs().size(), 1u);
        EXPECT_TRUE(script.Has("Label", "Refused: NumbersRangeParamsConfigs: a level needs at least one number range"));
        EXPECT_TRUE(log.Contains("a level needs at least one number range"));

        // Neither of the two edits in this pass is kept; the level still has its earlier 3 and 5.
        script.Set("Min Cells In Group", "1");
        script.Set("Hightest Pot", "0");
        Draw(gui);
        EXPECT_EQ(Level().MinCellsInGroup(), 3);
        EXPECT_EQ(Level().NumbersRangeParamsConfigs()[0].HightestPot(), 5);
        EXPECT_TRUE(log.Contains("MinCellsInGroup"));

        script.Set("Min Cells In Group", "4");
        Draw(gui);
        EXPECT_EQ(Level().MinCellsInGroup(), 4);
        Draw(gui);
        // An accepted edit takes the problem away.
        const auto labels = script.Labels("Label");
        // rfind with position 0 matches only at the start, so this asks whether a label begins
        // with "Refused".
        EXPECT_TRUE(std::none_of(labels.begin(), labels.end(),
                                 [](const std::string& l) { return l.rfind("Refused", 0) == 0; }));
    }

    TEST_F(ConfigEditorTest, RaisingAndLoweringCellsRunsThroughTheLevels)
    {
        // Opens the grid through its stored key, which must be set before the editor is made.
        store.SetInt("ConfigMenu.LevelGridEntry.Visible", 1);
        GameConfigGUI gui(*config, prefs);
        Draw(gui);
        EXPECT_EQ(Cells(), std::vector<std::string>(16, "e"));

        std::vector<std::string> raised;
        // Twelve clicks make a full round: levels 1 to 10 show as 2 to 1024, then comes the void
        // cell, then empty again. Both lists must be empty afterwards, so a cell that returns to
        // "e" leaves no entry behind.
        for (int i = 0; i < 12; ++i)
            raised.push_back(Click(gui, 1, 0));
        EXPECT_EQ(raised,
                  (std::vector<std::string>{"2", "4", "8", "16", "32", "64", "128", "256", "512", "1024", "v", "e"}));
        EXPECT_TRUE(Level().InitialValues().empty());
        EXPECT_TRUE(Level().VoidCells().empty());

        // The secondary button walks the same round backwards, from empty to void and on to 1024.
        // Going from 1024 to void and back must move the cell from one list to the other, never
        // leaving it in both.
        EXPECT_EQ(Click(gui, 2, 3, true), "v");
        EXPECT_EQ(Click(gui, 2, 3, true), "1024");
        EXPECT_EQ(Click(gui, 2, 3), "v");
        EXPECT_EQ(Click(gui, 2, 3, true), "1024");
        EXPECT_EQ(Click(gui, 0, 0), "2");
        ASSERT_EQ(Level().InitialValues().size(), 2u);
        // Level 10 is stored, not the 1024 on the label, since 2^10 = 1024; the "2" at (0, 0) is
        // level 1.
        EXPECT_EQ(Level().InitialValues()[0], (InitialValue{{2, 3}, 10}));
        EXPECT_EQ(Level().InitialValues()[1], (InitialValue{{0, 0}, 1}));
        EXPECT_TRUE(Level().VoidCells().empty());
        // Rows are drawn from the top: (2, 3) is in the first row.
        EXPECT_EQ(Cells()[2], "1024");
        // Cell (0, 0) lies in the bottom row: (4 - 1 - 0) * 4 + 0 = 12.
        EXPECT_EQ(Cells()[12], "2");

        script.Press("Clean grid");
        Draw(gui);
        EXPECT_TRUE(Level().InitialValues().empty());
        EXPECT_TRUE(Level().VoidCells().empty());
    }

    TEST_F(ConfigEditorTest, CellLabelsAreTwoToTheLevelWithTheExponentWrappingAt32)
    {
        store.SetInt("ConfigMenu.LevelGridEntry.Visible", 1);
        // Level 0 gives 1, and 31 sets the sign bit of a 32-bit int, giving -2147483648. Level 33
        // wraps to exponent 1 and shows 2.
        Level().InitialValues() = {{{0, 3}, 0}, {{1, 3}, 31}, {{2, 3}, 33}, {{3, 3}, 5}};
        // (3, 3) also has an initial value, and that one wins: the cell shows 32. (0, 2) is only
        // void; it opens the second row, at index 4, and shows "v".
        Level().VoidCells() = {{3, 3}, {0, 2}};
        GameConfigGUI gui(*config, prefs);
        Draw(gui);
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 16u);
        EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 5),
                  (std::vector<std::string>{"1", "-2147483648", "2", "32", "v"}));
    }

    TEST_F(ConfigEditorTest, KeysAndSecretsAreMaskedWhereverDrawnAndTakeNewValues)
    {
        auto& m = config->Marketing();
        auto& a = config->Analytics();
        m.AdSdkKey = "secret-ad-sdk";
        m.RevenueCatAndroid = "secret-rc-android";
        m.RevenueCatIPhone = "secret-rc-iphone";
        m.AppsFlyerDevKey = "secret-af-dev";
        m.AdjustAppGPS = "secret-app-gps";
        m.AdjustAppIOS = "secret-app-ios";
        // Each number is different, so a digit string found in a widget could be traced to its
        // field.
        m.AdjustSecretGPS = {111111111, 222222222, 333333333, 444444444, 555555555};
        m.AdjustSecretIOS = {666666666, 777777777, 888888888, 999999999, 123456789};
        a.FlurryAndroidApiKey = "secret-flurry-android";
        a.FlurryIosApiKey = "secret-flurry-ios";
        for (const char* title : Titles)
            Open(title);
        GameConfigGUI gui(*config, prefs);
        Draw(gui);
        int masked = 0;
        for (const auto& w : script.Drawn)
        {
            // Looks at every widget and not just the masked ones, so a key repeated in a plain
            // label's value would be found too.
            EXPECT_EQ(w.Value.find("secret-"), std::string::npos) << w.Label;
            for (const char* digits : {"111111111", "555555555", "666666666", "123456789"})
                EXPECT_EQ(w.Value.find(digits), std::string::npos) << w.Label;
            if (w.Kind.rfind("Masked", 0) == 0)
            {
                EXPECT_EQ(w.Value, GUITools::Mask) << w.Label;
                ++masked;
            }
        }
        // Eight text keys and two Adjust secrets of five numbers each: 8 + 10 = 18.
        EXPECT_EQ(masked, 18);

        script.Set("Ad Sdk Key", "new-key");
        // Both secrets have fields with these labels. Without an occurrence the edit goes to the
        // first one drawn, the GPS secret, and the iOS secret keeps its number.
        script.Set("Secret ID", "42");
        // Text that isn't a number, and a number too large for the field, leave the old values
        // 333333333 and 444444444 in place.
        script.Set("Info 2", "not a number");
        script.Set("Info 3", "99999999999999999999");
        script.Set("Flurry Ios Api Key", "new-flurry");
        Draw(gui);
        EXPECT_EQ(m.AdSdkKey, "new-key");
        EXPECT_EQ(m.AdjustSecretGPS.SecretId, 42);
        EXPECT_EQ(m.AdjustSecretGPS.Info2, 333333333);
        EXPECT_EQ(m.AdjustSecretGPS.Info3, 444444444);
        EXPECT_EQ(m.AdjustSecretIOS.SecretId, 666666666);
        EXPECT_EQ(a.FlurryIosApiKey, "new-flurry");
        // The capture has been running since the fixture was built, so this covers the opening
        // passes and the rejected inputs too.
        for (const auto& entry : log.Entries())
            EXPECT_EQ(entry.Message.find("secret-"), std::string::npos) << entry.Message;
    }

    TEST_F(ConfigEditorTest, MagnetSchemasAreDrawnTransposedAndKeepOnlyTheirSquare)
    {
        // With Level Settings closed, its "Remove" buttons and toggles can't shift the occurrences
        // and positions used below.
        store.SetInt("ConfigMenu.LevelConfigEntry.Visible", 0);
        store.SetInt("ConfigMenu.LevelMagnetsEntry.Visible", 1);
        auto& schemas = Level().MagnetSchemas();
        schemas.resize(3);
        // The grid covers 0 to 4 in both directions. Drawing drops (6, 0) and (0, 5), each with
        // one coordinate outside, and keeps (1, 3).
        schemas[0].Coords = {{6, 0}, {1, 3}, {0, 5}};
        schemas[1].Id = "second";
        schemas[2].Id = "third";
        GameConfigGUI gui(*config, prefs);
        Draw(gui);
        EXPECT_EQ(schemas[0].Coords.Count(), 1u);
        EXPECT_TRUE(schemas[0].Coords.Contains({1, 3}));
        // Rows from a = 4 at the top, columns b from the left.
        const auto toggles = script.Labels("Toggle");
        // Five by five toggles for the first schema; the check also guards the indexing that
        // follows.
        ASSERT_GE(toggles.size(), 25u);
        EXPECT_EQ(toggles[0], "4:0");
        EXPECT_EQ(toggles[24], "0:4");
        EXPECT_EQ(script.ValueOf("1:3"), "False"); // the last drawn: the third schema's

        // The labels repeat in each schema's grid, and an edit without an occurrence goes to the
        // first one.
        script.Set("3:1", "True");
        script.Set("1:3", "False");
        Draw(gui);
        EXPECT_TRUE(schemas[0].Coords.Contains({3, 1}));
        EXPECT_FALSE(schemas[0].Coords.Contains({1, 3}));

        script.Press("Remove", 1);
        // Only the middle schema goes, so "third" moves up to index 1.
        Draw(gui);
        ASSERT_EQ(schemas.size(), 2u);
        EXPECT_EQ(schemas[1].Id, "third");
        // The second schema takes the first one's place and is drawn in the same pass.
        script.Press("Add schema");
        script.Press("Remove", 0);
        script.Press("Remove", 1);
        Draw(gui);
        // Both old schemas go and one is added, 2 - 2 + 1 = 1; the default id shows that the
        // survivor is the new one.
        ASSERT_EQ(schemas.size(), 1u);
        EXPECT_EQ(schemas[0].Id, "default_id");
        EXPECT_EQ(schemas[0].Coords.Count(), 0u);
        schemas.clear();
        Draw(gui);
        EXPECT_TRUE(script.Has("Label", "There is no any schemas for magnet"));
    }

    TEST_F(ConfigEditorTest, DriverBlocksListKnownEventsAndForgetUnknownIgnores)
    {
        store.SetInt("ConfigMenu.AnalyticsEntry.Visible", 1);
        const auto events = Korvane::Orlath::Analytics::Events::AllEventNames();
        // The test uses the first two names, so it needs at least that many.
        ASSERT_GE(events.size(), 2u);
        auto& a = config->Analytics();
        // One unknown name and one known name in the same list: drawing must drop the first and
        // keep the second.
        a.GameAnalyticsIgnores = {"no_such_event", events[1]};
        a.FacebookEnabled = false;
        a.FacebookIgnores = {"another_unknown"};
        GameConfigGUI gui(*config, prefs);
        Draw(gui);
        EXPECT_EQ(a.GameAnalyticsIgnores.Count(), 1u);
        EXPECT_TRUE(a.GameAnalyticsIgnores.Contains(events[1]));
        // The unknown name is dropped although this driver is switched off and lists no events.
        EXPECT_EQ(a.FacebookIgnores.Count(), 0u);
        // Four drivers are on, each listing every event.
        const auto toggles = script.Labels("Toggle");
        EXPECT_EQ(std::count(toggles.begin(), toggles.end(), events[0]), 4);

        // A toggle shows whether the driver gets the event, so switching it off adds the name to
        // that driver's ignore list.
        script.Set(events[0], "False"); // the first block: diagnostics
        script.Set("Facebook Enabled", "True");
        script.Set("Firebase Enabled", "False");
        Draw(gui);
        EXPECT_TRUE(a.DiagnosticIgnores.Contains(events[0]));
        EXPECT_TRUE(a.FacebookEnabled);
        EXPECT_FALSE(a.FirebaseEnabled);
    }

    TEST_F(ConfigEditorTest, SoundsComeInUnsignedOrderAndTutorialsSwitchOff)
    {
        // Level Settings is closed so that its sliders don't mix with those counted below.
        store.SetInt("ConfigMenu.LevelConfigEntry.Visible", 0);
        for (const char* title : {"Audio Settings", "Tutorial"})
            Open(title);
        GameConfigGUI gui(*config, prefs);
        script.Set("Merge Small", "0.5");
        script.Set("Input Block Timer", "2");
        // Switching a tutorial off is stored as an entry in Ignores, which the last check looks
        // up.
        script.Set("CreateMagnet", "False");
        Draw(gui);
        const auto sliders = script.Labels("Slider");
        ASSERT_GE(sliders.size(), 3u);
        EXPECT_EQ(sliders[0], "Shuffle");
        // The sounds end with None. The last slider of all belongs to Tutorial, which is drawn
        // after Audio Settings, so None sits at size - 2.
        EXPECT_EQ(sliders[sliders.size() - 2], "None");
        EXPECT_EQ(sliders.back(), "Input Block Timer");
        EXPECT_FLOAT_EQ(config->Audio().SoundVolumes[Korvane::Orlath::Audio::SoundType::MergeSmall], 0.5f);
        EXPECT_FLOAT_EQ(config->Tutorial().InputBlockTimer, 2.0f);
        EXPECT_TRUE(config->Tutorial().Ignores.Contains(Korvane::Orlath::Tutorial::TutorialID::CreateMagnet));
    }
}
