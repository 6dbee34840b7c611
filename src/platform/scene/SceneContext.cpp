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
        // A context without a parent is a root: it resolves the platform's parts last.
        DiContainer& platform = GetScene().Manager().Root();
        if (container.Parent() == nullptr && &container != &platform)
            container.SetParent(&platform);
        for (auto* root : GetScene().RootObjects())
            InjectTree(*root, container);
    }
}
