#pragma once

#include "services/Prefs.h"

namespace Korvane::Orlath::Configs
{
    class GameConfig;

    // The live editor of the game configuration, drawn inside the debug menu. Its sections
    // come later; for now it draws nothing.
    class GameConfigGUI
    {
    public:
        GameConfigGUI(GameConfig& config, Korvane::Utilities::Prefs& prefs) : _config(&config), _prefs(&prefs) {}

        GameConfig& Config() const { return *_config; }
        Korvane::Utilities::Prefs& Prefs() const { return *_prefs; }
        void DrawAllEntries() {}

    private:
        GameConfig* _config;
        Korvane::Utilities::Prefs* _prefs;
    };
}
