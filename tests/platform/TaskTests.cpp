/*
 * Pins down the rules of Task and TaskCompletionSource without an engine: one completion counts,
 * waiters go on inside the completing call, and failure or cancellation travels to whoever awaits.
 * The small coroutines at the top start at once and stop at their first unfinished await. A test
 * usually hangs them on a source, completes it and checks the outcome right after. No threads are
 * involved, so the order of calls alone decides each result.
 */
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/WhenAll.h"
#include "platform/log/Log.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;

namespace
{
    Task<int> Twice(Task<int> source)
    {
        int value = co_await source;
        co_return value * 2;
    }

    // The name is taken by value because the frame can outlive the caller's temporary. The trace
    // is only referenced, so the vector has to outlive the coroutine.
    Task<> Record(Task<int> source, std::vector<std::string>& trace, std::string name)
    {
        int value = co_await source;
        trace.push_back(name + "=" + std::to_string(value));
    }

    // The gate puts off the failure, so a test can attach awaiters or forget the task first.
    Task<int> Throwing(Task<> gate)
    {
        co_await gate;
        throw std::runtime_error("board broke");
    }

    Task<int> Immediate(int value)
    {
        co_return value;
    }

    Task<int> SumOfImmediates(int count)
    {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += co_await Immediate(1);
        co_return sum;
    }

    // co_await binds tighter than +, so this adds one to the earlier result.
    Task<int> Link(Task<int> previous)
    {
        co_return co_await previous + 1;
    }

    // The order matters: Result throws for a running or faulted task, so it is asked only after
    // those states are ruled out.
    std::string StatusOf(const Task<int>& task)
    {
        if (!task.IsCompleted())
            return "running";
        if (task.IsCanceled())
            return "canceled";
        if (task.IsFaulted())
            return "faulted";
        return "ok:" + std::to_string(task.Result());
    }
}

TEST(Task, FirstCompletionWins)
{
    enum class Op
    {
        Result1,
        Result2,
        Fail,
        Cancel
    };
    struct Case
    {
        Op first;
        Op second;
        const char* status;
    };
    const Case cases[] = {
        {Op::Result1, Op::Result2, "ok:1"}, {Op::Result1, Op::Fail, "ok:1"},      {Op::Result1, Op::Cancel, "ok:1"},
        {Op::Fail, Op::Result1, "faulted"}, {Op::Fail, Op::Cancel, "faulted"},    {Op::Cancel, Op::Result1, "canceled"},
        {Op::Cancel, Op::Fail, "canceled"}, {Op::Cancel, Op::Cancel, "canceled"},
    };
    auto apply = [](TaskCompletionSource<int>& source, Op op) {
        switch (op)
        {
        case Op::Result1:
            return source.TrySetResult(1);
        case Op::Result2:
            return source.TrySetResult(2);
        case Op::Fail:
            return source.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
        case Op::Cancel:
            return source.TrySetCanceled();
        }
        // None of the listed operations gets here; it gives the lambda a value on the path behind
        // the switch.
        return false;
    };
    for (const auto& c : cases)
    {
        TaskCompletionSource<int> source;
        // Starts waiting before anything is completed, so the first operation itself resumes it.
        // After Result1 it ends with 1 * 2 = 2.
        auto awaiting = Twice(source.GetTask());
        EXPECT_TRUE(apply(source, c.first));
        EXPECT_FALSE(apply(source, c.second));
        EXPECT_EQ(StatusOf(source.GetTask()), c.status);
        // The awaiting coroutine saw the first completion too.
        if (std::string(c.status) == "ok:1")
            EXPECT_EQ(awaiting.Result(), 2);
        else
            EXPECT_EQ(StatusOf(awaiting), c.status);
    }
}

TEST(Task, WaitersResumeInlineInOrderWithTheSameValue)
{
    TaskCompletionSource<int> source;
    std::vector<std::string> trace;
    auto a = Record(source.GetTask(), trace, "a");
    auto b = Record(source.GetTask(), trace, "b");
    auto c = Record(source.GetTask(), trace, "c");
    EXPECT_TRUE(trace.empty());

    // The three waiters run inside this call, in the order they began to wait, which is why
    // "after" comes last.
    source.TrySetResult(7);
    trace.push_back("after");

    EXPECT_EQ(trace, (std::vector<std::string>{"a=7", "b=7", "c=7", "after"}));
    EXPECT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully() && c.IsCompletedSuccessfully());
}

