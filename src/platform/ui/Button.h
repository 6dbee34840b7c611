#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Input.h"

#include <functional>
#include <vector>

namespace Platform
{
    class Graphic;

    // A button's click listeners: those set when the scene is built (persistent) and those
    // added at run time. RemoveAllListeners removes only the run-time ones. Persistent
    // listeners run first, then run-time ones, each in the order added.
    class ButtonClickedEvent
    {
    public:
        using Listener = std::function<void()>;

        int AddListener(Listener listener);
        void RemoveListener(int id);
        void RemoveAllListeners();
        int AddPersistentListener(Listener listener);
        int ListenerCount() const { return static_cast<int>(_runtime.size()); }
        int PersistentListenerCount() const { return static_cast<int>(_persistent.size()); }
        void Invoke();

    private:
        std::vector<std::pair<int, Listener>> _persistent;
        std::vector<std::pair<int, Listener>> _runtime;
        int _next = 1;
    };

    // A clickable element: a press and release on it raises onClick while it is interactable
    // (its own flag and every opacity group above it). Its target graphic darkens while pressed
    // and fades while not interactable.
    class Button : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerClickHandler
    {
    public:
        ButtonClickedEvent& onClick() { return _onClick; }
        bool Interactable() const { return _interactable; }
        void SetInteractable(bool interactable);
        // Its own flag and the groups above it.
        bool IsInteractable() const;

        // The graphic whose look follows the button's state; the one on its object by default.
        Graphic* TargetGraphic() const;
        void SetTargetGraphic(Graphic* graphic) { _target = graphic; }
        Color PressedColor() const { return _pressed; }
        void SetPressedColor(Color color) { _pressed = color; }
        Color DisabledColor() const { return _disabled; }
        void SetDisabledColor(Color color) { _disabled = color; }

        void OnPointerDown(const PointerEventData& eventData) override;
        void OnPointerUp(const PointerEventData& eventData) override;
        void OnPointerEnter(const PointerEventData& eventData) override;
        void OnPointerExit(const PointerEventData& eventData) override;
        void OnPointerClick(const PointerEventData& eventData) override;

    protected:
        void OnEnable() override { ApplyLook(); }
        void LateUpdate() override { ApplyLook(); }
        void OnDisable() override;

    private:
        void ApplyLook();

        ButtonClickedEvent _onClick;
        bool _interactable = true;
        bool _down = false;
        bool _inside = false;
        Graphic* _target = nullptr;
        Color _pressed{0.78f, 0.78f, 0.78f, 1};
        Color _disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };
}
