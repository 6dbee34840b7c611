/*
 * Checks the coroutine waits, posted calls and cancellation that the scheduler drives, with the
 * tests moving time by hand. Step adds one frame to the clock and ticks, which resumes what is
 * due. NextFrame and Delay take no scheduler argument and find the current one themselves, so one
 * must exist while they are used. A wait ends by a tick, through its token, or when the scheduler
 * goes away.
 */
#include "platform/async/CancellationToken.h"
#include "platform/async/Scheduler.h"
#include "platform/async/Task.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace Platform;

namespace
{
    // A power of two, so adding it up is exact in floating point and a delay can fall precisely on
    // a frame.
    constexpr double Frame = 1.0 / 64.0;

    struct SchedulerTest : ::testing::Test
    {
        Scheduler scheduler;
        double time = 0;

        void Step(int frames = 1)
        {
            for (int i = 0; i < frames; ++i)
            {
                time += Frame;
                scheduler.Tick(time);
            }
        }
    };

    // The loop has no exit of its own: a cancelled wait throws out of it, which ends the task as
    // cancelled. The counter is a reference and has to outlive the task.
    Task<> CountFrames(int& frames, CancellationToken token)
    {
        while (true)
        {
            co_await NextFrame(token);
            ++frames;
        }
    }

    Task<> DelayThen(int ms, bool& done, CancellationToken token = {})
    {
        co_await Delay(ms, token);
        done = true;
    }

    // A scene-object-like owner whose waits must end with it.
    class Blinker : public CancellationOwner
    {
    public:
        int Blinks = 0;
        Task<> Run()
        {
            auto token = OwnerToken();
            while (true)
            {
                // When the owner dies, the wait throws here, so the line after it never touches a
                // destroyed object.
                co_await NextFrame(token);
                ++Blinks;
            }
        }
    };

    // Catches the cancellation itself, so the task then ends normally and the flag is the only
    // sign of it.
    Task<> HopToMain(std::thread::id& resumedOn, bool& cancelled)
    {
        try
        {
            co_await SwitchToMainThread();
            resumedOn = std::this_thread::get_id();
        }
        catch (const OperationCanceledException&)
        {
            cancelled = true;
        }
    }
}

TEST_F(SchedulerTest, NextFrameResumesOnTheFollowingTickOnly)
{
    int frames = 0;
    CancellationTokenSource cts;
    auto loop = CountFrames(frames, cts.Token());
    // Starting the coroutine runs it as far as its first wait, so nothing is counted before a
    // tick.
    EXPECT_EQ(frames, 0);
    Step();
    EXPECT_EQ(frames, 1);
    Step(3);
    EXPECT_EQ(frames, 4);
}

TEST_F(SchedulerTest, CancelledNextFrameLoopEndsByTheNextFrame)
{
    int frames = 0;
    CancellationTokenSource cts;
    auto loop = CountFrames(frames, cts.Token());
    Step(2);
    cts.Cancel();
    Step();
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(loop.IsCanceled());
}

TEST_F(SchedulerTest, DelayCompletesOnTheFirstFrameAtOrPastItsTime)
{
    struct Case
    {
        int ms;
        int framesBefore; // frames at which it is still pending
    };
    // 1/64 s frames: 250 ms is 16 frames exactly; 100 ms lands inside frame 7.
    const Case cases[] = {{250, 15}, {100, 6}, {16, 1}, {2000, 127}};
    for (const auto& c : cases)
    {
        bool done = false;
        auto task = DelayThen(c.ms, done);
        // Time runs on from row to row, and each delay counts from the latest tick. 16 ms is 1.024
        // frames, so it is still pending after one frame and done on the second.
        Step(c.framesBefore);
        EXPECT_FALSE(done) << c.ms;
        Step();
        EXPECT_TRUE(done) << c.ms;
    }
}

