/*
 * Steps coroutines by hand: a routine runs until it has to wait, notes in its slot what it waits
 * for and which coroutine to resume, and gives control back to the runner. Run resumes the slots
 * whose frame or time wait is over, while task waits come back through ResumeExternal; both go
 * through Step. Stopping marks a slot dead, and the list is swept once the outermost step or pass
 * has ended, so slots in use keep their addresses.
 */
#include "platform/scene/Routine.h"

#include "platform/async/OperationCanceledException.h"
#include "platform/async/Resume.h"
#include "platform/scene/Clock.h"
#include "platform/log/Log.h"

namespace Platform
{
    namespace Detail
    {
        namespace
        {
            std::uint64_t NowFrame()
            {
                const Clock* clock = Clock::Current();
                return clock ? clock->FrameCount() : 0;
            }

            double NowTime()
            {
                const Clock* clock = Clock::Current();
                return clock ? clock->Time() : 0.0;
            }
        }

        void WaitFrame(RoutineSlot& slot, std::coroutine_handle<> leaf)
        {
            slot.Leaf = leaf;
            slot.Wait = RoutineSlot::WaitKind::Frame;
            // Run skips the slot until its frame number is past this one, so a wait never ends in
            // the frame it began in.
            slot.Frame = NowFrame();
        }

        void WaitTime(RoutineSlot& slot, std::coroutine_handle<> leaf, double seconds)
        {
            slot.Leaf = leaf;
            slot.Wait = RoutineSlot::WaitKind::Time;
            slot.Frame = NowFrame();
            slot.Until = NowTime() + seconds;
        }

        void WaitExternal(RoutineSlot& slot, std::coroutine_handle<> leaf)
        {
            slot.Leaf = leaf;
            slot.Wait = RoutineSlot::WaitKind::External;
        }

        void ResumeExternal(RoutineSlot& slot)
        {
            // A dead slot's coroutine is freed or about to be, so it must not be stepped.
            if (!slot.Dead)
                slot.Runner->Step(slot);
        }
    }

    std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept
    {
        auto& promise = handle.promise();
        // A nested routine hands control back to the one awaiting it; only a root marks the slot
        // done.
        if (promise.Parent)
            return Detail::TailTransfer(promise.Parent);
        // The coroutine stays suspended at its end, so that Step can read its error before
        // destroying it.
        promise.Slot->Done = true;
        return std::noop_coroutine();
    }

    RoutineRunner::~RoutineRunner()
    {
        for (auto& slot : _slots)
            if (!slot.Dead)
                slot.Root.destroy();
    }

    RoutineHandle RoutineRunner::Start(Routine routine)
    {
        auto handle = routine.Release();
        if (!handle)
            return {};
        auto& slot = _slots.emplace_back();
        slot.Id = _nextId++;
        slot.Runner = this;
        slot.Root = handle;
        slot.Leaf = handle;
        // The slot sits in a std::list, so this pointer holds while other slots are added or
        // swept.
        handle.promise().Slot = &slot;
        // Step may finish the routine and free the slot, so the id is copied first.
        RoutineHandle result{slot.Id};
        Step(slot);
        return IsRunning(result) ? result : RoutineHandle{};
    }

    void RoutineRunner::Step(Detail::RoutineSlot& slot)
    {
        ++_depth;
        slot.Running = true;
        slot.Wait = Detail::RoutineSlot::WaitKind::None;
        Detail::Resume(slot.Leaf);
        slot.Running = false;
        // An error from a routine that had already stopped itself is not logged: it takes the
        // branch below.
        if (slot.Done && !slot.Dead)
        {
            // Root has lost its promise type; the address gives back the typed handle.
            auto root = Routine::Handle::from_address(slot.Root.address());
            if (auto error = root.promise().Error)
            {
                try
                {
                    std::rethrow_exception(error);
                }
                catch (const OperationCanceledException&)
                {
                }
                catch (...)
                {
                    Log::Exception(std::current_exception());
                }
            }
            Kill(slot);
        }
        else if (slot.Dead)
        {
            // Stopped itself during this step.
            slot.Root.destroy();
        }
        if (--_depth == 0)
            Sweep();
    }

    void RoutineRunner::Kill(Detail::RoutineSlot& slot)
    {
        if (slot.Dead)
            return;
        slot.Dead = true;
        // A coroutine can't be destroyed in the middle of its own step; Step does it once control
        // is back.
        if (!slot.Running)
            slot.Root.destroy();
        if (_depth == 0)
            Sweep();
    }

    void RoutineRunner::Sweep()
    {
        _slots.remove_if([](const Detail::RoutineSlot& slot) { return slot.Dead; });
    }

    void RoutineRunner::Stop(RoutineHandle handle)
    {
        for (auto& slot : _slots)
            if (slot.Id == handle.Id)
            {
                // Killing may sweep the list, which ends the walk.
                Kill(slot);
                return;
            }
    }

    void RoutineRunner::StopAll()
    {
        // Raised so that Kill doesn't sweep the list while it is being walked.
        ++_depth;
        for (auto& slot : _slots)
            Kill(slot);
        if (--_depth == 0)
            Sweep();
    }

    bool RoutineRunner::IsRunning(RoutineHandle handle) const
    {
        for (const auto& slot : _slots)
            if (slot.Id == handle.Id && !slot.Dead)
                return true;
        return false;
    }

    bool RoutineRunner::Empty() const
    {
        for (const auto& slot : _slots)
            if (!slot.Dead)
                return false;
        return true;
    }

    void RoutineRunner::Run(std::uint64_t frame, double time)
    {
        using Kind = Detail::RoutineSlot::WaitKind;
        ++_depth;
        // Routines started during this pass wait for the next one.
        const std::size_t count = _slots.size();
        auto it = _slots.begin();
        for (std::size_t i = 0; i < count; ++i, ++it)
        {
            auto& slot = *it;
            // Running is true here only when Run is called from inside that routine's own step.
            if (slot.Dead || slot.Running || frame <= slot.Frame)
                continue;
            // The margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
            // still ends a wait until 1.0.
            bool due = (slot.Wait == Kind::Frame) || (slot.Wait == Kind::Time && time >= slot.Until - 1e-9);
            if (due)
                Step(slot);
        }
        if (--_depth == 0)
            Sweep();
    }
}
