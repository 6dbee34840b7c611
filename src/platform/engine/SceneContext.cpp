/*
 * Walks the context's scene depth first from its root objects and injects the container into each
 * component, an object's own before those of its children, without checking whether an object is
 * active.
 */
#include "platform/engine/SceneContext.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace Platform
{
    namespace
    {
        void InjectTree(SceneObject& object, DiContainer& container)
        {
            for (auto* component : object.Components())
                component->Inject(container);
            for (std::size_t i = 0; i < object.ChildCount(); ++i)
                InjectTree(object.Child(i), container);
        }
    }

    void SceneContext::InjectObjects(DiContainer& container)
    {
        for (auto* root : GetScene().RootObjects())
            InjectTree(*root, container);
    }
}
