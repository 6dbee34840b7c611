/*
 * Lets the menu screen end its module by finishing the token with a result.
 */
#pragma once

#include "shell/MenuResult.h"
#include "shell/ModuleToken.h"

namespace Korvane::Orlath::Modules::Menu
{
    class MenuToken : public ModuleToken<MenuResult>
    {
    public:
        void PlayPuzzle() { Finish(MenuResult(MenuResult::Next::PlayPuzzle)); }
    };
}
