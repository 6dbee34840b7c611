#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

#include <exception>
#include <type_traits>

namespace Platform
{
    namespace Detail
    {
        template <class T>
        Detached ForwardTo(Task<T> task, TaskCompletionSource<T> target)
        {
            try
            {
                if constexpr (std::is_void_v<T>)
                {
                    co_await task;
                    target.TrySetResult();
                }
                else
                {
                    target.TrySetResult(co_await task);
                }
            }
            catch (...)
            {
                target.TrySetException(std::current_exception());
            }
        }
    }

    // The task's outcome, or cancellation as soon as token is cancelled, whichever comes
    // first: an owner awaits through it whatever may outlive the owner, so that nothing
    // resumes into it once it is gone. The task itself runs on.
    template <class T>
    Task<T> WithCancellation(Task<T> task, CancellationToken token)
    {
        if (task.IsCompleted() || !token.CanBeCanceled())
            co_return co_await task;
        TaskCompletionSource<T> target;
        auto registration = token.Register([target] { target.TrySetCanceled(); });
        Detail::ForwardTo(std::move(task), target);
        co_return co_await target.GetTask();
    }
}
