#pragma once

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace Korvane::Utilities::SceneExtensions
{
    // For each root object of the scene in order, the first T on it or below it; at most one
    // per root. Nothing for a scene that is missing or not loaded.
    template <class T>
    std::vector<T*> FindComponentsOfType(const Platform::Scene* scene, bool includeInactive)
    {
        std::vector<T*> found;
        if (scene == nullptr || !scene->IsLoaded())
            return found;
        for (Platform::SceneObject* root : scene->RootObjects())
            if (T* component = root->GetComponentInChildren<T>(includeInactive))
                found.push_back(component);
        return found;
    }

    template <class T>
    T* FindFirstComponentOfType(const Platform::Scene* scene, bool includeInactive)
    {
        if (scene == nullptr || !scene->IsLoaded())
            return nullptr;
        for (Platform::SceneObject* root : scene->RootObjects())
            if (T* component = root->GetComponentInChildren<T>(includeInactive))
                return component;
        return nullptr;
    }
}
