#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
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

    struct ConfigEditorTest : ::testing::Test
    {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("numbers-editor-" + std::to_string(::getpid()));
        Platform::PreferenceStore store{folder};
        Prefs prefs{"ConfigMenu", store};
        std::unique_ptr<GameConfig> config = GameConfig::FromJson(
            R"({"Levels": [{"Columns": 4, "Rows": 4, "NumbersRangeParamsConfigs": [{}]}]})");
        GUIScript script;
        Platform::LogCapture log;

        ConfigEditorTest() { GUITools::SetScript(&script); }
        ~ConfigEditorTest() override
        {
            GUITools::SetScript(nullptr);
            std::filesystem::remove_all(folder);
        }

        LevelConfig& Level() { return *config->Levels()[0]; }

        void Draw(GameConfigGUI& gui)
        {
            script.Clear();
            GUITools::BeginWindow("Editor", {}, 1);
            gui.DrawAllEntries();
            GUITools::EndWindow();
        }

        void Open(const std::string& title)
        {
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
            const auto index = static_cast<std::size_t>((Level().Rows() - 1 - y) * Level().Columns() + x);
            const std::string label = cells.at(index);
            const int occurrence =
                static_cast<int>(std::count(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(index), label));
            if (secondary)
                script.PressSecondary(label, occurrence);
            else
                script.Press(label, occurrence);
            Draw(gui);
            Draw(gui);
            return Cells().at(index);
        }
    };

    TEST_F(ConfigEditorTest, OnlyLevelSettingsIsOpenAtFirstAndOpenSectionsAreKept)
    {
        {
            GameConfigGUI gui(*config, prefs);
            Draw(gui);
            EXPECT_EQ(Foldouts(), (std::vector<std::string>{"Level Settings+", "Puzzle Settings-", "Level Grid-",
                                                            "Profile-", "Remote-"}));
            EXPECT_FALSE(script.Has("Button", "Clean grid"));
            script.Set("Level Grid", "True");
            script.Set("Level Settings", "False");
            Draw(gui);
        }
        EXPECT_EQ(store.GetInt("ConfigMenu.LevelGridEntry.Visible", -1), 1);
        EXPECT_EQ(store.GetInt("ConfigMenu.LevelConfigEntry.Visible", -1), 0);
        GameConfigGUI again(*config, prefs);
        Draw(again);
        EXPECT_EQ(Foldouts(), (std::vector<std::string>{"Level Settings-", "Puzzle Settings-", "Level Grid+",
                                                        "Profile-", "Remote-"}));
        EXPECT_TRUE(script.Has("Button", "Clean grid"));
    }

    TEST_F(ConfigEditorTest, TheSelectedLevelStaysWithinTheLevels)
    {
        config->Levels().push_back(std::make_shared<LevelConfig>(Level()));
        const struct
        {
            int stored;
            std::size_t edited;
        } cases[] = {{1, 1}, {5, 1}, {-3, 0}};
        for (const auto& c : cases)
        {
            store.SetInt("ConfigMenu.SelectedLevel", c.stored);
            config->Levels()[0]->SetColumns(4);
            config->Levels()[1]->SetColumns(4);
            GameConfigGUI gui(*config, prefs);
            script.Set("Columns", "6");
            Draw(gui);
            EXPECT_EQ(config->Levels()[c.edited]->Columns(), 6) << c.stored;
            EXPECT_EQ(config->Levels()[1 - c.edited]->Columns(), 4) << c.stored;
        }
    }

    TEST_F(ConfigEditorTest, DrawingEverySectionWithoutEditsChangesNothing)
    {
        config->Puzzle().NormalizeDelay = 0.075f;
        Level().SetPotLimit(0);
        Level().SetExplodeRadius(7);
        for (const char* title : {"Puzzle Settings", "Level Grid", "Profile", "Remote"})
            Open(title);
        const auto level = Values(Level());
        const auto range = Values(Level().NumbersRangeParamsConfigs()[0]);
        const auto puzzle = Values(config->Puzzle());
        const auto profile = Values(config->Profile());
        const auto remote = Values(config->Remote());

        GameConfigGUI gui(*config, prefs);
        Draw(gui);
        Draw(gui);
        EXPECT_EQ(script.ValueOf("Explode Radius"), "7");
        EXPECT_EQ(script.ValueOf("Normalize Delay"), "0.075");
        EXPECT_EQ(Values(Level()), level);
        EXPECT_EQ(Values(Level().NumbersRangeParamsConfigs()[0]), range);
        EXPECT_EQ(Values(config->Puzzle()), puzzle);
        EXPECT_EQ(Values(config->Profile()), profile);
        EXPECT_EQ(Values(config->Remote()), remote);
        EXPECT_FALSE(script.Has("Slider", "Scoring Type"));
        EXPECT_TRUE(script.Has("Toggle", "Movable Frozen Cell"));
    }

    TEST_F(ConfigEditorTest, EditedNumbersAreWrittenBackAsTheirType)
    {
        GameConfigGUI gui(*config, prefs);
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
        script.Set("Lowest Pot", "2");
        script.Set("Movable Frozen Cell", "True");
        Draw(gui);
        EXPECT_EQ(Level().NumbersRangeParamsConfigs()[0].LowestPot(), 2);
        EXPECT_TRUE(Level().MovableFrozenCell());
    }

    TEST_F(ConfigEditorTest, RangesAreRemovedInPlaceAndAddedWithTheirDefaults)
    {
        auto& ranges = Level().NumbersRangeParamsConfigs();
        ranges.resize(3);
        for (int i = 0; i < 3; ++i)
            ranges[static_cast<std::size_t>(i)].SetMovesLimit(static_cast<std::int16_t>(10 + i));
        GameConfigGUI gui(*config, prefs);
        script.Press("Remove", 1);
        Draw(gui);
        ASSERT_EQ(ranges.size(), 2u);
        EXPECT_EQ(ranges[0].MovesLimit(), 10);
        EXPECT_EQ(ranges[1].MovesLimit(), 12);
        Draw(gui);
        const auto labels = script.Labels("Label");
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "2. Numbers range params"), 1);
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "3. Numbers range params"), 0);

        script.Press("Add params");
        Draw(gui);
        ASSERT_EQ(ranges.size(), 3u);
        EXPECT_EQ(Values(ranges[2]), Values(NumbersRangeParamsConfig{}));
    }

    TEST_F(ConfigEditorTest, AnEditThatMakesTheLevelUnplayableIsRefused)
    {
        GameConfigGUI gui(*config, prefs);
        script.Press("Remove");
        Draw(gui);
        EXPECT_EQ(Level().NumbersRangeParamsConfigs().size(), 1u);
        EXPECT_TRUE(script.Has("Label", "Refused: NumbersRangeParamsConfigs: a level needs at least one number range"));
        EXPECT_TRUE(log.Contains("a level needs at least one number range"));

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
        EXPECT_TRUE(std::none_of(labels.begin(), labels.end(),
                                 [](const std::string& l) { return l.rfind("Refused", 0) == 0; }));
    }

    TEST_F(ConfigEditorTest, RaisingAndLoweringCellsRunsThroughTheLevels)
    {
        store.SetInt("ConfigMenu.LevelGridEntry.Visible", 1);
        GameConfigGUI gui(*config, prefs);
        Draw(gui);
        EXPECT_EQ(Cells(), std::vector<std::string>(16, "e"));

        std::vector<std::string> raised;
        for (int i = 0; i < 12; ++i)
            raised.push_back(Click(gui, 1, 0));
        EXPECT_EQ(raised, (std::vector<std::string>{"2", "4", "8", "16", "32", "64", "128", "256", "512", "1024", "v",
                                                    "e"}));
        EXPECT_TRUE(Level().InitialValues().empty());
        EXPECT_TRUE(Level().VoidCells().empty());

        EXPECT_EQ(Click(gui, 2, 3, true), "v");
        EXPECT_EQ(Click(gui, 2, 3, true), "1024");
        EXPECT_EQ(Click(gui, 2, 3), "v");
        EXPECT_EQ(Click(gui, 2, 3, true), "1024");
        EXPECT_EQ(Click(gui, 0, 0), "2");
        ASSERT_EQ(Level().InitialValues().size(), 2u);
        EXPECT_EQ(Level().InitialValues()[0], (InitialValue{{2, 3}, 10}));
        EXPECT_EQ(Level().InitialValues()[1], (InitialValue{{0, 0}, 1}));
        EXPECT_TRUE(Level().VoidCells().empty());
        // Rows are drawn from the top: (2, 3) is in the first row.
        EXPECT_EQ(Cells()[2], "1024");
        EXPECT_EQ(Cells()[12], "2");

        script.Press("Clean grid");
        Draw(gui);
        EXPECT_TRUE(Level().InitialValues().empty());
        EXPECT_TRUE(Level().VoidCells().empty());
    }

    TEST_F(ConfigEditorTest, CellLabelsAreTwoToTheLevelWithTheExponentWrappingAt32)
    {
        store.SetInt("ConfigMenu.LevelGridEntry.Visible", 1);
        Level().InitialValues() = {{{0, 3}, 0}, {{1, 3}, 31}, {{2, 3}, 33}, {{3, 3}, 5}};
        Level().VoidCells() = {{3, 3}, {0, 2}};
        GameConfigGUI gui(*config, prefs);
        Draw(gui);
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 16u);
        EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 5),
                  (std::vector<std::string>{"1", "-2147483648", "2", "32", "v"}));
    }
}
