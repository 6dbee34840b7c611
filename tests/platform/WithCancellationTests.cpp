/*
 * Checks how a wrapped task ends: with the result or the exception of the inner task, or cancelled
 * when the token is cancelled first, and that this outcome then stays.
 */
#include "platform/async/WithCancellation.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Platform;

TEST(WithCancellation, PassesTheOutcomeOnUntilTheTokenIsCancelled)
{
    TaskCompletionSource<int> value;
    CancellationTokenSource owner;
    auto passed = WithCancellation(value.GetTask(), owner.Token());
    EXPECT_FALSE(passed.IsCompleted());
    value.TrySetResult(7);
    ASSERT_TRUE(passed.IsCompleted());
    EXPECT_EQ(passed.Result(), 7);

    TaskCompletionSource<> failing;
    auto failed = WithCancellation(failing.GetTask(), owner.Token());
    failing.TrySetException(std::make_exception_ptr(std::runtime_error("no")));
    EXPECT_TRUE(failed.IsFaulted());

    // Cancelled first: the waiter is let go at once, the task runs on without it.
    TaskCompletionSource<int> slow;
    auto cut = WithCancellation(slow.GetTask(), owner.Token());
    owner.Cancel();
    EXPECT_TRUE(cut.IsCanceled());
    EXPECT_TRUE(slow.TrySetResult(1));
    EXPECT_TRUE(cut.IsCanceled());

    // With the token already cancelled, the inner task decides: one that has finished still passes
    // its result on, one that hasn't comes back cancelled at once.
    EXPECT_TRUE(WithCancellation(FromResult(3), owner.Token()).IsCompletedSuccessfully());
    EXPECT_TRUE(WithCancellation(TaskCompletionSource<int>().GetTask(), owner.Token()).IsCanceled());
}
