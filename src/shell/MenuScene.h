#pragma once

namespace Platform
{
    class Scene;
}

namespace Korvane::Orlath::Modules::Menu
{
    // The scene "Menu": the menu module at the root, then the menu screen's canvas.
    void BuildMenuScene(Platform::Scene& scene);
}
