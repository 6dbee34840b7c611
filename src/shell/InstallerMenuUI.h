#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"

namespace Korvane::Orlath::Modules::Menu
{
    class MenuUI;

    // The menu scene's installer: the menu screen, so the container initialises it.
    class InstallerMenuUI : public Platform::Component, public Platform::IInstaller
    {
    public:
        // Set by the scene builder.
        void SetMenuUI(MenuUI* menuUI) { _menuUI = menuUI; }

        void InstallBindings(Platform::DiContainer& container) override;

    private:
        MenuUI* _menuUI = nullptr;
    };
}
