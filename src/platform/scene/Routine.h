/*
 * Declares coroutines that are resumed frame by frame, and the runner that owns the started ones.
 * A Routine owns its suspended coroutine until Start takes the handle into a slot; when awaited it
 * stays the owner and only lends the handle. Each co_await goes through the promise, whose
 * await_transform picks the awaiter. The frame, time and task awaiters write their wait into one
 * slot, which a whole chain of nested routines shares.
 */
#pragma once

#include "platform/async/Task.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <list>
#include <utility>

namespace Platform
{
    // Waits inside a Routine. The engine resumes them in its routine step, after Update.
    struct WaitForNextFrame
    {
    };
    // Scaled time, like every frame-stepped animation.
    struct WaitForSeconds
    {
        // Zero or less still waits for a later frame.
        double Seconds;
    };

    struct RoutineHandle
    {
        // A runner's ids count from 1, so 0 means no routine, or one that ended within Start. Ids
        // are unique only within one runner.
        std::uint64_t Id = 0;
        bool IsValid() const { return Id != 0; }
        bool operator==(const RoutineHandle&) const = default;
    };

    class Routine;
    class RoutineRunner;

    namespace Detail
    {
        // The runner's record of one started routine, reached by awaiters through the promise's
        // Slot pointer.
        struct RoutineSlot
        {
            enum class WaitKind
            {
                // Set by Step before it resumes the coroutine, until that waits again.
                None,
                Frame,
                Time,
                // Run never treats this as due; the awaited task's continuation steps the slot.
                External,
            };

            std::uint64_t Id = 0;
            RoutineRunner* Runner = nullptr;
            // The outermost coroutine, destroyed when the routine ends or is stopped.
            std::coroutine_handle<> Root;
            // The coroutine to resume. When A awaits B and B waits for a frame, Root is A and Leaf
            // is B.
            std::coroutine_handle<> Leaf;
            WaitKind Wait = WaitKind::None;
            // The frame in which the latest frame or time wait began.
            std::uint64_t Frame = 0;
            double Until = 0;
            bool Running = false;
            bool Done = false;
            // Finished or stopped; the slot stays in the list until the next sweep.
            bool Dead = false;
        };

        void WaitFrame(RoutineSlot& slot, std::coroutine_handle<> leaf);
        void WaitTime(RoutineSlot& slot, std::coroutine_handle<> leaf, double seconds);
        void WaitExternal(RoutineSlot& slot, std::coroutine_handle<> leaf);
        void ResumeExternal(RoutineSlot& slot);
    }

    // A frame-stepped routine: a coroutine that waits for frames, seconds, nested routines
    // or tasks. It runs only when started by a component (Component::StartRoutine) or awaited
    // by another routine, and ends when its component is deactivated or destroyed.
    class Routine
    {
    public:
        struct promise_type;
        using Handle = std::coroutine_handle<promise_type>;

        struct FinalAwaiter
        {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle handle) noexcept;
            void await_resume() const noexcept {}
        };