TEST(Task, FailureReachesEveryAwaiter)
{
    TaskCompletionSource<> gate;
    auto failing = Throwing(gate.GetTask());
    auto first = Twice(failing);
    auto second = Twice(failing);
    gate.TrySetResult();
    // One exception serves all three tasks: the failing one and both that awaited it.
    for (const auto* task : {&failing, &first, &second})
    {
        ASSERT_TRUE(task->IsFaulted());
        EXPECT_THROW(task->Result(), std::runtime_error);
    }
}

TEST(Task, ResultOfARunningTaskIsAnError)
{
    TaskCompletionSource<int> source;
    EXPECT_THROW(source.GetTask().Result(), Korvane::Utilities::InvalidOperationException);
}

TEST(Task, AbandonedSourceCancelsItsWaiters)
{
    Task<int> awaiting;
    {
        TaskCompletionSource<int> source;
        awaiting = Twice(source.GetTask());
        // A copy refers to the same source, so it counts as abandoned only when both have gone at
        // the end of the block.
        auto copy = source;
        EXPECT_FALSE(awaiting.IsCompleted());
    }
    EXPECT_TRUE(awaiting.IsCanceled());
}

TEST(Task, WhenAllWaitsForTheSlowestAndCarriesItsFailure)
{
    TaskCompletionSource<> fast;
    TaskCompletionSource<> slow;
    auto all = WhenAll(fast.GetTask(), slow.GetTask());
    fast.TrySetResult();
    EXPECT_FALSE(all.IsCompleted());
    slow.TrySetException(std::make_exception_ptr(std::runtime_error("slow failed")));
    ASSERT_TRUE(all.IsFaulted());
    try
    {
        all.Result();
        // Reached only if Result does not throw.
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "slow failed");
    }
}

TEST(Task, WhenAllOfAListAndOfNothing)
{
    std::vector<TaskCompletionSource<>> sources(3);
    std::vector<Task<>> tasks;
    for (auto& s : sources)
        tasks.push_back(s.GetTask());
    auto all = WhenAll(tasks);
    sources[2].TrySetResult();
    // The sources finish in the order 2, 0, 1. This cancellation does not end the whole early; it
    // shows once sources[1] is done too.
    sources[0].TrySetCanceled();
    EXPECT_FALSE(all.IsCompleted());
    sources[1].TrySetResult();
    EXPECT_TRUE(all.IsCanceled());

    // With nothing to wait for, the combined task is complete at once.
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST(Task, ForgetLogsAFailureButNotACancellation)
{
    LogCapture log;
    TaskCompletionSource<> gate;
    // The task object is dropped here while its coroutine still waits. No one can read the failure
    // later, so it has to go to the log.
    Throwing(gate.GetTask()).Forget();
    TaskCompletionSource<int> cancelled;
    Twice(cancelled.GetTask()).Forget();
    EXPECT_EQ(log.Count(LogType::Exception), 0u);

    gate.TrySetResult();
    cancelled.TrySetCanceled();
    // Both tasks have ended by now, and the count of 1 belongs to the failure alone.
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "board broke"));

    // Already failed when forgotten.
    FromException<int>(std::make_exception_ptr(std::logic_error("late"))).Forget();
    EXPECT_TRUE(log.Contains(LogType::Exception, "late"));
}

TEST(Task, LongChainsDoNotGrowTheStack)
{
    // Deeper than the 100,000 we promise: g++ at -O0 resumes a chain of 200,000 on top of
    // one another unless the task library hands each waiter back to the resuming loop.
    constexpr int depth = 250000;
    // Awaiting completed tasks does not suspend.
    EXPECT_EQ(SumOfImmediates(depth).Result(), depth);

    // A chain of suspended waiters, each resumed as the one before it finishes.
    TaskCompletionSource<int> source;
    Task<int> last = source.GetTask();
    // Each link waits on the task before it, so none can finish until the source does, and last
    // ends up as the far end of the chain.
    for (int i = 0; i < depth; ++i)
        last = Link(last);
    // This one call sets off all 250,000 links, each adding 1 to the 0 given here. If every link
    // resumed the next from within itself, the stack would grow with each step.
    source.TrySetResult(0);
    EXPECT_EQ(last.Result(), depth);
}
