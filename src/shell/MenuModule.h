/*
 * Declares the menu's module, which adds a campaign request to the state handling of the module
 * base.
 */
#pragma once

#include "monetisation/QuorvexService.h"
#include "services/ModulesHistory.h"
#include "shell/MenuResult.h"
#include "shell/MenuToken.h"
#include "shell/Module.h"

namespace Korvane::Orlath::Modules::Menu
{
    // The menu screen's module: it ends when the player presses play.
    class MenuModule : public Module<MenuResult, MenuToken>
    {
    public:
        // Must be called before the module reaches Running, since that step dereferences both
        // pointers.
        void Construct(QuorvexService& quorvex, ModulesHistory& history);

    protected:
        Platform::Task<> StatePreprocessor(ModuleState state) override;

    private:
        QuorvexService* _quorvex = nullptr;
        ModulesHistory* _history = nullptr;
    };
}
