/*
 * Implements coroutine tasks around a shared state that holds the outcome and a linked list of
 * waiters. The promise and the Task objects share that state, while the coroutine frame is
 * destroyed when the body ends, before its waiters run. Completing the state resumes the earlier
 * waiters and returns the last one for a tail transfer. A coroutine bound to a scope also links
 * its task waits there, so ending the scope destroys the frame and cancels its task. A value or
 * error must be stored before completion, and nothing here locks.
 */
#pragma once

#include "platform/async/OperationCanceledException.h"
#include "platform/async/Resume.h"

#include <concepts>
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
            // The pointers alone cannot tell whether a node is in a list, since a sole waiter has
            // both of them null too.
            bool _linked = false;
        };

        class TaskStateBase
        {
        public:
            TaskStateBase() = default;
            TaskStateBase(const TaskStateBase&) = delete;
            TaskStateBase& operator=(const TaskStateBase&) = delete;
            // Detaches leftover waiters without running them, so none is left pointing to its
            // former neighbours.
            ~TaskStateBase()
            {
                while (_head)
                    Unlink(_head);
            }

            bool IsCompleted() const noexcept { return _completed; }
            // A cancelled task holds an error as well, so it has to be excluded here; Error()
            // returns the exception in both cases.
            bool IsFaulted() const noexcept { return _completed && _error && !_canceled; }
            bool IsCanceled() const noexcept { return _completed && _canceled; }
            std::exception_ptr Error() const noexcept { return _error; }

            // Stores the error without completing the task. The type behind an exception_ptr is
            // found by throwing it again and catching it, which sorts cancellation from other
            // failures. A null pointer clears an earlier error.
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

            // Appends at the tail, so waiters are served first come, first served. The node is not
            // owned, must not move while linked and must not be linked already. There is no check
            // for completion: a node added after Complete has returned is not run, which is why
            // awaiters ask await_ready first.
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
                // Set before waiters run, so one that reads the task or awaits it again finds it
                // completed.
                _completed = true;
                while (_head)
                {
                    Continuation* next = _head;
                    // Unlinked first because the node usually lies in the waiter's frame, which
                    // may be destroyed while it continues.
                    Unlink(next);
                    // With coroutines A, B and C waiting, A and B are resumed in this loop and C
                    // is returned. A null handle means the waiter has already done its work, so if
                    // C were a callback it would run here and the result would be null.
                    std::coroutine_handle<> handle = next->Continue();
                    if (!handle)
                        continue;
                    if (!_head)
                        return handle;
                    // A resumed waiter may drop its reference to this state, so whoever calls
                    // Complete must hold one until it returns.
                    Resume(handle);
                }
                return nullptr;
            }

            // For code that completes a task from outside a coroutine and so has no frame to
            // transfer from.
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
            // Expects a linked node. A missing neighbour means the node is at that end, so the
            // head or tail moves instead: taking B out of A, B, C joins A and C, and taking out a
            // sole node leaves both ends null.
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
            // Builds the value in place, so T needs no default constructor. Waiters are not told
            // until Complete is called.
            template <class U>
            void SetValue(U&& value)
            {
                _value.emplace(std::forward<U>(value));
            }

            // Returns a copy, because several awaiters may read the same result. The optional is
            // empty until SetValue, so this may only be called on a completed task.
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
            // A frame destroyed in mid-wait takes this awaiter with it, and the task would
            // otherwise keep a pointer to freed memory. After a normal resumption the node is
            // already unlinked and the call does nothing.
            ~TaskAwaiter() override { _state->RemoveContinuation(*this); }

            bool await_ready() const noexcept { return _state->IsCompleted(); }
            void await_suspend(std::coroutine_handle<> handle) noexcept
            {
                _handle = handle;
                _state->AddContinuation(*this);
            }
            T await_resume() const { return _state->Get(); }

            // Hands the coroutine back rather than resuming it, so that Complete can pass the last
            // one on without growing the stack.
            std::coroutine_handle<> Continue() override { return _handle; }

        private:
            // Shared ownership keeps the result alive even when the awaited Task was a temporary
            // or is reassigned during the wait.
            TaskStatePtr<T> _state;
            std::coroutine_handle<> _handle;
        };

        class ScopedWait;

        // The shared part of a TaskScope: whether it has ended, and the waits of its
        // coroutines that are suspended on a task right now.
        class ScopeCore
        {
        public:
            ScopeCore() = default;
            ScopeCore(const ScopeCore&) = delete;
            ScopeCore& operator=(const ScopeCore&) = delete;

            bool IsCancelled() const noexcept { return _cancelled; }
            void Add(ScopedWait& wait) noexcept;
            void Remove(ScopedWait& wait) noexcept;
            // Ends the scope: every suspended coroutine of it is destroyed where it waits.
            void Cancel() noexcept;

        private:
            bool _cancelled = false;
            ScopedWait* _head = nullptr;
        };

        using ScopeCorePtr = std::shared_ptr<ScopeCore>;

        class ScopedWait
        {
        public:
            virtual ~ScopedWait() = default;
            // The scope ended while the coroutine waited: it is destroyed without resuming.
            virtual void Abandon() noexcept = 0;

        private:
            friend class ScopeCore;
            ScopedWait* _prev = nullptr;
            ScopedWait* _next = nullptr;
            bool _linked = false;
        };

        // Inserts at the front, so Cancel reaches the most recent wait first. The node belongs to
        // the awaiter and must not be linked already.
        inline void ScopeCore::Add(ScopedWait& wait) noexcept
        {
            wait._prev = nullptr;
            wait._next = _head;
            wait._linked = true;
            if (_head)
                _head->_prev = &wait;
            _head = &wait;
        }

        inline void ScopeCore::Remove(ScopedWait& wait) noexcept
        {
            // Makes a second removal harmless: an awaiter leaves the list when it continues and
            // tries again in its destructor.
            if (!wait._linked)
                return;
            if (wait._prev)
                wait._prev->_next = wait._next;
            else
                _head = wait._next;
            if (wait._next)
                wait._next->_prev = wait._prev;
            wait._prev = wait._next = nullptr;
            wait._linked = false;
        }

        inline void ScopeCore::Cancel() noexcept
        {
            // Nothing in this class clears the flag, so a scope that has ended stays ended.
            _cancelled = true;
            // Destroying one coroutine may complete others' tasks; they see the flag and end too.
            while (_head)
            {
                // The head is read afresh each round, because abandoning one wait can unlink
                // others and a saved next pointer might lie in a destroyed frame. Frames hold
                // references to this core too, so the caller needs its own until the loop ends.
                ScopedWait* wait = _head;
                // Unlinked before Abandon, which destroys the frame that contains the node.
                Remove(*wait);
                wait->Abandon();
            }
        }

        // Classes whose member coroutines belong to a scope expose it by this name.
        template <class Owner>
        concept TaskScopeOwner = requires(Owner& owner)
        {
            {
                // The return type must match exactly. A BoundScope that returns by value or by
                // non-const reference fails this test, and its coroutines then run without a
                // scope.
                owner.BoundScope()
                } -> std::same_as<const ScopeCorePtr&>;
        };

        // Ends a coroutine of a cancelled scope where it waits: its frame is destroyed (its
        // locals with it) and its task is cancelled, so its own awaiters go on.
        template <class Promise>
        void EndInScope(std::coroutine_handle<> handle) noexcept
        {
            // The awaiter only knows an untyped handle, so Promise must be the promise type of
            // that very coroutine; await_transform picks the matching instance.
            auto typed = std::coroutine_handle<Promise>::from_address(handle.address());
            // Taken out before the frame goes, because the promise lives inside it. The awaiter
            // that called this is destroyed as well, so callers may not touch their members
            // afterwards.
            auto state = std::move(typed.promise().State);
            typed.destroy();
            if (state->IsCompleted())
                return;
            state->SetError(std::make_exception_ptr(OperationCanceledException()));
            // Runs after the destruction, so awaiters continue when the coroutine's locals are
            // already gone.
            state->CompleteAndResume();
        }

        // The awaiter of a task inside a Task coroutine; when the coroutine belongs to a scope,
        // the end of the scope ends the wait and the coroutine with it.
        template <class T>
        class ScopedTaskAwaiter final : public Continuation, public ScopedWait
        {
        public:
            using Ender = void (*)(std::coroutine_handle<>) noexcept;

            ScopedTaskAwaiter(TaskStatePtr<T> state, ScopeCore* scope, Ender end)
                : _state(std::move(state)), _scope(scope), _end(end)
            {
            }
            ScopedTaskAwaiter(const ScopedTaskAwaiter&) = delete;
            ScopedTaskAwaiter& operator=(const ScopedTaskAwaiter&) = delete;
            ~ScopedTaskAwaiter() override
            {
                _state->RemoveContinuation(*this);
                if (_scope)
                    _scope->Remove(*this);
            }

            // In an ended scope even a completed task counts as not ready. That forces the
            // coroutine through await_suspend, which ends it instead of giving it the result.
            bool await_ready() const noexcept { return _state->IsCompleted() && !Ended(); }
            void await_suspend(std::coroutine_handle<> handle) noexcept
            {
                if (Ended())
                {
                    _end(handle);
                    // The frame and this awaiter no longer exist here. Returning from a void
                    // await_suspend touches neither and gives control back to whoever resumed the
                    // coroutine.
                    return;
                }
                _handle = handle;
                // The wait now sits in two lists, the task's and the scope's. Whichever fires
                // first must take it out of the other, or a pointer to it would outlive it.
                _state->AddContinuation(*this);
                if (_scope)
                    _scope->Add(*this);
            }
            T await_resume() const { return _state->Get(); }

            std::coroutine_handle<> Continue() override
            {
                // Leaves the scope before the coroutine runs on; otherwise a Cancel called from
                // that coroutine would destroy the frame it is running in.
                if (_scope)
                    _scope->Remove(*this);
                // Reached when ending a scope destroys one coroutine and that completes a task
                // which another coroutine of the scope awaits. The null result tells Complete that
                // there is nothing to resume.
                if (Ended())
                {
                    _end(_handle);
                    return nullptr;
                }
                return _handle;
            }

            // ScopeCore::Cancel has already unlinked the wait from the scope, so only the task's
            // list is left. This object is gone once _end returns.
            void Abandon() noexcept override
            {
                _state->RemoveContinuation(*this);
                _end(_handle);
            }

        private:
            bool Ended() const noexcept { return _scope && _scope->IsCancelled(); }

            TaskStatePtr<T> _state;
            // Not owning: the promise in the same frame holds the shared pointer and is destroyed
            // after this awaiter. Null means the coroutine has no scope.
            ScopeCore* _scope;
            Ender _end;
            std::coroutine_handle<> _handle;
        };

        template <class T>
        struct IsTask : std::false_type
        {
        };
        template <class T>
        struct IsTask<Task<T>> : std::true_type
        {
        };

        struct TaskFinalAwaiter
        {
            // Has to suspend, because the frame may only be destroyed from await_suspend while the
            // coroutine is suspended.
            bool await_ready() const noexcept { return false; }

            template <class Promise>
            std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept
            {
                // Moved to a local because destroying the frame also destroys the promise and this
                // awaiter. From then on only locals are used.
                auto state = std::move(handle.promise().State);
                // Done before Complete, so the coroutine's parameters are released by the time its
                // awaiters continue.
                handle.destroy();
                // Earlier waiters have run by the time this returns; the last one is continued by
                // transfer. With none left, the no-op coroutine returns control to the resumer.
                if (auto next = state->Complete())
                    return TailTransfer(next);
                return std::noop_coroutine();
            }

            void await_resume() const noexcept {}
        };

        template <class T>
        struct TaskPromise;

        template <class T>
        struct TaskPromiseBase
        {
            TaskStatePtr<T> State = std::make_shared<TaskState<T>>();
            // The scope of the object whose member this coroutine is, if it has one.
            ScopeCorePtr Scope;

            TaskPromiseBase() = default;
            // The language offers the coroutine's arguments to this constructor, with the object
            // first for a member function. A free coroutine whose first parameter is such an owner
            // is therefore bound to its scope too. Other coroutines use the default constructor
            // and leave Scope null.
            template <class Owner, class... Args>
            requires TaskScopeOwner<Owner>
            explicit TaskPromiseBase(Owner& owner, Args&...) : Scope(owner.BoundScope()) {}

            std::suspend_never initial_suspend() const noexcept { return {}; }
            TaskFinalAwaiter final_suspend() const noexcept { return {}; }
            // Only records the exception; the task completes at the final suspension that follows.
            void unhandled_exception() noexcept { State->SetError(std::current_exception()); }

            template <class U>
            ScopedTaskAwaiter<U> await_transform(const Task<U>& task) const noexcept;

            // Awaitables that are not tasks pass through unchanged and are not linked to the
            // scope. A coroutine waiting on one outlasts the end of its scope until it next awaits
            // a task.
            template <class Awaitable>
            requires(!IsTask<std::remove_cvref_t<Awaitable>>::value) Awaitable && await_transform(Awaitable&& awaitable)
            const noexcept { return std::forward<Awaitable>(awaitable); }
        };

        template <class T>
        struct TaskPromise : TaskPromiseBase<T>
        {
            using TaskPromiseBase<T>::TaskPromiseBase;
            Task<T> get_return_object();

            // The default U = T allows a braced co_return value. The value is stored now, and
            // awaiters are resumed only at final suspension.
            template <class U = T>
            void return_value(U&& value)
            {
                this->State->SetValue(std::forward<U>(value));
            }
        };

        template <>
        struct TaskPromise<void> : TaskPromiseBase<void>
        {
            using TaskPromiseBase<void>::TaskPromiseBase;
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

        // Holds no state: the queries below return false or null, Result throws and Forget does
        // nothing. Such a task must not be awaited, since the awaiter dereferences the state.
        Task() = default;
        explicit Task(Detail::TaskStatePtr<T> state) : _state(std::move(state)) {}

        bool IsValid() const noexcept { return _state != nullptr; }
        bool IsCompleted() const noexcept { return _state && _state->IsCompleted(); }
        // Error() is set for failure and cancellation alike, so this one test rules out both.
        bool IsCompletedSuccessfully() const noexcept { return IsCompleted() && !_state->Error(); }
        bool IsFaulted() const noexcept { return _state && _state->IsFaulted(); }
        bool IsCanceled() const noexcept { return _state && _state->IsCanceled(); }
        std::exception_ptr Exception() const noexcept { return _state ? _state->Error() : nullptr; }

        // The result of a completed task; rethrows its failure. Throws
        // InvalidOperationException while the task is still running.
        T Result() const;

        // Lets the task run on; a failure other than cancellation is written to the log.
        void Forget() const;

        // Used by coroutines whose promise does not transform tasks, such as Detached. A wait made
        // this way belongs to no scope.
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
            // Called before the body starts, so the returned task has its share of the state even
            // if the body finishes at once and its frame is freed.
            return Task<T>(this->State);
        }

        inline Task<void> TaskPromise<void>::get_return_object()
        {
            return Task<void>(this->State);
        }

        template <class T>
        template <class U>
        ScopedTaskAwaiter<U> TaskPromiseBase<T>::await_transform(const Task<U>& task) const noexcept
        {
            // The ender follows the waiting coroutine's type, not the awaited one: a Task<int>
            // that awaits a Task<void> passes EndInScope<TaskPromise<int>>.
            return ScopedTaskAwaiter<U>(TaskStateOf(task), Scope.get(), &EndInScope<TaskPromise<T>>);
        }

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

        // Takes the task by value so that its frame keeps the state alive; a reference could
        // dangle as soon as Forget returns at the first suspension.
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
        // The state is new and has no waiters, so the returned handle is null and can be ignored.
        state->Complete();
        return Task<>(std::move(state));
    }

    // Decaying the type makes the task own its value: passing an int variable deduces T as int&
    // but yields a Task<int>.
    template <class T>
    Task<std::decay_t<T>> FromResult(T&& value)
    {
        auto state = std::make_shared<Detail::TaskState<std::decay_t<T>>>();
        state->SetValue(std::forward<T>(value));
        state->Complete();
        return Task<std::decay_t<T>>(std::move(state));
    }

    // For a T other than void the error must not be null, or the task would count as successful
    // while holding no value to read.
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
        // SetError recognises this exception type, so the task reports IsCanceled and not
        // IsFaulted.
        return FromException<T>(std::make_exception_ptr(OperationCanceledException()));
    }
}
