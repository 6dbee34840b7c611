#pragma once

#include "platform/engine/Vector2.h"

namespace Platform
{
    class Scene;

    // A scene with one of every kind of drawing, at fixed places: the app shows it until the
    // game's own scenes exist, and the screenshot test checks its pixels.
    namespace Showcase
    {
        constexpr const char* SceneName = "Showcase";

        void Build(Scene& scene);

        // Screen points (design units) of what it shows.
        constexpr Vector2 Background{60, 60};
        constexpr Vector2 TintedSprite{252, 384};
        constexpr Vector2 PanelImage{140, 1320};
        constexpr Vector2 PlayButton{360, 1360};
        // The centres of the three discs, filled to 25 %, 50 % and 100 %, and their radius.
        constexpr Vector2 FillQuarter{220, 980};
        constexpr Vector2 FillHalf{540, 980};
        constexpr Vector2 FillWhole{860, 980};
        constexpr float FillRadius = 110;
        constexpr Vector2 HalfOpacityGroup{300, 700};
    }
}
