/*
 * Sets a layer on one object or on its whole subtree.
 */
#include "shell/SceneObjectExtensions.h"

#include "platform/scene/SceneObject.h"

#include <vector>

namespace Korvane::Utilities::SceneObjectExtensions
{
    void SetLayer(Platform::SceneObject& object, int layer, bool includeChildren)
    {
        object.SetLayer(layer);
        if (!includeChildren)
            return;
        // Works on its own copy of the child list as a stack, so a deep hierarchy does not
        // recurse; visiting order is irrelevant because each object gets the same layer.
        std::vector<Platform::SceneObject*> pending = object.Children();
        while (!pending.empty())
        {
            Platform::SceneObject* next = pending.back();
            pending.pop_back();
            next->SetLayer(layer);
            for (Platform::SceneObject* child : next->Children())
                pending.push_back(child);
        }
    }
}
