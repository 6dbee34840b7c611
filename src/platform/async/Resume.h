#pragma once

#include <coroutine>

namespace Platform::Detail
{
    // Resumes a coroutine on this thread. A coroutine that finishes while resumed here hands
    // its waiter back to this call instead of resuming it on top of its own frame, so a long
    // chain of completions runs in constant stack whatever the compiler does with symmetric
    // transfer.
    void Resume(std::coroutine_handle<> handle);

    // For final awaiters: returns the coroutine to continue with by symmetric transfer, or,
    // inside Resume, parks it there and returns a no-op coroutine.
    std::coroutine_handle<> TailTransfer(std::coroutine_handle<> next) noexcept;
}
