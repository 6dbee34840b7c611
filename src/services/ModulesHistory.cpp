/*
 * Records module starts in order; a name is appended before the menu event is raised, so listeners
 * already find it in the history.
 */
#include "services/ModulesHistory.h"

namespace Korvane::Orlath::Modules
{
    void ModulesHistory::TrackModule(const std::string& moduleName)
    {
        _history.push_back(moduleName);
        if (moduleName == MenuModuleName)
            _onMenuBeginsLoad.Raise();
    }

    std::string ModulesHistory::PreviousModule() const
    {
        return _history.size() >= 2 ? _history[_history.size() - 2] : std::string();
    }
}
