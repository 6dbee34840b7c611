#include "platform/scene/SceneContext.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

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
