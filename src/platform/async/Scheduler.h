#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace Platform
{
    // The main thread's queue of posted work and of waits for a frame or a time. The engine
    // ticks it once per frame; tests tick it by hand. The newest live scheduler is Current().
    class Scheduler
    {
    public:
        // The constructing thread becomes the main thread.
        explicit Scheduler(double startTime = 0.0);
        Scheduler(const Scheduler&) = delete;
        Scheduler& operator=(const Scheduler&) = delete;
        // Cancels the waits still pending and resumes posted switches with cancellation.
        ~Scheduler();

        static Scheduler* Current();

        bool IsMainThread() const;

        // Any thread: runs action on the main thread at the next RunPosted or Tick.
        void Post(std::function<void()> action);

        // Main thread: runs the actions posted before this call.
        void RunPosted();

        // Main thread: a new frame at time (seconds): runs posted actions, then resumes the waits
        // that are due, in the order they started.
        void Tick(double time);

        double Time() const { return _time; }
        std::uint64_t FrameCount() const { return _frame; }

        Task<> NextFrame(CancellationToken token = {});
        Task<> Delay(int milliseconds, CancellationToken token = {});

    private:
        struct Pending
        {
            std::shared_ptr<Detail::TaskState<void>> State;
            std::uint64_t Frame;
            double Due;
            bool ByTime;
            CancellationRegistration Registration;
        };

        Task<> AddWait(std::uint64_t frame, double due, bool byTime, const CancellationToken& token);
        void CancelWait(std::uint64_t id);

        Scheduler* _previous;
        std::thread::id _mainThread;
        double _time;
        std::uint64_t _frame = 0;
        std::uint64_t _nextWait = 1;
        std::map<std::uint64_t, Pending> _waits;

        std::mutex _postMutex;
        std::deque<std::function<void()>> _posted;
    };

    // Waits on the current scheduler. Throws InvalidOperationException when none runs.
    Task<> NextFrame(CancellationToken token = {});
    // Completes once the scheduler's time has moved on by milliseconds; 0 completes at once.
    Task<> Delay(int milliseconds, CancellationToken token = {});

    // co_await SwitchToMainThread(): continues on the main thread; does not suspend when
    // already there.
    class SwitchToMainThread
    {
    public:
        SwitchToMainThread();
        explicit SwitchToMainThread(Scheduler& scheduler) : _scheduler(&scheduler) {}

        bool await_ready() const { return _scheduler->IsMainThread(); }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const
        {
            if (_cancelled)
                throw OperationCanceledException();
        }

    private:
        Scheduler* _scheduler;
        bool _cancelled = false;
    };
}
