#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/reactive/Subscription.h"

#include <functional>
#include <memory>
#include <utility>

namespace Platform
{
    // A source of values that observers subscribe to, with the few operators the game uses.
    template <class T>
    class Observable
    {
    public:
        using Observer = std::function<void(const T&)>;
        using SubscribeFunction = std::function<Subscription(Observer)>;

        explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

        [[nodiscard]] Subscription Subscribe(Observer observer) const { return _subscribe(std::move(observer)); }

        // Only the values that pass predicate.
        Observable Where(std::function<bool(const T&)> predicate) const
        {
            auto source = _subscribe;
            return Observable([source, predicate](Observer observer) {
                return source([predicate, observer](const T& value) {
                    if (predicate(value))
                        observer(value);
                });
            });
        }

        // All but the first count values of each subscription.
        Observable Skip(int count) const
        {
            auto source = _subscribe;
            return Observable([source, count](Observer observer) {
                auto left = std::make_shared<int>(count);
                return source([left, observer](const T& value) {
                    if (*left > 0)
                    {
                        --*left;
                        return;
                    }
                    observer(value);
                });
            });
        }

        // The next value, as a task; cancelled with the token or when the source goes away.
        Task<T> FirstAsync(CancellationToken token = {}) const
        {
            if (token.IsCancellationRequested())
                return FromCanceled<T>();
            struct Pending
            {
                TaskCompletionSource<T> Source;
                Subscription Values;
                CancellationRegistration Cancel;
            };
            // The subscription owns the wait: it ends with a value, a cancellation or the source.
            auto pending = std::make_shared<Pending>();
            auto task = pending->Source.GetTask();
            auto values = _subscribe([pending](const T& value) {
                if (pending->Source.TrySetResult(value))
                {
                    pending->Cancel.Dispose();
                    pending->Values.Dispose();
                }
            });
            if (task.IsCompleted())
                return task;
            std::weak_ptr<Pending> weak = pending;
            pending->Values = std::move(values);
            pending->Cancel = token.Register([weak] {
                if (auto p = weak.lock())
                {
                    p->Source.TrySetCanceled();
                    p->Values.Dispose();
                }
            });
            return task;
        }

    private:
        SubscribeFunction _subscribe;
    };
}
