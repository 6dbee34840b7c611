/*
 * Requests a campaign when the menu module reaches Running, and uses the module history to choose
 * between a session start and a return to the menu.
 */
#include "shell/MenuModule.h"

namespace Korvane::Orlath::Modules::Menu
{
    void MenuModule::Construct(QuorvexService& quorvex, ModulesHistory& history)
    {
        _quorvex = &quorvex;
        _history = &history;
    }

    Platform::Task<> MenuModule::StatePreprocessor(ModuleState state)
    {
        co_await Module<MenuResult, MenuToken>::StatePreprocessor(state);
        // The requests below are not awaited, so entering Running does not wait for a campaign.
        if (state != ModuleState::Running)
            co_return;
        // The first module of the process starts the campaign session.
        if (_history->PreviousModule().empty())
            _quorvex->RequestSessionStartCampaign().Forget();
        else
            _quorvex->RequestCampaign("mainMenu").Forget();
    }
}
