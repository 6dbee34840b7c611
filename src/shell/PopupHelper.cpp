/*
 * Tells whether a popup is open in a container and holds back an action while one is. A null
 * container counts as having none, so the action runs; an empty action is ignored.
 */
#include "shell/PopupHelper.h"

namespace Korvane::Orlath::Modules::Puzzle::PopupHelper
{
    bool HasAnyPopupInContainer(const Platform::SceneObject* container)
    {
        return container != nullptr && container->GetComponentInChildren<PopupBase>(false) != nullptr;
    }

    void DoActionIfNoPopupsInContainer(const Platform::SceneObject* container, const std::function<void()>& action)
    {
        if (action && !HasAnyPopupInContainer(container))
            action();
    }
}
