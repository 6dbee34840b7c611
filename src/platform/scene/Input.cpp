/*
 * Turns pointer events into calls on the handlers of scene objects. DeliverPointer hit-tests the
 * position, finds the handling object up the parent chain and calls its handlers through Send,
 * while Hover keeps enter and exit in step with the object under the pointer. Presses and hovered
 * objects are stored per pointer id as weak references, because an object can go away between two
 * events; Lock then yields null, which Send ignores.
 */
#include "platform/scene/Input.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace Platform
{
    namespace
    {
        template <class Handler>
        std::vector<Handler*> HandlersOn(SceneObject& object)
        {
            // Gathered into a separate list, so Send does not walk the object's own component list
            // while handlers run.
            std::vector<Handler*> handlers;
            if (!object.ActiveInHierarchy() || object.IsDestroyed())
                return handlers;
            for (auto* component : object.Components())
                if (component->IsActiveAndEnabled())
                    if (auto* handler = dynamic_cast<Handler*>(component))
                        handlers.push_back(handler);
            return handlers;
        }

        template <class Handler>
        SceneObject* HandlerObject(SceneObject* from)
        {
            // An object whose handlers are all disabled is passed over, and the search goes on
            // with its parent.
            for (SceneObject* object = from; object != nullptr; object = object->Parent())
                if (!HandlersOn<Handler>(*object).empty())
                    return object;
            return nullptr;
        }

        template <class Handler, class Call>
        void Send(SceneObject* object, Call call)
        {
            if (object == nullptr)
                return;
            for (auto* handler : HandlersOn<Handler>(*object))
                Log::Guarded([&] { call(*handler); });
        }

        SceneObject* Lock(const std::weak_ptr<SceneObject*>& ref)
        {
            auto alive = ref.lock();
            return alive ? *alive : nullptr;
        }

        std::vector<SceneObject*> Chain(SceneObject* leaf)
        {
            std::vector<SceneObject*> chain;
            for (SceneObject* o = leaf; o != nullptr; o = o->Parent())
                chain.push_back(o);
            return chain;
        }
    }

    std::deque<WindowEvent> Input::TakePending()
    {
        // Swapping empties the queue at once, so events queued during delivery wait for the next
        // call.
        std::deque<WindowEvent> pending;
        pending.swap(_pending);
        return pending;
    }

    void Input::DeliverPointer(const WindowEvent& event)
    {
        _pointerPosition = event.Position;
        SceneObject* hit = _hitTester ? _hitTester->Raycast(event.Position) : nullptr;
        PointerEventData data{event.PointerId, event.Position, event.Position};

        switch (event.Type)
        {
        case WindowEventType::PointerDown:
        {
            // Comes before the press, so a finger that touches down without an earlier move gets
            // its enter before its down.
            Hover(event.PointerId, hit, data);
            SceneObject* target = HandlerObject<IPointerDownHandler>(hit);
            Press press;
            press.Position = event.Position;
            if (target)
                press.Target = target->WeakRef();
            // Looked up separately, because down and click may be handled by different objects,
            // such as a child and its parent.
            if (auto* click = HandlerObject<IPointerClickHandler>(hit))
                press.ClickTarget = click->WeakRef();
            // Recorded before the handlers run, so they already see the pointer as pressed.
            _presses[event.PointerId] = press;
            Send<IPointerDownHandler>(target, [&](auto& h) { h.OnPointerDown(data); });
            break;
        }
        case WindowEventType::PointerMove:
            Hover(event.PointerId, hit, data);
            break;
        case WindowEventType::PointerUp:
        {
            // An up without a recorded press is dropped whole, including its hover change.
            auto it = _presses.find(event.PointerId);
            if (it == _presses.end())
                break;
            Press press = it->second;
            // Erased before the handlers run, so in OnPointerUp this pointer no longer counts as
            // pressed.
            _presses.erase(it);
            data.PressPosition = press.Position;
            Send<IPointerUpHandler>(Lock(press.Target), [&](auto& h) { h.OnPointerUp(data); });
            SceneObject* pressedClick = Lock(press.ClickTarget);
            // Compares handler objects, not hits: pressing one child of a button and releasing
            // over another still clicks the button if neither child handles clicks. The lookup
            // follows OnPointerUp, so an object deactivated there gets no click.
            if (pressedClick != nullptr && pressedClick == HandlerObject<IPointerClickHandler>(hit))
                Send<IPointerClickHandler>(pressedClick, [&](auto& h) { h.OnPointerClick(data); });
            // A finger leaves what it touched when it lifts; the mouse stays where it is.
            Hover(event.PointerId, event.PointerId == 0 ? hit : nullptr, data);
            break;
        }
        default:
            break;
        }
    }

    void Input::Hover(int pointerId, SceneObject* target, const PointerEventData& data)
    {
        // A new pointer id gets an empty entry here, which locks to null like an object that is
        // gone.
        SceneObject* previous = Lock(_hovered[pointerId]);
        if (previous == target)
            return;
        // Parents shared by both chains get no event. Moving from child B to child C of the same
        // parent A sends exit to B and enter to C, and nothing to A.
        auto oldChain = Chain(previous);
        auto newChain = Chain(target);
        for (SceneObject* object : oldChain)
            if (std::find(newChain.begin(), newChain.end(), object) == newChain.end())
                Send<IPointerExitHandler>(object, [&](auto& h) { h.OnPointerExit(data); });
        // Walks the chain backwards, so enters run from the outermost parent inwards, while exits
        // above run from the leaf outwards.
        for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
            if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
                Send<IPointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(data); });
        _hovered[pointerId] = target ? target->WeakRef() : std::weak_ptr<SceneObject*>();
    }
}
