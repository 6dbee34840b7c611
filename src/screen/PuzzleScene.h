#pragma once

namespace Platform
{
    class Scene;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The scene "Puzzle": the puzzle module at the root with its installers and its own
    // services, the board under its camera, and the puzzle screen's canvas with the popups
    // below the screen object.
    void BuildPuzzleScene(Platform::Scene& scene);
}
