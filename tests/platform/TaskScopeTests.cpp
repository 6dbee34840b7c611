/*
 * Shows that coroutines belonging to a component end with it. Waiter's members wait on a task and
 * write their steps to a shared trace, which tells a wait that was resumed from one whose frame
 * was merely freed. The tests destroy the owning object, run frames so that this takes effect, and
 * check what later completions or calls still set off. The log is captured as well, since a wait
 * ended this way must leave no error there.
 */
#include "EngineTestSupport.h"

#include "platform/async/Scheduler.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/log/Log.h"

#include <functional>
#include <stdexcept>

using namespace EngineTest;
using namespace Platform;

namespace
{
    // Waits on a source and notes what it saw after the wait; its catch blocks note too.
    class Waiter : public Component
    {
    public:
        // Has to be set before a wait starts, because Note's destructor writes through it even
        // when the coroutine is cut short.
        std::vector<std::string>* trace = nullptr;
        std::string name;

        Task<int> WaitFor(Task<int> source)
        {
            // The frame's locals go with it when the scope ends.
            struct Note
            {
                Waiter* self;
                ~Note() { self->trace->push_back(self->name + " frame freed"); }
            } note{this};
            try
            {
                const int value = co_await source;
                trace->push_back(name + " resumed with " + std::to_string(value));
                // A second place to be stopped at, for the test that destroys the owner after the
                // source has already answered.
                co_await Delay(50);
                trace->push_back(name + " went on after a delay");
                co_return value;
            }
            catch (...)
            {
                // A cancellation thrown into the coroutine would leave this note. A trace with
                // only "frame freed" therefore proves that the frame was destroyed where it stood.
                trace->push_back(name + " caught");
                throw;
            }
        }

        // A wait inside a wait: the outer coroutine awaits another member of the same owner.
        Task<int> WaitThrough(Task<int> source)
        {
            const int value = co_await WaitFor(std::move(source));
            trace->push_back(name + " outer resumed");
            co_return value;
        }
    };

    enum class Outcome
    {
        Completes,
        Fails,
        Abandoned,
    };

    // Ends the source in one of three ways. Abandoned destroys it without an answer, which is why
    // callers hold it in an optional; afterwards that optional is empty.
    void Finish(std::optional<TaskCompletionSource<int>>& source, Outcome outcome)
    {
        switch (outcome)
        {
        case Outcome::Completes:
            source->TrySetResult(7);
            break;
        case Outcome::Fails:
            source->TrySetException(std::make_exception_ptr(std::runtime_error("late failure")));
            break;
        case Outcome::Abandoned:
            source.reset();
            break;
        }
    }

    struct ScopeFixture : EngineFixture
    {
        LogCapture log;

        Waiter& AddWaiter(const std::string& name)
        {
            auto& waiter = scene.CreateObject(name).AddComponent<Waiter>();
            waiter.trace = &trace;
            waiter.name = name;
            return waiter;
        }

        // Counts plain errors and logged exceptions together; warnings do not count.
        std::size_t Errors() const
        {
            std::size_t count = 0;
            for (const auto& entry : log.Entries())
                if (entry.Type == LogType::Error || entry.Type == LogType::Exception)
                    ++count;
            return count;
        }
    };
}

TEST_F(ScopeFixture, AWaitOfADestroyedComponentNeverResumesWhateverItsSourceDoesLater)
{
    const Outcome outcomes[] = {Outcome::Completes, Outcome::Fails, Outcome::Abandoned};
    for (bool nested : {false, true})
        for (Outcome outcome : outcomes)
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(outcome)) + (nested ? " nested" : " direct"));
            trace.clear();
            Waiter& waiter = AddWaiter("waiter");
            std::optional<TaskCompletionSource<int>> source{std::in_place};
            // The coroutine runs up to its first wait within this call, so it is suspended on the
            // source before the owner goes.
            Task<int> wait = nested ? waiter.WaitThrough(source->GetTask()) : waiter.WaitFor(source->GetTask());
            engine.RunFrame();

            SceneObject::Destroy(waiter.Object());
            engine.RunFrame();
            EXPECT_EQ(trace, std::vector<std::string>{"waiter frame freed"}) << "ended where it waited";
            EXPECT_TRUE(wait.IsCanceled()) << "its own awaiters go on";

            // The frame is gone by now, so a source that still listed it as a waiter would resume
            // freed memory here.
            Finish(source, outcome);
            engine.RunFrames(5);
            EXPECT_EQ(trace, std::vector<std::string>{"waiter frame freed"});
            EXPECT_EQ(Errors(), 0u);
        }
}

TEST_F(ScopeFixture, AForgottenWaitEndedByItsOwnerReachesNeitherTheLoopNorTheLog)
{
    Waiter& waiter = AddWaiter("waiter");
    TaskCompletionSource<int> source;
    waiter.Scope().Start(waiter.WaitFor(source.GetTask()));
    // Resumes the coroutine inside this call, so the trace is filled before any frame has run. The
    // coroutine then stops at its delay.
    source.TrySetResult(1);
    ASSERT_EQ(trace, std::vector<std::string>{"waiter resumed with 1"});

    // Destroyed while it waits for a delay that takes no token.
    SceneObject::Destroy(waiter.Object());
    EXPECT_NO_THROW(engine.RunFrames(5));
    EXPECT_EQ(trace, (std::vector<std::string>{"waiter resumed with 1", "waiter frame freed"}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ScopeFixture, TheEndOfOneOwnerLeavesTheWorkOfAnotherAlone)
{
    Waiter& gone = AddWaiter("gone");
    Waiter& stays = AddWaiter("stays");
    TaskCompletionSource<int> source;
    // Both wait on the same source; the one that stays also awaits work of the one that goes.
    Task<int> goneWait = gone.WaitFor(source.GetTask());
    Task<int> staysWait = stays.WaitFor(source.GetTask());
    TaskCompletionSource<int> other;
    Task<int> throughGone = stays.WaitFor(gone.WaitFor(other.GetTask()));

    SceneObject::Destroy(gone.Object());
    engine.RunFrame();
    EXPECT_TRUE(goneWait.IsCanceled());
    EXPECT_FALSE(staysWait.IsCompleted());
    EXPECT_TRUE(throughGone.IsCanceled()) << "the cancellation of the other owner's work reaches it as such";

    // Drops the notes of the cancelled waits, so the list below holds just what the source sets
    // off.
    trace.clear();
    source.TrySetResult(5);
    engine.RunFrames(5);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"stays resumed with 5", "stays went on after a delay", "stays frame freed"}));
    EXPECT_EQ(staysWait.Result(), 5);
}

TEST_F(ScopeFixture, ACallbackBoundToAScopeDoesNothingOnceTheOwnerHasGone)
{
    Waiter& waiter = AddWaiter("waiter");
    int calls = 0;
    // Held by something that outlives the component, like a button elsewhere.
    std::function<void(int)> callback = waiter.Scope().Bind([&calls](int count) { calls += count; });
    // Adds 2 while the owner lives. The later call with 3 would bring the sum to 5 if the scope
    // still let it through.
    callback(2);
    SceneObject::Destroy(waiter.Object());
    engine.RunFrame();
    callback(3);
    EXPECT_EQ(calls, 2);
}
