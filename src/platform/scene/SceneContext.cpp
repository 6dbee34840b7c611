#include "platform/scene/SceneContext.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform
{
    namespace
    {
        void InjectTree(SceneObject& object, DiContainer& container)
        {
            // By index, those there before: an injected component may add others.
            const std::size_t count = object.Components().size();
            for (std::size_t i = 0; i < count; ++i)
                object.Components()[i]->Inject(container);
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
