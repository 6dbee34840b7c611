#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectLayout.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform
{
    class Scene;
    class SceneObject;

    // Short ways to build interface trees in scene builders. Sprites are given by their name in
    // ProceduralSprites (empty: a plain colour).
    namespace Ui
    {
        // A screen canvas at the root of a scene: a RectTransform covering the whole screen.
        SceneObject& CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
        // An element with a RectTransform placed by `layout` under `parent`.
        SceneObject& CreateElement(SceneObject& parent, std::string name, const RectLayout& layout, bool active = true);
        Image& CreateImage(SceneObject& parent, std::string name, const RectLayout& layout, std::string_view sprite,
                           Color color = Color::White(), Image::Type type = Image::Type::Simple);
        Text& CreateText(SceneObject& parent, std::string name, const RectLayout& layout, std::string text,
                         float fontSize, Color color = Color::White(), FontStyle style = FontStyle::Regular);
        // A button drawn by a sliced image, with a centred label when one is given.
        Button& CreateButton(SceneObject& parent, std::string name, const RectLayout& layout, std::string_view sprite,
                             Color color, std::string label = {}, float fontSize = 56,
                             Color labelColor = Color::White());
    }
}
