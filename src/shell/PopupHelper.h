#pragma once

#include "platform/ui/Canvas.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "shell/PopupBase.h"

#include <functional>

namespace Korvane::Orlath::Modules::Puzzle::PopupHelper
{
    // The first popup of type T below an active canvas of the loaded scenes, in the order the
    // scenes list their canvases; inactive popups count, popups below inactive canvases do not.
    template <class T>
    T* GetExistingPopup(const Platform::SceneManager& scenes)
    {
        for (Platform::Component* component : scenes.ActiveComponents(false))
            if (auto* canvas = dynamic_cast<Platform::Canvas*>(component))
                if (T* popup = canvas->Object().GetComponentInChildren<T>(true))
                    return popup;
        return nullptr;
    }

    // Whether the container, or an active object below it, is an open popup.
    bool HasAnyPopupInContainer(const Platform::SceneObject* container);

    // Runs action unless a popup is open in the container.
    void DoActionIfNoPopupsInContainer(const Platform::SceneObject* container, const std::function<void()>& action);
}
