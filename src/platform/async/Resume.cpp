/*
 * Resumes coroutines in a loop rather than nested: a finishing coroutine leaves its successor in a
 * thread-local slot that the loop reads once the stack has unwound.
 */
#include "platform/async/Resume.h"

namespace Platform::Detail
{
    namespace
    {
        thread_local std::coroutine_handle<>* t_parked = nullptr;
    }

    void Resume(std::coroutine_handle<> handle)
    {
        std::coroutine_handle<> parked;
        // A nested Resume gets its own slot, and the outer loop's slot is put back at the end.
        auto* outer = t_parked;
        t_parked = &parked;
        while (handle)
        {
            handle.resume();
            handle = parked;
            parked = nullptr;
        }
        t_parked = outer;
    }

    std::coroutine_handle<> TailTransfer(std::coroutine_handle<> next) noexcept
    {
        // The slot holds one handle, so with no loop running or the slot taken the transfer is
        // direct.
        if (t_parked != nullptr && !*t_parked)
        {
            *t_parked = next;
            return std::noop_coroutine();
        }
        return next;
    }
}
