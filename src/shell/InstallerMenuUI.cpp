/*
 * Binds the menu screen, which must be set beforehand, as itself and as IInitializable.
 */
#include "shell/InstallerMenuUI.h"

#include "platform/di/DiContainer.h"
#include "shell/MenuUI.h"

namespace Korvane::Orlath::Modules::Menu
{
    void InstallerMenuUI::InstallBindings(Platform::DiContainer& container)
    {
        container.Bind<MenuUI, Platform::IInitializable>(*_menuUI);
    }
}
