#pragma once

#include "services/Prefs.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Orlath::Configs
{
    class GameConfig;
    class LevelConfig;

    // One foldable section of the editor. Its open state is kept in the editor's preferences
    // under "<class name>.Visible".
    class GameConfigEntry
    {
    public:
        // A cell button of a board, in GUI units.
        static constexpr float CellSize = 40;

        GameConfigEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs, std::string className);
        virtual ~GameConfigEntry() = default;
        GameConfigEntry(const GameConfigEntry&) = delete;
        GameConfigEntry& operator=(const GameConfigEntry&) = delete;

        virtual std::string Name() const = 0;
        virtual bool DefaultVisible() const { return false; }
        virtual void Draw() {}

        bool Visible();
        void SetVisible(bool value);
        // The index of the level edited, within the levels; 0 when there are none.
        int SelectedLevel();

        // The section: the foldout with the title, and the entry when it is open.
        void DoGUILayout();

    protected:
        GameConfig& Config() const { return *_config; }
        Korvane::Utilities::Prefs& Prefs() const { return *_prefs; }
        // The selected level; null when the configuration has none.
        LevelConfig* Level();

        // Every number, bool and text of the object's field table in order, but the excluded
        // names. A value is written back only when the player changed it; accept may refuse
        // the new value, which then reverts.
        template <class C, class Accept>
        void DrawSimpleFields(C& object, std::initializer_list<std::string_view> exclude, Accept&& accept);
        template <class C>
        void DrawSimpleFields(C& object, std::initializer_list<std::string_view> exclude = {});

    private:
        GameConfig* _config;
        Korvane::Utilities::Prefs* _prefs;
        std::string _visibleKey;
    };

    // The live editor of the game configuration, drawn inside the debug menu: its sections in
    // a fixed order. Edits change the live objects only.
    class GameConfigGUI
    {
    public:
        GameConfigGUI(GameConfig& config, Korvane::Utilities::Prefs& prefs);
        ~GameConfigGUI();

        GameConfig& Config() const { return *_config; }
        Korvane::Utilities::Prefs& Prefs() const { return *_prefs; }
        void DrawAllEntries();

    private:
        GameConfig* _config;
        Korvane::Utilities::Prefs* _prefs;
        std::vector<std::unique_ptr<GameConfigEntry>> _entries;
    };
}
