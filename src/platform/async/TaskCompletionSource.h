#pragma once

#include "platform/async/Task.h"

#include <exception>
#include <memory>
#include <utility>

namespace Platform
{
    // The producing side of a task. Completing it resumes the task's waiters at once, in the
    // order they started waiting, before the completing call returns; only the first
    // completion counts. Copies share one task. When the last copy goes away without a
    // completion the task is cancelled, so no waiter is left hanging.
    template <class T = void>
    class TaskCompletionSource
    {
    public:
        TaskCompletionSource() : _owner(std::make_shared<Owner>()) {}

        Task<T> GetTask() const { return Task<T>(_owner->State); }

        template <class U = T>
        requires(!std::is_void_v<T>) bool TrySetResult(U&& value) const
        {
            auto state = _owner->State;
            if (state->IsCompleted())
                return false;
            state->SetValue(std::forward<U>(value));
            state->CompleteAndResume();
            return true;
        }

        bool TrySetResult() const requires std::is_void_v<T>
        {
            auto state = _owner->State;
            if (state->IsCompleted())
                return false;
            state->CompleteAndResume();
            return true;
        }

        bool TrySetException(std::exception_ptr error) const { return _owner->Fail(std::move(error)); }

        bool TrySetCanceled() const { return _owner->Fail(std::make_exception_ptr(OperationCanceledException())); }

        bool IsCompleted() const { return _owner->State->IsCompleted(); }

    private:
        struct Owner
        {
            Detail::TaskStatePtr<T> State = std::make_shared<Detail::TaskState<T>>();

            Owner() = default;
            Owner(const Owner&) = delete;
            Owner& operator=(const Owner&) = delete;
            ~Owner() { Fail(std::make_exception_ptr(OperationCanceledException())); }

            bool Fail(std::exception_ptr error) const noexcept
            {
                auto state = State;
                if (state->IsCompleted())
                    return false;
                state->SetError(std::move(error));
                state->CompleteAndResume();
                return true;
            }
        };

        std::shared_ptr<Owner> _owner;
    };
}
