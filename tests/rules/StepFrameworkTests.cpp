/*
 * Runs probe steps through a queue to fix the contract between steps, queue and game. A queue
 * starts from the game's current state, AddStep runs the step at once with a seed drawn from the
 * queue's generator, and Finish hands the last kept step's final state to the game. Finish works
 * once, and only while the game still holds the state the queue started from. States are compared
 * by pointer in many places, so identity matters as well as value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "rules/NumbersStep.h"
#include "rules/PuzzleGame.h"
#include "rules/PuzzleQueue.h"
#include "utilities/Random.h"

using namespace RulesTest;
using Korvane::Puzzles::PuzzleGame;
using Korvane::Puzzles::PuzzleQueue;
using Korvane::Utilities::InvalidOperationException;
using Korvane::Utilities::Random;

namespace
{
    // Adds a score when it makes sense and remembers its seed.
    class ProbeStep : public NumbersStep
    {
    public:
        static constexpr NumbersStepKind StepKind = NumbersStepKind::IncreaseMove;

        ProbeStep(bool makeSense, std::uint64_t score = 0) : NumbersStep(StepKind), _makeSense(makeSense), _score(score)
        {
        }

        // The queue keeps the step only if this is true, but ProcessStep runs in either case.
        bool MakeSense() const override { return _makeSense; }
        std::int32_t seed = -1;

    protected:
        void ProcessStep(std::int32_t s) override
        {
            seed = s;
            if (_score != 0)
            {
                AddScore(_score);
            }
        }

    private:
        bool _makeSense;
        std::uint64_t _score;
    };

    class ProbeGame : public PuzzleGame<INumbersConfig, NumbersState, NumbersCell>
    {
    public:
        // The config is copied into the base rather than moved, because the body still reads it to
        // build the first state.
        explicit ProbeGame(std::shared_ptr<const TestConfig> config) : PuzzleGame(config, 1)
        {
            SetInitialState(Shared(NumbersState(*config)));
        }
    };

    using ProbeQueue = PuzzleQueue<ProbeGame, INumbersConfig, NumbersState, NumbersStep, NumbersCell>;

    // Other exception types pass through and fail the test. When nothing is thrown, the returned
    // text makes the mismatch readable.
    std::string ErrorOf(auto&& action)
    {
        try
        {
            action();
        }
        catch (const InvalidOperationException& e)
        {
            return e.what();
        }
        return "no error";
    }

    struct StepFramework : ::testing::Test
    {
        // Declared before the game, which is built from it. Both share one object, so a test can
        // change the multiplier while the game exists.
        std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();
        ProbeGame game{config};
    };
}

TEST_F(StepFramework, DroppedStepStillConsumesADrawOfTheQueue)
{
    ProbeQueue queue(game, 77);
    auto dropped = std::make_shared<ProbeStep>(false);
    auto kept = std::make_shared<ProbeStep>(true, 4);
    EXPECT_FALSE(queue.AddStep(dropped));
    EXPECT_TRUE(queue.AddStep(kept));

    // A generator with the queue's seed replays its draws: the first went to the dropped step, the
    // second to the kept one.
    Random reference(77);
    EXPECT_EQ(dropped->seed, reference.Next());
    EXPECT_EQ(kept->seed, reference.Next());
    EXPECT_EQ(kept->Initial(), game.State()) << "the dropped step left Final alone";

    const auto steps = queue.Finish();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], kept);
    EXPECT_EQ(game.State(), kept->Final());
    EXPECT_EQ(game.State()->Score(), 4u);
}

TEST_F(StepFramework, EmptyQueueAppliesTheVerySameInitialState)
{
    const auto before = game.State();
    ProbeQueue queue(game, 1);
    EXPECT_TRUE(queue.Finish().empty());
    // This compares pointers: with no steps, the game gets back the same object, not an equal
    // copy.
    EXPECT_EQ(game.State(), before);
}

TEST_F(StepFramework, StepLeavesInitialAloneAndFinalIsAnotherObject)
{
    // The first pass keeps its step, so the second starts from a score of 2 and its dropped step
    // still computes 4 in its own Final.
    for (bool makeSense : {true, false})
    {
        const auto initial = game.State();
        const auto scoreBefore = initial->Score();
        ProbeQueue queue(game, 3);
        auto step = std::make_shared<ProbeStep>(makeSense, 2);
        queue.AddStep(step);
        EXPECT_EQ(step->Initial(), initial);
        EXPECT_NE(step->Final(), initial);
        EXPECT_EQ(initial->Score(), scoreBefore);
        EXPECT_EQ(step->Final()->Score(), scoreBefore + 2);
        queue.Finish();
    }
}

TEST_F(StepFramework, SecondQueueOnTheSameStateFailsToFinish)
{
    // Both queues start from the same state. The first Finish replaces it, so the second queue's
    // base is out of date.
    ProbeQueue first(game, 1), second(game, 2);
    second.AddStep(std::make_shared<ProbeStep>(true, 1));
    first.AddStep(std::make_shared<ProbeStep>(true, 3));
    first.Finish();
    const auto applied = game.State();
    EXPECT_EQ(ErrorOf([&] { second.Finish(); }), "Queue initial state isn't equal to current game state");
    EXPECT_EQ(game.State(), applied);
    // The failed attempt also closed the queue, so a retry reports a different error.
    EXPECT_EQ(ErrorOf([&] { second.Finish(); }), "Can't finish queue because it is already has finished");
}

TEST_F(StepFramework, FinishedQueueRefusesStepsAndASecondFinish)
{
    ProbeQueue queue(game, 1);
    queue.Finish();
    EXPECT_EQ(ErrorOf([&] { queue.AddStep(std::make_shared<ProbeStep>(true)); }),
              "Can't add step to queue because it is already has finished");
    EXPECT_EQ(ErrorOf([&] { queue.Finish(); }), "Can't finish queue because it is already has finished");
}

TEST_F(StepFramework, AddScoreMultipliesAndWraps)
{
    config->scoreMultiplier = 3;
    ProbeQueue queue(game, 1);
    // A power-of-two cell with id 10 scores 2^10 = 1024, and the multiplier of 3 makes that 3072.
    auto step = std::make_shared<ProbeStep>(true, NumbersCell(10, Scoring::PowerOfTwo, Conduct::Normal, 0, 0).Score());
    queue.AddStep(step);
    EXPECT_EQ(step->Final()->Score(), 3072u);

    config->scoreMultiplier = 2;
    // 2^63 times 2 is 2^64, which wraps to 0 in 64 bits, so the total stays at 3072. It also shows
    // that the changed multiplier counts within the same queue.
    auto wrapping = std::make_shared<ProbeStep>(true, std::uint64_t{1} << 63);
    queue.AddStep(wrapping);
    EXPECT_EQ(wrapping->Final()->Score(), 3072u);
}

TEST_F(StepFramework, StepKindsNameTheirClassAndGuardTheirCast)
{
    const ProbeStep step(true);
    const NumbersStep& base = step;
    // The name comes from the step's kind, not its C++ type, so the probe reports the class of the
    // kind it borrows.
    EXPECT_EQ(base.ClassName(), "IncreaseMoveStep");
    EXPECT_EQ(&base.As<ProbeStep>(), &step);
}

TEST_F(StepFramework, StatesStillHeldNeverChangeWhileLaterStepsCopy)
{
    // Later work copies reuse the states nobody holds; one still held (by a kept step, a
    // record or a viewer) must keep its value through many queues, kept and dropped steps.
    std::vector<std::pair<std::shared_ptr<const NumbersState>, std::uint64_t>> held;
    for (int action = 0; action < 12; ++action)
    {
        ProbeQueue queue(game, action);
        for (int s = 0; s < 6; ++s)
        {
            // Steps 2 and 5 of each queue are dropped, which leaves 4 points per queue and 4 * 12
            // = 48 at the end.
            auto step = std::make_shared<ProbeStep>(s % 3 != 2, 1);
            queue.AddStep(step);
            // This picks dropped steps as well as kept ones: in action 0 it holds the finals of
            // steps 0 and 5, and step 5 is dropped.
            if ((action + s) % 5 == 0)
            {
                held.emplace_back(step->Final(), step->Final()->Score());
            }
        }
        auto steps = queue.Finish();
        if (action % 4 == 0)
        {
            // Holds the state a queue started from, which is also the result of the queue before
            // it, if there was one.
            held.emplace_back(steps.front()->Initial(), steps.front()->Initial()->Score());
        }
    }
    ASSERT_EQ(game.State()->Score(), 48u);
    for (const auto& [state, score] : held)
    {
        EXPECT_EQ(state->Score(), score);
    }
}
