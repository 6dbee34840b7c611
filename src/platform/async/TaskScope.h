#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/async/WithCancellation.h"

#include <memory>
#include <utility>

namespace Platform
{
    // The asynchronous work of one owner (a component, a service), ended with it.
    //
    // A Task coroutine that is a member of an owner belongs to the owner's scope without
    // anything written in it. When the scope ends (Cancel: the component is destroyed, the
    // service terminated, or the owner is freed), each such coroutine that waits on a task is
    // destroyed where it waits: it never resumes, none of its catch blocks runs, its locals are
    // freed, and its own task is cancelled so that awaiters of other owners go on. A coroutine
    // of an ended scope that reaches another wait ends there. Nothing is thrown into the
    // engine loop and nothing is logged.
    //
    // Work of another owner that a member coroutine awaits runs on in that owner's scope: a
    // purchase or a profile write awaited by a popup is a member of its service and outlives
    // the popup. Lambdas and free coroutines belong to no scope; they await what may outlive
    // them through WhileAlive.
    class TaskScope
    {
    public:
        TaskScope() = default;
        TaskScope(const TaskScope&) = delete;
        TaskScope& operator=(const TaskScope&) = delete;
        ~TaskScope() { Cancel(); }

        bool IsCancelled() const noexcept { return _core->IsCancelled(); }
        // Ends the scope once: first the suspended coroutines, then the token's callbacks.
        void Cancel()
        {
            if (_core->IsCancelled())
                return;
            _core->Cancel();
            _token.Cancel();
        }

        // Cancelled when the scope ends: for waits that take a token (Delay, NextFrame).
        CancellationToken Token() const { return _token.Token(); }

        // The task's outcome, or cancellation as soon as the scope ends.
        template <class T>
        Task<T> WhileAlive(Task<T> task) const
        {
            return WithCancellation(std::move(task), Token());
        }

        // Lets a task of this owner run on; a failure other than cancellation is logged.
        template <class T>
        void Start(const Task<T>& task) const
        {
            task.Forget();
        }

        // The callback, doing nothing once the scope has ended: for listeners left on objects
        // that may outlive the owner.
        template <class Callback>
        auto Bind(Callback callback) const
        {
            return [core = _core, callback = std::move(callback)](auto&&... args) {
                if (!core->IsCancelled())
                    callback(std::forward<decltype(args)>(args)...);
            };
        }

        // Expires when the scope is freed with its owner.
        std::weak_ptr<const void> Lifetime() const { return _core; }

        // For the coroutines that belong to the scope (see Detail::TaskScopeOwner).
        const Detail::ScopeCorePtr& Core() const noexcept { return _core; }

    private:
        Detail::ScopeCorePtr _core = std::make_shared<Detail::ScopeCore>();
        CancellationTokenSource _token;
    };
}
