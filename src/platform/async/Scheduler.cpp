/*
 * Holds two kinds of pending work for the main thread: a mutex-guarded queue of posted functions
 * and a map of waits that is used without a lock. Each wait is a task state under a rising id.
 * Tick advances time and frame, runs the posted batch and then completes the due waits, while a
 * cancelled token completes its wait early through CancelWait. A wait leaves the map before it is
 * finished, so it ends only once. A coroutine that switches to the main thread is resumed through
 * the posted queue.
 */
#include "platform/async/Scheduler.h"

#include "platform/async/Resume.h"
#include "utilities/Exceptions.h"

#include <atomic>
#include <vector>

namespace Platform
{
    namespace
    {
        // One pointer for all threads, which lets a coroutine on a worker thread find the main
        // thread's queue.
        std::atomic<Scheduler*> g_current{nullptr};

        Scheduler& RequireCurrent()
        {
            auto* scheduler = Scheduler::Current();
            if (scheduler == nullptr)
                throw Korvane::Utilities::InvalidOperationException("No scheduler is running on this thread.");
            return *scheduler;
        }

        // Resumes the awaiting coroutines before it returns, so callers must expect the map of
        // waits to have changed.
        void Finish(const std::shared_ptr<Detail::TaskState<void>>& state, bool cancelled)
        {
            if (state->IsCompleted())
                return;
            if (cancelled)
                state->SetError(std::make_exception_ptr(OperationCanceledException()));
            state->CompleteAndResume();
        }
    }

    // Remembers the scheduler that was current so that the destructor can bring it back.
    Scheduler::Scheduler(double startTime)
        : _previous(g_current.exchange(this)), _mainThread(std::this_thread::get_id()), _time(startTime)
    {
    }

    Scheduler::~Scheduler()
    {
        // Starts again from the front each time, because a resumed coroutine may add or cancel
        // waits; added ones are cancelled too.
        while (!_waits.empty())
        {
            auto node = _waits.extract(_waits.begin());
            Finish(node.mapped().State, true);
        }
        // Dropping a posted switch resumes its coroutine, which may call Post, so the functions
        // are destroyed after the mutex is released.
        std::deque<std::function<void()>> posted;
        {
            std::lock_guard lock(_postMutex);
            posted.swap(_posted);
        }
        posted.clear();
        Scheduler* self = this;
        // Restores the previous scheduler only if this one is still current; a newer one stays in
        // place.
        g_current.compare_exchange_strong(self, _previous);
    }

    Scheduler* Scheduler::Current()
    {
        return g_current.load();
    }

    bool Scheduler::IsMainThread() const
    {
        return std::this_thread::get_id() == _mainThread;
    }

    void Scheduler::Post(std::function<void()> action)
    {
        std::lock_guard lock(_postMutex);
        _posted.push_back(std::move(action));
    }

    void Scheduler::RunPosted()
    {
        // Taking the whole queue leaves actions posted by these actions for the next call, so an
        // action that reposts itself cannot loop forever.
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(_postMutex);
            batch.swap(_posted);
        }
        while (!batch.empty())
        {
            auto action = std::move(batch.front());
            batch.pop_front();
            action();
        }
    }

    void Scheduler::Tick(double time)
    {
        _time = time;
        // Counted up before posted actions run, so a NextFrame asked by one of them in frame 6 is
        // stored with 6 and comes due in frame 7.
        ++_frame;
        RunPosted();

        // Ids are collected first because resuming a wait may change the map. The map is sorted by
        // id, which gives the order in which the waits started.
        std::vector<std::uint64_t> due;
        for (const auto& [id, wait] : _waits)
        {
            // Never in the frame it was asked in; a delay also waits for its time.
            if (_frame > wait.Frame && (!wait.ByTime || _time >= wait.Due - 1e-9))
                due.push_back(id);
        }
        for (auto id : due)
        {
            // A wait finished earlier in this loop may have led to this one being cancelled.
            auto it = _waits.find(id);
            if (it == _waits.end())
                continue;
            auto node = _waits.extract(it);
            Finish(node.mapped().State, false);
        }
    }

    Task<> Scheduler::NextFrame(CancellationToken token)
    {
        return AddWait(_frame, 0.0, false, token);
    }

    Task<> Scheduler::Delay(int milliseconds, CancellationToken token)
    {
        if (milliseconds < 0)
            throw Korvane::Utilities::ArgumentOutOfRangeException("millisecondsDelay", milliseconds);
        // Tested before the zero case, so a delay of 0 with a cancelled token is cancelled, not
        // completed.
        if (token.IsCancellationRequested())
            return FromCanceled();
        if (milliseconds == 0)
            return CompletedTask();
        // At time 2.0 a delay of 500 is due at 2.5; Tick accepts a time up to 1e-9 early, which
        // absorbs rounding.
        return AddWait(_frame, _time + milliseconds / 1000.0, true, token);
    }

    Task<> Scheduler::AddWait(std::uint64_t frame, double due, bool byTime, const CancellationToken& token)
    {
        if (token.IsCancellationRequested())
            return FromCanceled();
        auto state = std::make_shared<Detail::TaskState<void>>();
        auto id = _nextWait++;
        auto& pending = _waits[id];
        pending.State = state;
        pending.Frame = frame;
        pending.Due = due;
        pending.ByTime = byTime;
        // The callback holds a bare this. Its registration sits in the map entry, so it is
        // unregistered when the wait leaves the map.
        if (token.CanBeCanceled())
            pending.Registration = token.Register([this, id] { CancelWait(id); });
        return Task<>(std::move(state));
    }

    void Scheduler::CancelWait(std::uint64_t id)
    {
        auto it = _waits.find(id);
        if (it == _waits.end())
            return;
        auto node = _waits.extract(it);
        Finish(node.mapped().State, true);
    }

    Task<> NextFrame(CancellationToken token)
    {
        return RequireCurrent().NextFrame(std::move(token));
    }

    Task<> Delay(int milliseconds, CancellationToken token)
    {
        return RequireCurrent().Delay(milliseconds, std::move(token));
    }

    SwitchToMainThread::SwitchToMainThread() : _scheduler(&RequireCurrent())
    {
    }

    void SwitchToMainThread::await_suspend(std::coroutine_handle<> handle)
    {
        // Resumes the coroutine on the main thread; if the scheduler goes away first, resumes it
        // there with cancellation so its frame is not lost.
        struct Resumer
        {
            Resumer(std::coroutine_handle<> handle, bool* cancelled) : Handle(handle), Cancelled(cancelled) {}
            Resumer(const Resumer&) = delete;
            Resumer& operator=(const Resumer&) = delete;

            std::coroutine_handle<> Handle;
            bool* Cancelled;
            bool Ran = false;

            ~Resumer()
            {
                if (!Ran)
                {
                    *Cancelled = true;
                    Detail::Resume(Handle);
                }
            }
        };
        // Shared because std::function needs a copyable callable and Resumer cannot be copied. The
        // flag it points to lies in the awaiter, inside the suspended coroutine's frame.
        auto resumer = std::make_shared<Resumer>(handle, &_cancelled);
        _scheduler->Post([resumer] {
            // Set before resuming, so the destructor does not resume the coroutine a second time.
            resumer->Ran = true;
            Detail::Resume(resumer->Handle);
        });
    }
}
