/*
 * Checks coroutine routines run by the engine: when each step happens, how nested waits follow one
 * another, and what stops them. A Board writes a line at each step, and the tests compare those
 * lines after a known number of frames. StartRoutine runs the first step at once; later steps come
 * with RunFrame or with the completion of an awaited task. The last tests cover the clock that
 * times the waits.
 */
#include "EngineTestSupport.h"

#include "platform/async/TaskCompletionSource.h"
#include "platform/log/Log.h"

using namespace Platform;
using namespace EngineTest;

namespace
{
    // A view that replays steps one frame or one wait at a time.
    class Board : public Component
    {
    public:
        std::vector<std::string> Steps;
        // Where Blink writes; may outlive the board.
        std::vector<std::string>* Blinks = &Steps;

        // Writes before it waits, so the first line appears on starting. It ends one frame after
        // its last line: Blink(2) needs two frames after its start.
        Routine Blink(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                Blinks->push_back("blink " + std::to_string(i));
                co_await WaitForNextFrame{};
            }
        }

        Routine Nothing()
        {
            Steps.push_back("nothing");
            // With no co_await in the body, this is what makes the function a coroutine.
            co_return;
        }

        // Puts a nested routine that takes frames, one that ends at once and a timed wait in a
        // row, so each kind of hand-over shows in Steps.
        Routine Queue(double wait)
        {
            Steps.push_back("first");
            co_await Blink(2);
            co_await Nothing();
            Steps.push_back("after nested");
            co_await WaitForSeconds{wait};
            Steps.push_back("waited");
        }

        Routine AwaitTask(Task<int> task)
        {
            int value = co_await task;
            Steps.push_back("task " + std::to_string(value));
            co_await WaitForNextFrame{};
            Steps.push_back("next");
        }

        Routine Failing()
        {
            co_await WaitForNextFrame{};
            throw std::runtime_error("step failed");
        }

        Routine StopsItself()
        {
            Steps.push_back("stopping");
            // Called from inside the running step: the step goes on to its next co_await, and only
            // then is the routine not resumed.
            StopAllRoutines();
            co_await WaitForNextFrame{};
            Steps.push_back("never");
        }
    };

    struct Routines : EngineFixture
    {
        // Both members are built on the scene of the base fixture, which is constructed before
        // them; the object must come before its board.
        SceneObject& object = scene.CreateObject("board");
        Board& board = object.AddComponent<Board>();
    };
}

TEST_F(Routines, FirstStepRunsAtOnceAndNestedRoutinesRunInOrder)
{
    board.StartRoutine(board.Queue(0.1));
    EXPECT_EQ(board.Steps, (std::vector<std::string>{"first", "blink 0"}));
    engine.RunFrame();
    EXPECT_EQ(board.Steps.back(), "blink 1");
    engine.RunFrame();
    // A nested routine that ends at once continues in the same frame.
    EXPECT_EQ(board.Steps, (std::vector<std::string>{"first", "blink 0", "blink 1", "nothing", "after nested"}));
    // 0.1 s is 6.4 frames: done on the 7th frame after the wait began.
    engine.RunFrames(6);
    EXPECT_EQ(board.Steps.back(), "after nested");
    engine.RunFrame();
    EXPECT_EQ(board.Steps.back(), "waited");
}

TEST_F(Routines, StopWithTheirOwner)
{
    // Each case ends the owner in its own way after two blinks and gives the number of further
    // blinks allowed.
    struct Case
    {
        const char* name;
        std::function<void(SceneObject&, Board&)> end;
        // Destroying waits for the end of the frame, so that frame's step still runs.
        std::size_t stepsAfter;
    };
    const Case cases[] = {
        {"destroyed", [](SceneObject& owner, Board&) { SceneObject::Destroy(owner); }, 1},
        {"deactivated", [](SceneObject& owner, Board&) { owner.SetActive(false); }, 0},
        {"stopped", [](SceneObject&, Board& view) { view.StopAllRoutines(); }, 0},
    };
    for (const auto& c : cases)
    {
        // Kept outside the board, because the destroyed case takes the board away before the lines
        // are counted.
        std::vector<std::string> blinks;
        auto& owner = scene.CreateObject(c.name);
        auto& view = owner.AddComponent<Board>();
        view.Blinks = &blinks;
        view.StartRoutine(view.Blink(100));
        engine.RunFrame();
        // One blink on starting and one from the single frame.
        ASSERT_EQ(blinks.size(), 2u) << c.name;
        c.end(owner, view);
        engine.RunFrames(3);
        EXPECT_EQ(blinks.size(), 2u + c.stepsAfter) << c.name;
    }
}

