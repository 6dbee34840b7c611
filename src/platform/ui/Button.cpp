/*
 * Keeps a button's click listeners and its pressed, disabled and normal look. Pointer events only
 * record whether the pointer is down and inside, then ApplyLook works out the tint from those
 * flags and the current interactable state. The click handler checks that state again before it
 * invokes the listeners.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace Platform
{
    int ButtonClickedEvent::AddListener(Listener listener)
    {
        // Both lists draw ids from this one counter, so an id is never shared between them, and
        // RemoveListener given a persistent id removes nothing.
        const int id = _next++;
        _runtime.emplace_back(id, std::move(listener));
        return id;
    }

    void ButtonClickedEvent::RemoveListener(int id)
    {
        std::erase_if(_runtime, [id](const auto& entry) { return entry.first == id; });
    }

    void ButtonClickedEvent::RemoveAllListeners()
    {
        _runtime.clear();
    }

    int ButtonClickedEvent::AddPersistentListener(Listener listener)
    {
        const int id = _next++;
        _persistent.emplace_back(id, std::move(listener));
        return id;
    }

    void ButtonClickedEvent::Invoke()
    {
        // Copies: a listener may add or remove listeners.
        const auto persistent = _persistent;
        const auto runtime = _runtime;
        // Since the copies are what runs, a listener removed by an earlier one is still called
        // this time, and one added now waits for the next click.
        for (const auto& [id, listener] : persistent)
        {
            listener();
        }
        for (const auto& [id, listener] : runtime)
        {
            listener();
        }
    }

    void Button::SetInteractable(bool interactable)
    {
        _interactable = interactable;
        ApplyLook();
    }

    bool Button::IsInteractable() const
    {
        return _interactable && CanvasGroup::InteractableAt(Object());
    }

    Graphic* Button::TargetGraphic() const
    {
        return _target ? _target : Object().GetComponent<Graphic>();
    }

    void Button::ApplyLook()
    {
        if (Graphic* target = TargetGraphic())
        {
            if (!IsInteractable())
            {
                target->SetStateTint(_disabled);
            }
            else
            {
                // Both flags are needed: dragging off a held button shows it normal again, and
                // dragging back darkens it.
                target->SetStateTint(_down && _inside ? _pressed : Color::White());
            }
        }
    }

    void Button::OnDisable()
    {
        // Cleared so that a button disabled in mid-press does not look pressed when OnEnable
        // applies the look again.
        _down = false;
        _inside = false;
        if (Graphic* target = TargetGraphic())
        {
            target->SetStateTint(Color::White());
        }
    }

    void Button::OnPointerDown(const PointerEventData&)
    {
        _down = true;
        _inside = true;
        ApplyLook();
    }

    void Button::OnPointerUp(const PointerEventData&)
    {
        _down = false;
        ApplyLook();
    }

    void Button::OnPointerEnter(const PointerEventData&)
    {
        _inside = true;
        ApplyLook();
    }

    void Button::OnPointerExit(const PointerEventData&)
    {
        _inside = false;
        ApplyLook();
    }

    void Button::OnPointerClick(const PointerEventData&)
    {
        // Checked at the click itself, because a group above may have been switched off since the
        // press.
        if (IsActiveAndEnabled() && IsInteractable())
        {
            _onClick.Invoke();
        }
    }
}
