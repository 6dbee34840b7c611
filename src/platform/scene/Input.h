#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/WindowEvent.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace Platform
{
    class SceneObject;
    class SceneManager;

    struct PointerEventData
    {
        int PointerId = 0;
        Vector2 Position;
        Vector2 PressPosition;
    };

    // Implemented by components that take pointer events. An event goes to the first object,
    // from the one under the pointer up through its parents, that has an active handler of
    // its kind, and to every such handler on that object.
    class IPointerDownHandler
    {
    public:
        virtual ~IPointerDownHandler() = default;
        virtual void OnPointerDown(const PointerEventData& eventData) = 0;
    };
    class IPointerUpHandler
    {
    public:
        virtual ~IPointerUpHandler() = default;
        virtual void OnPointerUp(const PointerEventData& eventData) = 0;
    };
    // Down and up on the same handler object.
    class IPointerClickHandler
    {
    public:
        virtual ~IPointerClickHandler() = default;
        virtual void OnPointerClick(const PointerEventData& eventData) = 0;
    };
    class IPointerEnterHandler
    {
    public:
        virtual ~IPointerEnterHandler() = default;
        virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
    };
    class IPointerExitHandler
    {
    public:
        virtual ~IPointerExitHandler() = default;
        virtual void OnPointerExit(const PointerEventData& eventData) = 0;
    };

    // Finds the topmost active object under a point in design units: interface elements
    // first, then 2D colliders; null when nothing takes the point.
    class IHitTester
    {
    public:
        virtual ~IHitTester() = default;
        virtual SceneObject* Raycast(Vector2 position) = 0;
    };

    // Input as the game reads it. The window (or a test) feeds events; the engine delivers
    // them at the start of the next frame, and per-frame states such as the back key hold for
    // that whole frame.
    class Input
    {
    public:
        void Queue(const WindowEvent& event) { _pending.push_back(event); }
        void PointerDown(Vector2 position, int pointerId = 0)
        {
            Queue({WindowEventType::PointerDown, pointerId, position});
        }
        void PointerMove(Vector2 position, int pointerId = 0)
        {
            Queue({WindowEventType::PointerMove, pointerId, position});
        }
        void PointerUp(Vector2 position, int pointerId = 0)
        {
            Queue({WindowEventType::PointerUp, pointerId, position});
        }
        // Escape on the desktop, the back key on Android.
        void BackKey() { Queue({WindowEventType::Back}); }
        void Focus(bool hasFocus) { Queue({hasFocus ? WindowEventType::FocusGained : WindowEventType::FocusLost}); }
        // The app went to the background (true) or came back.
        void Pause(bool paused) { Queue({paused ? WindowEventType::Background : WindowEventType::Foreground}); }
        void Quit() { Queue({WindowEventType::Quit}); }

        bool GetBackKeyDown() const { return _backDown; }
        Vector2 PointerPosition() const { return _pointerPosition; }
        bool IsPointerPressed() const { return !_presses.empty(); }
        // The mouse (pointer 0) or the first finger down (pointer 1).
        bool IsPrimaryPointerPressed() const { return _presses.contains(0) || _presses.contains(1); }

        void SetHitTester(IHitTester* hitTester) { _hitTester = hitTester; }

    private:
        friend class Engine;

        using ObjectRef = std::weak_ptr<SceneObject*>;
        struct Press
        {
            ObjectRef Target;
            ObjectRef ClickTarget;
            Vector2 Position;
        };

        std::deque<WindowEvent> TakePending();
        void BeginFrame() { _backDown = false; }
        void DeliverPointer(const WindowEvent& event);
        void Hover(int pointerId, SceneObject* target, const PointerEventData& data);

        IHitTester* _hitTester = nullptr;
        std::deque<WindowEvent> _pending;
        bool _backDown = false;
        Vector2 _pointerPosition;
        std::map<int, Press> _presses;
        std::map<int, ObjectRef> _hovered;
    };
}
