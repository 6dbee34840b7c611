/*
 * Joins tasks by awaiting them one after another in a coroutine; the variadic form first turns its
 * tasks into a list of Task<>, so results are dropped.
 */
#pragma once

#include "platform/async/OperationCanceledException.h"
#include "platform/async/Task.h"

#include <exception>
#include <vector>

namespace Platform
{
    // Completes when every task has completed. Fails with the first failure in list order;
    // when none failed but one was cancelled, it is cancelled.
    template <class T>
    Task<> WhenAll(std::vector<Task<T>> tasks)
    {
        std::exception_ptr failure;
        bool cancelled = false;
        for (auto& task : tasks)
        {
            // A failed await is caught so that the loop still waits for the remaining tasks; the
            // outcome is raised after the loop.
            try
            {
                co_await task;
            }
            catch (const OperationCanceledException&)
            {
                cancelled = true;
            }
            catch (...)
            {
                // Later failures are dropped: if tasks 0 and 2 fail, task 0's error is rethrown,
                // even when task 2 failed earlier.
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        if (cancelled)
            throw OperationCanceledException();
    }

    namespace Detail
    {
        inline Task<> IgnoreResult(Task<> task)
        {
            return task;
        }

        template <class T>
        Task<> IgnoreResult(Task<T> task)
        {
            co_await task;
        }
    }

    template <class... T>
    Task<> WhenAll(Task<T>... tasks)
    {
        std::vector<Task<>> all;
        (all.push_back(Detail::IgnoreResult(std::move(tasks))), ...);
        return WhenAll(std::move(all));
    }
}