TEST_F(Routines, InactiveObjectsCannotStartThem)
{
    // Has to exist before the call whose error it is to catch.
    LogCapture log;
    object.SetActive(false);
    auto handle = board.StartRoutine(board.Blink(3));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(board.Steps.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

TEST_F(Routines, AwaitATaskAndOutliveNoOwner)
{
    TaskCompletionSource<int> source;
    board.StartRoutine(board.AwaitTask(source.GetTask()));
    engine.RunFrame();
    // Frames alone do not move a routine that waits for a task.
    EXPECT_TRUE(board.Steps.empty());
    source.TrySetResult(4);
    // No frame was run in between, so the routine goes on inside TrySetResult itself.
    EXPECT_EQ(board.Steps, (std::vector<std::string>{"task 4"}));
    engine.RunFrame();
    EXPECT_EQ(board.Steps.back(), "next");

    // Destroyed while it waits for a task: the later completion finds nobody.
    TaskCompletionSource<int> late;
    auto& other = scene.CreateObject("other").AddComponent<Board>();
    other.StartRoutine(other.AwaitTask(late.GetTask()));
    SceneObject::Destroy(other.Object());
    engine.RunFrame();
    // Nothing is compared afterwards; the point is that completing the task must not resume a
    // routine whose board is gone.
    late.TrySetResult(1);
}

TEST_F(Routines, AFailureIsLoggedAndAStopInsideAStepTakesEffectAfterIt)
{
    LogCapture log;
    auto failing = board.StartRoutine(board.Failing());
    engine.RunFrame();
    // The exception ends the routine and goes to the log, and RunFrame returns as usual.
    EXPECT_FALSE(board.IsRoutineRunning(failing));
    EXPECT_TRUE(log.Contains(LogType::Exception, "step failed"));

    board.StartRoutine(board.StopsItself());
    // One frame would be enough to resume the routine; running two shows that the last line does
    // not come later either.
    engine.RunFrames(2);
    EXPECT_EQ(board.Steps, (std::vector<std::string>{"stopping"}));
}

TEST(Clock, FixedStepsScaledAndUnscaled)
{
    // 64 frames make exactly 1.0 below, so Frame is 1/64. It and its half are exact in binary,
    // which is why the times can be compared for equality.
    Clock clock(Frame);
    clock.BeginFrame();
    EXPECT_EQ(clock.FrameCount(), 1u);
    EXPECT_EQ(clock.Time(), Frame);
    clock.SetTimeScale(0.5);
    for (int i = 0; i < 63; ++i)
        clock.BeginFrame();
    EXPECT_EQ(clock.FrameCount(), 64u);
    EXPECT_EQ(clock.UnscaledTime(), 1.0);
    EXPECT_EQ(clock.UnscaledDeltaTime(), Frame);
    EXPECT_EQ(clock.DeltaTime(), Frame / 2);
    // The first frame keeps its full length, as the scale changed after it: 1/64 + 63/128 =
    // 65/128, or 0.5078125.
    EXPECT_EQ(clock.Time(), Frame + 63 * Frame / 2);
    clock.SetTimeScale(-1);
    clock.BeginFrame();
    // A negative scale counts as zero, so scaled time stands still instead of running backwards.
    EXPECT_EQ(clock.DeltaTime(), 0.0);
}

TEST_F(EngineFixture, TimeIsConstantWithinAFrameAndTasksFollowTheClock)
{
    // Stores two readings a frame, one from each callback, so neighbours in the list belong to the
    // same frame.
    struct Timer : Component
    {
        std::vector<double> seen;
        void Update() override { seen.push_back(Engine::Get().GetClock().Time()); }
        void LateUpdate() override { seen.push_back(Engine::Get().GetClock().Time()); }
    };
    auto& timer = scene.CreateObject("t").AddComponent<Timer>();
    auto delay = Delay(250);
    EXPECT_TRUE(engine.RunUntil([&] { return delay.IsCompleted(); }, 100));
    // 250 ms is a quarter of 64 frames.
    EXPECT_EQ(engine.GetClock().FrameCount(), 16u);
    for (std::size_t i = 0; i < timer.seen.size(); i += 2)
        EXPECT_EQ(timer.seen[i], timer.seen[i + 1]);
    // The condition is never met, so all 3 frames are used up: 16 + 3 = 19.
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 3));
    EXPECT_EQ(engine.GetClock().FrameCount(), 19u);
}

TEST_F(Routines, StoppingOneRoutineLeavesTheOthersRunning)
{
    board.Blinks = &board.Steps;
    const auto first = board.StartRoutine(board.Blink(5));
    board.StartRoutine(board.Blink(5));
    board.StartRoutine(board.Blink(5));
    board.StopRoutine(first);
    EXPECT_FALSE(board.IsRoutineRunning(first));
    // Drops the three lines written on starting, so only those of the next frame are compared.
    board.Steps.clear();
    engine.RunFrame();
    EXPECT_EQ(board.Steps, (std::vector<std::string>{"blink 1", "blink 1"}));
}