        struct FrameAwaiter
        {
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle handle) const { Detail::WaitFrame(*handle.promise().Slot, handle); }
            void await_resume() const noexcept {}
        };

        struct TimeAwaiter
        {
            double Seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle handle) const { Detail::WaitTime(*handle.promise().Slot, handle, Seconds); }
            void await_resume() const noexcept {}
        };

        struct ChildAwaiter
        {
            Handle Child;
            // An empty or finished child is passed over without suspending, though a finished
            // one's error is still rethrown below.
            bool await_ready() const noexcept { return !Child || Child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept
            {
                // Sharing the slot makes a wait inside the child replace the slot's leaf.
                Child.promise().Slot = parent.promise().Slot;
                Child.promise().Parent = parent;
                // Starts the child at once, within the same step.
                return Child;
            }
            void await_resume() const
            {
                // Errors climb the chain this way, one co_await at a time, until caught or kept in
                // the root's promise for Step.
                if (Child && Child.promise().Error)
                    std::rethrow_exception(Child.promise().Error);
            }
        };

        // Ties a routine to a task: registered as a continuation, it steps the slot when called.
        template <class T>
        class TaskAwaiter final : public Detail::Continuation
        {
        public:
            explicit TaskAwaiter(Detail::TaskStatePtr<T> state) : _state(std::move(state)) {}
            // The task is given this object by reference, so it must stay at one address.
            TaskAwaiter(const TaskAwaiter&) = delete;
            TaskAwaiter& operator=(const TaskAwaiter&) = delete;
            // Stopping a routine in the middle of a wait destroys this awaiter, and the task must
            // not call it after that.
            ~TaskAwaiter() override { _state->RemoveContinuation(*this); }

            bool await_ready() const noexcept { return _state->IsCompleted(); }
            void await_suspend(Handle handle)
            {
                _slot = handle.promise().Slot;
                // The slot has to be ready before the continuation is registered, because the
                // continuation resumes its leaf.
                Detail::WaitExternal(*_slot, handle);
                _state->AddContinuation(*this);
            }
            T await_resume() const { return _state->Get(); }

            std::coroutine_handle<> Continue() override
            {
                // The step may end this awaiter's life, so no member is used after it.
                Detail::ResumeExternal(*_slot);
                return nullptr;
            }

        private:
            Detail::TaskStatePtr<T> _state;
            Detail::RoutineSlot* _slot = nullptr;
        };

        struct promise_type
        {
            // Set by Start for a root and by ChildAwaiter for a nested routine. The body can't run
            // earlier, since initial_suspend holds it back.
            Detail::RoutineSlot* Slot = nullptr;
            std::coroutine_handle<> Parent;
            std::exception_ptr Error;

            Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
            std::suspend_always initial_suspend() const noexcept { return {}; }
            FinalAwaiter final_suspend() const noexcept { return {}; }
            void return_void() const noexcept {}
            // Kept for the awaiting parent or, in a root, for Step.
            void unhandled_exception() noexcept { Error = std::current_exception(); }

            // With await_transform declared, a routine can co_await only the types taken here;
            // others fail to compile.
            FrameAwaiter await_transform(WaitForNextFrame) const noexcept { return {}; }
            TimeAwaiter await_transform(WaitForSeconds wait) const noexcept { return {wait.Seconds}; }
            // The awaiter borrows the handle: the awaited Routine still owns the coroutine and
            // must outlive the wait.
            ChildAwaiter await_transform(Routine&& child) const noexcept { return {child._handle}; }
            ChildAwaiter await_transform(Routine& child) const noexcept { return {child._handle}; }
            template <class T>
            TaskAwaiter<T> await_transform(const Task<T>& task) const
            {
                return TaskAwaiter<T>(Detail::TaskStateOf(task));
            }
        };

        Routine() = default;
        Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
        Routine& operator=(Routine&& other) noexcept
        {
            // Without this check a self-assignment would destroy the coroutine and keep its
            // dangling handle.
            if (this != &other)
            {
                if (_handle)
                    _handle.destroy();
                _handle = std::exchange(other._handle, nullptr);
            }
            return *this;
        }
        Routine(const Routine&) = delete;
        Routine& operator=(const Routine&) = delete;
        ~Routine()
        {
            if (_handle)
                _handle.destroy();
        }

        bool IsValid() const { return static_cast<bool>(_handle); }

    private:
        friend class RoutineRunner;
        explicit Routine(Handle handle) : _handle(handle) {}
        // Passes ownership to the caller, so the destructor no longer frees the coroutine.
        Handle Release() { return std::exchange(_handle, nullptr); }

        Handle _handle;
    };

    // The routines of one owner. Stopping a routine frees it at once, or right after its
    // current step when it stops itself.
    class RoutineRunner
    {
    public:
        RoutineRunner() = default;
        RoutineRunner(const RoutineRunner&) = delete;
        RoutineRunner& operator=(const RoutineRunner&) = delete;
        ~RoutineRunner();

        RoutineHandle Start(Routine routine);
        void Stop(RoutineHandle handle);
        void StopAll();
        bool IsRunning(RoutineHandle handle) const;
        bool Empty() const;

        // Resumes every routine whose wait is over at this frame and scaled time.
        void Run(std::uint64_t frame, double time);

    private:
        friend void Detail::ResumeExternal(Detail::RoutineSlot& slot);

        void Step(Detail::RoutineSlot& slot);
        void Kill(Detail::RoutineSlot& slot);
        void Sweep();

        std::list<Detail::RoutineSlot> _slots;
        std::uint64_t _nextId = 1;
        // How many steps and walks are nested right now; the list may be swept only at 0.
        int _depth = 0;
    };
}
