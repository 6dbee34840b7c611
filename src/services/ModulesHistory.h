#pragma once

#include "platform/reactive/Event.h"

#include <string>
#include <vector>

namespace Korvane::Orlath::Modules
{
    // The names of the modules started in this process, oldest first.
    class ModulesHistory
    {
    public:
        static constexpr const char* MenuModuleName = "MenuModule";

        // Appends the name; for the menu module, raises OnMenuBeginsLoad afterwards.
        void TrackModule(const std::string& moduleName);
        // The module before the current one; empty while fewer than two were started.
        std::string PreviousModule() const;
        const std::vector<std::string>& Modules() const { return _history; }

        Platform::Event<>& OnMenuBeginsLoad() { return _onMenuBeginsLoad; }

    private:
        std::vector<std::string> _history;
        Platform::Event<> _onMenuBeginsLoad;
    };
}
