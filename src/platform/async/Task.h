#pragma once

#include "platform/async/OperationCanceledException.h"
#include "platform/async/Resume.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform
{
    template <class T = void>
    class Task;

    namespace Detail
    {
        // Something waiting for a task: an awaiting coroutine or a callback. Lives in the
        // waiter's own storage and unlinks itself when destroyed before the task completes.
        class Continuation
        {
        public:
            virtual ~Continuation() = default;
            // Runs the continuation, or returns the coroutine to resume for it.
            virtual std::coroutine_handle<> Continue() = 0;

        private:
            friend class TaskStateBase;
            Continuation* _prev = nullptr;
            Continuation* _next = nullptr;
            bool _linked = false;
        };

        class TaskStateBase
        {
        public:
            TaskStateBase() = default;
            TaskStateBase(const TaskStateBase&) = delete;
            TaskStateBase& operator=(const TaskStateBase&) = delete;
            ~TaskStateBase()
            {
                while (_head)
                    Unlink(_head);
            }

            bool IsCompleted() const noexcept { return _completed; }
            bool IsFaulted() const noexcept { return _completed && _error && !_canceled; }
            bool IsCanceled() const noexcept { return _completed && _canceled; }
            std::exception_ptr Error() const noexcept { return _error; }

            void SetError(std::exception_ptr error) noexcept
            {
                _error = std::move(error);
                _canceled = false;
                try
                {
                    if (_error)
                        std::rethrow_exception(_error);
                }
                catch (const OperationCanceledException&)
                {
                    _canceled = true;
                }
                catch (...)
                {
                }
            }

            void AddContinuation(Continuation& continuation) noexcept
            {
                continuation._prev = _tail;
                continuation._next = nullptr;
                continuation._linked = true;
                if (_tail)
                    _tail->_next = &continuation;
                else
                    _head = &continuation;
                _tail = &continuation;
            }

            void RemoveContinuation(Continuation& continuation) noexcept
            {
                if (continuation._linked)
                    Unlink(&continuation);
            }

            // Marks the task complete and runs its waiters in the order they came. Returns the
            // coroutine of the last waiter so a finishing coroutine can transfer to it.
            std::coroutine_handle<> Complete() noexcept
            {
                _completed = true;
                while (_head)
                {
                    Continuation* next = _head;
                    Unlink(next);
                    std::coroutine_handle<> handle = next->Continue();
                    if (!handle)
                        continue;
                    if (!_head)
                        return handle;
                    Resume(handle);
                }
                return nullptr;
            }

            void CompleteAndResume() noexcept
            {
                if (auto handle = Complete())
                    Resume(handle);
            }

            void RethrowIfFailed() const
            {
                if (_error)
                    std::rethrow_exception(_error);
            }

        private:
            void Unlink(Continuation* continuation) noexcept
            {
                if (continuation->_prev)
                    continuation->_prev->_next = continuation->_next;
                else
                    _head = continuation->_next;
                if (continuation->_next)
                    continuation->_next->_prev = continuation->_prev;
                else
                    _tail = continuation->_prev;
                continuation->_prev = continuation->_next = nullptr;
                continuation->_linked = false;
            }

            Continuation* _head = nullptr;
            Continuation* _tail = nullptr;
            std::exception_ptr _error;
            bool _completed = false;
            bool _canceled = false;
        };

        template <class T>
        class TaskState : public TaskStateBase
        {
        public:
            template <class U>
            void SetValue(U&& value)
            {
                _value.emplace(std::forward<U>(value));
            }

            T Get() const
            {
                RethrowIfFailed();
                return *_value;
            }

        private:
            std::optional<T> _value;
        };

        template <>
        class TaskState<void> : public TaskStateBase
        {
        public:
            void Get() const { RethrowIfFailed(); }
        };

        template <class T>
        using TaskStatePtr = std::shared_ptr<TaskState<T>>;

        template <class T>
        const TaskStatePtr<T>& TaskStateOf(const Task<T>& task) noexcept;

        // The awaiter of a task: resumes its coroutine when the task completes.
        template <class T>
        class TaskAwaiter final : public Continuation
        {
        public:
            explicit TaskAwaiter(TaskStatePtr<T> state) : _state(std::move(state)) {}
            TaskAwaiter(const TaskAwaiter&) = delete;
            TaskAwaiter& operator=(const TaskAwaiter&) = delete;
            ~TaskAwaiter() override { _state->RemoveContinuation(*this); }

            bool await_ready() const noexcept { return _state->IsCompleted(); }
            void await_suspend(std::coroutine_handle<> handle) noexcept
            {
                _handle = handle;
                _state->AddContinuation(*this);
            }
            T await_resume() const { return _state->Get(); }

            std::coroutine_handle<> Continue() override { return _handle; }

        private:
            TaskStatePtr<T> _state;
            std::coroutine_handle<> _handle;
        };

        struct TaskFinalAwaiter
        {
            bool await_ready() const noexcept { return false; }

            template <class Promise>
            std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept
            {
                auto state = std::move(handle.promise().State);
                handle.destroy();
                if (auto next = state->Complete())
                    return TailTransfer(next);
                return std::noop_coroutine();
            }

            void await_resume() const noexcept {}
        };

        template <class T>
        struct TaskPromiseBase
        {
            TaskStatePtr<T> State = std::make_shared<TaskState<T>>();

            std::suspend_never initial_suspend() const noexcept { return {}; }
            TaskFinalAwaiter final_suspend() const noexcept { return {}; }
            void unhandled_exception() noexcept { State->SetError(std::current_exception()); }
        };

        template <class T>
        struct TaskPromise : TaskPromiseBase<T>
        {
            Task<T> get_return_object();

            template <class U = T>
            void return_value(U&& value)
            {
                this->State->SetValue(std::forward<U>(value));
            }
        };

        template <>
        struct TaskPromise<void> : TaskPromiseBase<void>
        {
            Task<void> get_return_object();
            void return_void() const noexcept {}
        };
    }

    // An asynchronous operation. A coroutine returning Task starts at once and runs until its
    // first wait; any number of coroutines may await it; awaiting a completed task does not
    // suspend. A failure is rethrown to every awaiter; cancellation arrives as
    // OperationCanceledException.
    template <class T>
    class Task
    {
    public:
        using promise_type = Detail::TaskPromise<T>;
        using ValueType = T;

        Task() = default;
        explicit Task(Detail::TaskStatePtr<T> state) : _state(std::move(state)) {}

        bool IsValid() const noexcept { return _state != nullptr; }
        bool IsCompleted() const noexcept { return _state && _state->IsCompleted(); }
        bool IsCompletedSuccessfully() const noexcept { return IsCompleted() && !_state->Error(); }
        bool IsFaulted() const noexcept { return _state && _state->IsFaulted(); }
        bool IsCanceled() const noexcept { return _state && _state->IsCanceled(); }
        std::exception_ptr Exception() const noexcept { return _state ? _state->Error() : nullptr; }

        // The result of a completed task; rethrows its failure. Throws
        // InvalidOperationException while the task is still running.
        T Result() const;

        // Lets the task run on; a failure other than cancellation is written to the log.
        void Forget() const;

        auto operator co_await() const noexcept { return Detail::TaskAwaiter<T>(_state); }

    private:
        template <class U>
        friend const Detail::TaskStatePtr<U>& Detail::TaskStateOf(const Task<U>& task) noexcept;

        Detail::TaskStatePtr<T> _state;
    };

    namespace Detail
    {
        // For awaiters of other coroutine kinds.
        template <class T>
        const TaskStatePtr<T>& TaskStateOf(const Task<T>& task) noexcept
        {
            return task._state;
        }
    }

    namespace Detail
    {
        template <class T>
        Task<T> TaskPromise<T>::get_return_object()
        {
            return Task<T>(this->State);
        }

        inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(this->State); }

        [[noreturn]] void ThrowTaskNotCompleted();
        void LogForgottenFailure(std::exception_ptr error) noexcept;

        // A coroutine that owns itself: runs at once and frees its frame when it ends.
        struct Detached
        {
            struct promise_type
            {
                Detached get_return_object() const noexcept { return {}; }
                std::suspend_never initial_suspend() const noexcept { return {}; }
                std::suspend_never final_suspend() const noexcept { return {}; }
                void return_void() const noexcept {}
                void unhandled_exception() const noexcept { LogForgottenFailure(std::current_exception()); }
            };
        };

        template <class T>
        Detached ForgetTask(Task<T> task)
        {
            try
            {
                co_await task;
            }
            catch (const OperationCanceledException&)
            {
            }
            catch (...)
            {
                LogForgottenFailure(std::current_exception());
            }
        }
    }

    template <class T>
    T Task<T>::Result() const
    {
        if (!IsCompleted())
            Detail::ThrowTaskNotCompleted();
        return _state->Get();
    }

    template <class T>
    void Task<T>::Forget() const
    {
        if (_state)
            Detail::ForgetTask(*this);
    }

    // Tasks that are already complete.
    inline Task<> CompletedTask()
    {
        auto state = std::make_shared<Detail::TaskState<void>>();
        state->Complete();
        return Task<>(std::move(state));
    }

    template <class T>
    Task<std::decay_t<T>> FromResult(T&& value)
    {
        auto state = std::make_shared<Detail::TaskState<std::decay_t<T>>>();
        state->SetValue(std::forward<T>(value));
        state->Complete();
        return Task<std::decay_t<T>>(std::move(state));
    }

    template <class T = void>
    Task<T> FromException(std::exception_ptr error)
    {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->SetError(std::move(error));
        state->Complete();
        return Task<T>(std::move(state));
    }

    template <class T = void>
    Task<T> FromCanceled()
    {
        return FromException<T>(std::make_exception_ptr(OperationCanceledException()));
    }
}