TEST_F(SchedulerTest, DelayEdgeCases)
{
    EXPECT_TRUE(Delay(0).IsCompletedSuccessfully());
    // A negative time throws from the call itself and does not come back as a failed task.
    EXPECT_THROW(Delay(-1), Korvane::Utilities::ArgumentOutOfRangeException);

    CancellationTokenSource cancelled;
    cancelled.Cancel();
    EXPECT_TRUE(Delay(100, cancelled.Token()).IsCanceled());

    CancellationTokenSource later;
    bool done = false;
    auto task = DelayThen(1000, done, later.Token());
    Step(2);
    later.Cancel();
    // No tick since Cancel, so cancelling ends the delay at once and does not wait for a frame.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(done);
}

TEST_F(SchedulerTest, DestroyingTheOwnerEndsItsWaits)
{
    auto blinker = std::make_unique<Blinker>();
    auto run = blinker->Run();
    Step(3);
    EXPECT_EQ(blinker->Blinks, 3);
    blinker.reset();
    EXPECT_TRUE(run.IsCanceled());
    // Further ticks must find nothing left to resume, now that the object is gone.
    Step(2);
}

TEST_F(SchedulerTest, PostFromAnotherThreadRunsOnTheNextTickOnTheMainThread)
{
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] { scheduler.Post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
    worker.join();
    // The worker has finished, so an empty list shows that Post queued the call and did not run it
    // on the spot. The list needs no lock, as the main thread alone writes to it.
    EXPECT_TRUE(ranOn.empty());
    Step();
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
}

TEST_F(SchedulerTest, SwitchToMainThreadFromAWorker)
{
    std::thread::id resumedOn;
    bool cancelled = false;
    EXPECT_TRUE(scheduler.IsMainThread());
    // On the main thread it does not suspend.
    HopToMain(resumedOn, cancelled);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());

    // Reset to an id that belongs to no thread, so the result of the first hop cannot pass for the
    // second.
    resumedOn = {};
    Task<> hop;
    std::thread worker([&] { hop = HopToMain(resumedOn, cancelled); });
    // Joining first makes it safe to read hop here, since the worker assigned it.
    worker.join();
    EXPECT_FALSE(hop.IsCompleted());
    Step();
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(hop.IsCompletedSuccessfully());
}

TEST(Scheduler, GoingAwayCancelsWhatStillWaits)
{
    // Declared outside the block because the tasks have to outlive the scheduler to be asked how
    // they ended.
    Task<> frame;
    Task<> delay;
    Task<> hop;
    std::thread::id resumedOn;
    bool cancelled = false;
    {
        Scheduler scheduler;
        frame = NextFrame();
        delay = Delay(5000);
        std::thread worker([&] { hop = HopToMain(resumedOn, cancelled); });
        worker.join();
    }
    EXPECT_TRUE(frame.IsCanceled());
    EXPECT_TRUE(delay.IsCanceled());
    // The flag is checked in place of the hop task, whose coroutine catches the exception.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Scheduler::Current(), nullptr);
    EXPECT_THROW(NextFrame(), Korvane::Utilities::InvalidOperationException);
}

TEST(Cancellation, CallbacksRunOnceInOrderAndMayUnregisterOthers)
{
    CancellationTokenSource cts;
    std::vector<int> calls;
    // Declared ahead of the first callback, which refers to it, but filled in afterwards. By the
    // time Cancel runs the callbacks it holds the second registration, so the first can still take
    // that one out, and 2 is missing from the list.
    CancellationRegistration second;
    auto first = cts.Token().Register([&] {
        calls.push_back(1);
        second.Dispose();
    });
    second = cts.Token().Register([&] { calls.push_back(2); });
    auto third = cts.Token().Register([&] { calls.push_back(3); });
    cts.Cancel();
    // The second call finds the token already cancelled and runs nothing again.
    cts.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // Registering on a cancelled token runs at once.
    auto late = cts.Token().Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls.back(), 4);
    EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), OperationCanceledException);
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST(Cancellation, LinkedSourceFollowsAnyOfItsTokens)
{
    CancellationTokenSource a;
    CancellationTokenSource b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token()});
    EXPECT_FALSE(linked.IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    // The link goes one way: cancelling b reaches the linked source but not the other token.
    EXPECT_FALSE(a.IsCancellationRequested());
}
