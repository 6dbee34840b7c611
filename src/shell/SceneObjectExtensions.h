#pragma once

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Utilities::SceneObjectExtensions
{
    // Sets the render layer of object, and of everything below it (inactive objects too)
    // when includeChildren.
    void SetLayer(Platform::SceneObject& object, int layer, bool includeChildren);
}
