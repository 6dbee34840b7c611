/*
 * Holds a value and an event together in a shared block. SetValue stores and then raises;
 * subscribing goes through an Observable that first hands over the stored value and then joins the
 * event. Observables share ownership of the block, while subscriptions do not keep it alive.
 */
#pragma once

#include "platform/reactive/Event.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subscription.h"

#include <memory>
#include <utility>

namespace Platform
{
    // A value that publishes its changes. A new subscriber receives the current value at once,
    // then every value that differs from the one before.
    template <class T>
    class ReactiveProperty
    {
    public:
        explicit ReactiveProperty(T initial = T{}) : _inner(std::make_shared<Inner>(std::move(initial))) {}
        ReactiveProperty(const ReactiveProperty&) = delete;
        ReactiveProperty& operator=(const ReactiveProperty&) = delete;

        const T& Value() const { return _inner->Current; }

        void SetValue(T value)
        {
            // T needs ==; setting 5 over 5 stores and raises nothing.
            if (_inner->Current == value)
                return;
            _inner->Current = std::move(value);
            // A handler may destroy this property, so the local copy keeps the event and the value
            // passed by reference alive until the raise ends.
            auto inner = _inner;
            inner->Changed.Raise(inner->Current);
        }

        [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> observer) const
        {
            return AsObservable().Subscribe(std::move(observer));
        }

        Observable<T> AsObservable() const
        {
            auto inner = _inner;
            return Observable<T>([inner](typename Observable<T>::Observer observer) {
                // A copy, so that a SetValue made inside the observer does not alter the value it
                // is still reading.
                T current = inner->Current;
                observer(current);
                return inner->Changed.Subscribe(observer);
            });
        }

        Observable<T> Where(std::function<bool(const T&)> predicate) const
        {
            return AsObservable().Where(std::move(predicate));
        }
        // Skip(1) swallows the value delivered on subscribing and leaves the later ones.
        Observable<T> Skip(int count) const { return AsObservable().Skip(count); }

    private:
        struct Inner
        {
            explicit Inner(T initial) : Current(std::move(initial)) {}
            T Current;
            Event<T> Changed;
        };

        std::shared_ptr<Inner> _inner;
    };
}
