/*
 * Answers what the canvases and opacity groups around an object mean for it. Each query walks the
 * parent chain up to the root and works from the current components, with nothing cached, so a
 * changed group or a moved object counts at the next call. Group queries start at the object
 * itself, the root canvas test at its parent.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform
{
    namespace
    {
        // Whether no enabled group on the object or above it has the setting off.
        bool NoGroupTurnsOff(const SceneObject& object, bool (CanvasGroup::*setting)() const)
        {
            for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
            {
                for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
                {
                    // A disabled group is passed over, so its settings neither block nor allow
                    // anything. One enabled group with the setting off is enough to decide the
                    // answer.
                    if (group->Enabled() && !(group->*setting)())
                    {
                        return false;
                    }
                }
            }
            return true;
        }
    }

    void Canvas::SetRenderMode(RenderMode mode)
    {
        _mode = mode;
        // A screen canvas's root covers the screen; a world canvas's is placed like any element.
        Transform::PlaceAllAgain();
    }

    bool Canvas::IsRootCanvas() const
    {
        // Starting at the object itself would find this very canvas and make the answer false for
        // every canvas.
        for (SceneObject* object = Object().Parent(); object != nullptr; object = object->Parent())
        {
            if (object->GetComponent<Canvas>())
            {
                return false;
            }
        }
        return true;
    }

    float CanvasGroup::AlphaAt(const SceneObject& object)
    {
        float alpha = 1;
        for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        {
            for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
            {
                if (group->Enabled())
                {
                    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. With no enabled group the
                    // result stays 1.
                    alpha *= group->_alpha;
                }
            }
        }
        return alpha;
    }

    bool CanvasGroup::RaycastsAt(const SceneObject& object)
    {
        return NoGroupTurnsOff(object, &CanvasGroup::BlocksRaycasts);
    }

    bool CanvasGroup::InteractableAt(const SceneObject& object)
    {
        return NoGroupTurnsOff(object, &CanvasGroup::Interactable);
    }
}
