#pragma once

namespace Platform
{
    class Scene;
}

namespace Korvane::Orlath
{
    // The root scene "Starter": the root context with its installer, the game manager, the
    // system UI with the loading curtain and the splash, the frame counter, the audio manager
    // and one object per global service.
    void BuildStarterScene(Platform::Scene& scene);
}
