/*
 * Checks how the board replays the step queues that the rules engine answers: what is saved and
 * when, which states are shown on the way, how long steps last, and what happens to refused or
 * failing queues. The game computes a whole queue at once and is then ahead of the board, which
 * catches up frame by frame. A queue must therefore start from the state the board shows, and a
 * new one has to wait until the board is idle. ReplayFixture records the board's events and offers
 * helpers that play a single step, or a queue up to a chosen step.
 */
#include "ScreenTestSupport.h"

#include "platform/scene/Animator.h"
#include "platform/log/Log.h"
#include "rules/ExplodeCellStep.h"
#include "rules/NormalizePotStep.h"
#include "rules/NumbersUtils.h"
#include "rules/ShrinkCellsStep.h"
#include "rules/ShuffleGridStep.h"

#include <cmath>

using namespace ScreenTest;
using Korvane::Puzzles::Numbers::Conduct;
using Korvane::Puzzles::Numbers::NumbersStepKind;
using Korvane::Puzzles::Numbers::Scoring;

namespace
{
    struct ReplayFixture : BoardFixture
    {
        std::vector<std::string> order;
        std::vector<std::uint64_t> scores;
        Platform::Subscription finished;
        Platform::Subscription noMoves;
        Platform::Subscription scored;

        // Records the board's events from now on.
        void Watch()
        {
            order.clear();
            scores.clear();
            finished = Board().OnVisualizationFinished.Subscribe([this](const NumbersSteps&) {
                order.push_back("finished");
                EXPECT_FALSE(Board().Visualizing()) << "handlers may start the next queue";
            });
            noMoves = Board().OnNoMoreMoves.Subscribe([this] { order.push_back("no moves"); });
            scored = Board().OnBoardScoreChanged.Subscribe([this](std::uint64_t score) { scores.push_back(score); });
        }

        // Lets a test read the events of its opening queue without calling Watch itself, as the
        // test with no move left does. Tests that call Watch again after Start drop the opening's
        // events and see just their own.
        void Started() override { Watch(); }

        // Plays one step on its own and answers the seconds it took, to the frame.
        double Time(const std::shared_ptr<const Korvane::Puzzles::Numbers::NumbersStep>& step)
        {
            // The step becomes a queue of its own, so the board must already show the step's
            // Initial state. Frames are counted until the board is idle, and the limit of 640
            // keeps a stuck step from hanging the test; it then comes back as a time far too long
            // for the expected one.
            Board().VisualizeSteps({step});
            int frames = 0;
            while (Board().Visualizing() && frames < 64 * 10)
            {
                engine.RunFrame();
                ++frames;
            }
            return frames * Frame;
        }

        // Plays a queue step by step up to (not including) the first step of a kind.
        std::shared_ptr<const Korvane::Puzzles::Numbers::NumbersStep> PlayUpTo(const NumbersSteps& steps,
                                                                               NumbersStepKind kind)
        {
            for (const auto& step : steps)
            {
                if (step->Kind() == kind)
                {
                    return step;
                }
                // Playing the earlier steps one by one leaves the board on the state from which
                // the returned step starts, so the caller can play that step alone and measure it.
                Time(step);
            }
            // By now the whole queue has been played. The failure is recorded without leaving the
            // test, so the caller gets a null step and has to check for it.
            ADD_FAILURE() << "no step of that kind";
            return nullptr;
        }

        // Any cell of a group.
        std::optional<Coordinate> GroupedCell()
        {
            for (const Coordinate p : State().GetPlayableCoords())
            {
                // Frozen cells are passed over, so the answer can be given to ShrinkGroup as a tap
                // that merges.
                if (State()[p].InGroup() && !State()[p].IsFrozen())
                {
                    return p;
                }
            }
            return std::nullopt;
        }
    };
}

TEST_F(ReplayFixture, ANewGameGrowsInAndTheViewsShowTheState)
{
    // Build without Start leaves the opening queue to the test, which can then look at the board
    // while that queue is still playing.
    Build(21);
    Watch();
    const auto steps = game->InitializeGame(nullptr);
    Board().VisualizeSteps(steps);
    EXPECT_TRUE(Board().Visualizing());
    EXPECT_EQ(profileChanges, (std::vector<std::string>{"state", "other"})) << "saved before anything moves";
    // Saving does not wait for the replay: the profile already holds the last step's Final before
    // a single frame has run, while the board still has the whole queue to show.
    EXPECT_EQ(profile.PuzzleState(), steps.back()->Final());
    ASSERT_TRUE(profile.PuzzleStateHistory());
    EXPECT_EQ(profile.PuzzleStateHistory()->size(), game->RecordedStates().size());
    EXPECT_EQ(profile.LastMaxCreatedId(), steps.back()->Final()->MaxCreatedId());
    Settle();
    EXPECT_EQ(Board().State(), game->State());
    EXPECT_TRUE(ViewsMatch(*this, State()));
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
    EXPECT_EQ(order, std::vector<std::string>{"finished"});
}

TEST_F(ReplayFixture, EveryStepCommitsItsFinalStateAndScore)
{
    Start(33);
    Watch();
    const auto cell = GroupedCell();
    ASSERT_TRUE(cell);
    const auto steps = game->ShrinkGroup(*cell);
    ASSERT_FALSE(steps.empty());
    Board().VisualizeSteps(steps);
    // The shown state moves forward through the steps' Finals, each with its score.
    std::ptrdiff_t shown = -1;
    std::vector<std::string> problems;
    engine.RunUntil(
        [&] {
            // The predicate runs again and again while the queue plays, so it doubles as a probe:
            // it looks up which step's Final is on show and compares its place with the last one
            // seen. Steps may be skipped between two looks; going backwards is the error.
            const auto at = std::find_if(steps.begin(), steps.end(),
                                         [&](const auto& step) { return step->Final() == Board().State(); });
            if (at != steps.end())
            {
                const auto index = at - steps.begin();
                if (index < shown)
                {
                    problems.push_back("went back to " + (*at)->ClassName());
                }
                shown = index;
                if (Board().BoardScore() != (*at)->Final()->Score())
                {
                    problems.push_back("score after " + (*at)->ClassName());
                }
            }
            else if (Board().State() != steps.front()->Initial())
            {
                // Problems are collected rather than expected on the spot, so one that lasts many
                // frames does not flood the output; the first is reported at the end.
                problems.push_back("a state of no step");
            }
            return !Board().Visualizing();
        },
        64 * 10);
    // The index starts at -1 for nothing shown. A queue of three steps ends with index 2, and 2 +
    // 1 equals its size, which proves that the last Final was reached.
    const auto next = static_cast<std::size_t>(shown + 1);
    EXPECT_EQ(next, steps.size());
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    engine.RunFrames(24);
    EXPECT_TRUE(ViewsMatch(*this, State()));
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
}

TEST_F(ReplayFixture, RefusedQueuesAreLoggedAndNeitherSavedNorPlayed)
{
    Start(8);
    profileChanges.clear();
    Platform::LogCapture log;
    // An empty queue is dropped without a word: the exact list of errors below has no entry for
    // it, and the profile is not touched.
    Board().VisualizeSteps({});
    const auto cell = GroupedCell();
    ASSERT_TRUE(cell);
    const auto first = game->ShrinkGroup(*cell);
    Board().VisualizeSteps(first);
    ASSERT_TRUE(Board().Visualizing());
    Board().VisualizeSteps(first);
    Settle();
    // A queue made from a state the board does not show.
    const auto stale = first;
    // The board now shows the last Final of this queue, while the queue's first step starts from
    // the state before the merge, so playing it again is refused for its start and not for being
    // busy.
    Board().VisualizeSteps(stale);
    std::vector<std::string> errors;
    for (const auto& entry : log.Entries())
    {
        if (entry.Type == Platform::LogType::Error)
        {
            errors.push_back(entry.Message);
        }
    }
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "Can't start new visualization queue because there another one in processing",
                  "Can't start new visualization queue because initial queue state isn't equal to current board "
                  "state"}));
    EXPECT_EQ(profileChanges, (std::vector<std::string>{"state", "other"})) << "only the played queue was saved";
    EXPECT_FALSE(Board().Visualizing());
}

TEST_F(ReplayFixture, AMergeOfThreeInALineSlidesLayerByLayerIntoTheTappedCell)
{
    StartOn({{1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {1, 3, 3, 3, 1}, {2, 1, 2, 1, 2}});
    // Rows are listed from the top, so y = 1 is the third row and the three cells of level 3 lie
    // at x = 1 to 3. The cell at x = 3 is two steps from the tap: it slides onto x = 2 in the
    // first layer, and the second layer goes from there to x = 1.
    const Coordinate tapped(1, 1);
    ASSERT_TRUE(State()[tapped].InGroup());
    CellObject* far = Cells().Find({3, 1});
    CellObject* middle = Cells().Find({2, 1});
    // The far view is destroyed during the replay, which leaves the plain pointer dangling. The
    // weak reference can still be asked afterwards.
    const auto farAlive = far->Object().WeakRef();
    const auto steps = game->ShrinkGroup(tapped);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                            [](const auto& step) { return step->Kind() == NumbersStepKind::ShrinkCells; }),
              2)
        << "two layers";
    Board().VisualizeSteps(steps);
    // Half a layer in: the far cell is half way to the middle one, drawn under it.
    engine.RunFrames(3);
    const auto farAt = Platform::Transform::Of(far->Object()).LocalPosition();
    EXPECT_GT(farAt.x, Settings().GetCellPosition({2, 1}).x);
    EXPECT_LT(farAt.x, Settings().GetCellPosition({3, 1}).x);
    for (const auto* renderer : far->Object().GetComponentsInChildren<Platform::Renderer>(true))
    {
        EXPECT_EQ(renderer->SortingLayerName(), BoardSettings::SlideLayer);
    }
    // A layer moves on its own: the nearer cell stays in place until the farther one has reached
    // it.
    EXPECT_EQ(Platform::Transform::Of(middle->Object()).LocalPosition(), Settings().GetCellPosition({2, 1}));
    // Eight frames in all take the replay past the end of the first layer.
    engine.RunFrames(5);
    EXPECT_TRUE(farAlive.expired()) << "the far cell is gone after its layer";
    Settle();
    EXPECT_EQ(services.Count(SoundType::CellsMove), 0) << "a merge never plays the falling sound";
    // Level 3 shows 8 and the merge raises the tapped cell by one level, so three 8s become 16 and
    // not their sum of 24.
    EXPECT_EQ(Cells()[tapped].ScoreText(), "16");
    EXPECT_TRUE(ViewsMatch(*this, State()));
}

TEST_F(ReplayFixture, AMergeIntoAMagnetShapePlaysItsSoundAndLogsItsShape)
{
    Korvane::Puzzles::Numbers::MagnetSchema line;
    line.Id = "line_of_three";
    // The shape is given from its own origin, while the group lies at x = 1 to 3 and y = 1; the
    // match goes by form and not by place. The list is replaced before the game starts, so this
    // line is the sole shape that can make a magnet.
    line.Coords = {{0, 0}, {1, 0}, {2, 0}};
    config->magnetSchemas = {line};
    StartOn({{1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {1, 3, 3, 3, 1}, {2, 1, 2, 1, 2}});
    Play(game->ShrinkGroup({2, 1}));
    EXPECT_EQ(services.Count(SoundType::MagnetCreation), 1);
    EXPECT_EQ(services.Count("Magnet_Obtained"), 1);
    EXPECT_TRUE(State()[Coordinate(2, 1)].IsMagnet());
    EXPECT_TRUE(ViewsMatch(*this, State()));
}

TEST_F(ReplayFixture, ABombQueuePlaysTheFallingSoundOnceAndAddsEachCellsScoreAsItGoes)
{
    Start(12);
    Watch();
    services.Sounds.clear();
    scores.clear();
    const auto steps = game->ExplodeCell({2, 3});
    Play(steps);
    // The sum accepts either sound for the blast, but not both and not the same one twice.
    EXPECT_EQ(services.Count(SoundType::BombExplosion) + services.Count(SoundType::Unfreeze), 1);
    EXPECT_EQ(services.Count(SoundType::CellsMove), 1);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.back(), State().Score());
    // Equal neighbours pass as well; what is ruled out is a score that drops on the way to the
    // final one.
    EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
    EXPECT_TRUE(ViewsMatch(*this, State()));
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
}

// A connector folds into its cell when the group breaks; under a bursting cell it must be
// gone before the cell has shrunk, or it shows as a tile without a number.
TEST_F(ReplayFixture, TheConnectorsOfBurstCellsGoBeforeTheCellsHaveShrunk)
{
    Start(12);
    const auto explode = PlayUpTo(game->ExplodeCell({2, 3}), NumbersStepKind::ExplodeCell);
    ASSERT_NE(explode, nullptr);
    const auto& destroyed = *explode->As<Korvane::Puzzles::Numbers::ExplodeCellStep>().Destroyed();
    const auto grouped = [&](const Korvane::Puzzles::Numbers::DestroyedCell& d) {
        return explode->Initial()->Cells().Get({d.x, d.y}).InGroup();
    };
    // The seed and the blast cell have to break a group, or the connector check below would pass
    // without having looked at anything. This guards the setup if the generation of boards
    // changes.
    ASSERT_TRUE(std::any_of(destroyed.begin(), destroyed.end(), grouped)) << "the blast breaks a group";
    Board().VisualizeSteps({explode});
    // Until the bursting views are hidden (0.22 s), after the connectors' fade (0.1 s).
    for (int frame = 0; frame < 13; ++frame)
    {
        engine.RunFrame();
    }
    for (const CellConnector* connector : Connectors().Connectors())
    {
        for (const auto& d : destroyed)
        {
            EXPECT_FALSE(connector->Enabled() && connector->Anchor() == Coordinate(d.x, d.y))
                << "connector " << connector->Object().Name() << " at " << d.x << "," << d.y;
        }
    }
    // Plays the step to its end, so the fixture is not torn down in the middle of a replay.
    while (Board().Visualizing())
    {
        engine.RunFrame();
    }
}

TEST_F(ReplayFixture, WithNoMoveLeftTheFinishCameFirstThenTheWarningThenTheEvent)
{
    // Every cell alone, no magnet: no move.
    StartOn({{1, 2, 1}, {2, 1, 2}, {1, 2, 1}});
    EXPECT_FALSE(State().HasMoves());
    EXPECT_EQ(order, (std::vector<std::string>{"finished", "no moves"}));
    ASSERT_FALSE(services.Haptics.empty());
    EXPECT_EQ(services.Haptics.back(), HapticTypes::Warning);
}

namespace
{
    // A fixture made by hand, one per case.
    struct TimingRun : ReplayFixture
    {
        // TestBody is pure virtual in the test base class, so an empty one is needed to create the
        // fixture by hand. GoogleTest does not run SetUp or TearDown on such an object; its
        // constructor and the Start calls have to be enough.
        void TestBody() override {}
    };
}

TEST(ReplayTiming, StepsLastWhatTheirRulesSay)
{
    struct Case
    {
        const char* Name;
        std::function<double(ReplayFixture&)> Measure;
        // A function and not a number, because the shuffle's length is known only after Measure
        // has stored it in shuffleLength. Expected must therefore be called second, as the loop
        // below does.
        std::function<double(ReplayFixture&)> Expected;
    };
    const auto longestShuffle = [](const Korvane::Puzzles::Numbers::NumbersStep& step, BoardSettings& settings) {
        float longest = 0;
        for (const auto& move : *step.As<Korvane::Puzzles::Numbers::ShuffleGridStep>().Moves())
        {
            longest = std::max(longest,
                               (settings.GetCellPosition(move.To) - settings.GetCellPosition(move.From)).Magnitude());
        }
        // ShuffleSpeed is used as seconds per unit of distance, not units per second: at 0.1, a
        // travel of 3 units takes 0.3 s. All cells start together, so the longest path decides.
        return longest * settings.ShuffleSpeed();
    };
    double shuffleLength = 0;
    const Case cases[] = {
        {"a shuffle lasts its longest travel",
         [&](ReplayFixture& f) {
             f.Start(4);
             const auto step = f.PlayUpTo(f.game->ShuffleGrid(false), NumbersStepKind::ShuffleGrid);
             shuffleLength = longestShuffle(*step, f.Settings());
             return f.Time(step);
         },
         [&](ReplayFixture&) { return shuffleLength; }},
        {"a switch of neighbours: the connectors, then one unit of travel",
         [](ReplayFixture& f) {
             f.Start(4);
             return f.Time(f.game->SwitchCells({1, 1}, {1, 2}).front());
         },
         [](ReplayFixture&) { return 0.1 + 0.1; }},
        {"a board thaw",
         [](ReplayFixture& f) {
             f.StartOn({{1, -2, 1}, {2, 1, -2}, {3, 3, 3}});
             return f.Time(f.game->UnfreezeGrid().front());
         },
         [](ReplayFixture&) { return 0.5; }},
        {"an undo waits one board step after the stripped board",
         [](ReplayFixture& f) {
             f.Start(4);
             const auto cell = f.GroupedCell();
             f.Play(f.game->ShrinkGroup(*cell));
             const auto steps = *f.game->UndoGrid();
             // The steps before UndoState are played first and are not part of the time, so what
             // is measured is the wait of that one step.
             const auto step = f.PlayUpTo(steps, NumbersStepKind::UndoState);
             return f.Time(step);
         },
         [](ReplayFixture&) { return 0.1; }},
        {"a slower configuration slows the board",
         [](ReplayFixture& f) {
             // Must be set before Start. One of the switch's two parts follows this value and the
             // other stays at 0.1 s, so the total goes from 0.2 to 0.4 s and not to 0.6.
             f.puzzle.IterationTime = 0.3f;
             f.Start(4);
             return f.Time(f.game->SwitchCells({1, 1}, {1, 2}).front());
         },
         [](ReplayFixture&) { return 0.3 + 0.1; }},
    };
    for (const Case& c : cases)
    {
        // A fresh fixture for each case, so neither the board nor a changed timing leaks into the
        // next one.
        TimingRun f;
        const double took = c.Measure(f);
        // Times are whole frames, so a step can end up to a frame late; half a frame more is left
        // for rounding.
        EXPECT_NEAR(took, c.Expected(f), 1.5 * Frame) << c.Name;
    }
}

TEST_F(ReplayFixture, APotNormalisationRemovesCellsWithShrinkingPauses)
{
    // Three cells of level 1 under a window that now starts at 2.
    StartOn({{2, 3, 2}, {1, 2, 1}, {3, 1, 3}}, {}, 2);
    auto step = std::make_shared<Korvane::Puzzles::Numbers::NormalizePotStep>();
    // The step is made by hand from the state on show, which lets it be played as a queue of its
    // own without a move that would cause it.
    step->CalculateFinalGrid(config, Board().State(), 1);
    ASSERT_TRUE(step->MakeSense());
    ASSERT_EQ(step->Destroyed()->Count(), 3u);
    std::vector<int> removedAt;
    int frame = 0;
    auto removed = Cells().OnCellRemoved.Subscribe([&](CellObject*) { removedAt.push_back(frame); });
    Board().VisualizeSteps({step});
    while (Board().Visualizing() && frame < 200)
    {
        ++frame;
        engine.RunFrame();
    }
    ASSERT_EQ(removedAt.size(), 3u);
    // The counter is still 0 while VisualizeSteps runs, so the first cell goes at once, inside
    // that call and before any frame.
    EXPECT_EQ(removedAt[0], 0);
    // Each pause is nine tenths of the one before: 0.075, then 0.0675, then 0.06075 s. The last
    // one follows the third removal, so the step ends about 0.203 s after it began.
    EXPECT_NEAR((removedAt[1] - removedAt[0]) * Frame, 0.075, Frame);
    EXPECT_NEAR((removedAt[2] - removedAt[1]) * Frame, 0.0675, Frame);
    EXPECT_NEAR((frame - removedAt[2]) * Frame, 0.06075, Frame);
}

TEST_F(ReplayFixture, AMagnetPullsNearCellsSoonerInProportionToTheirSquaredDistance)
{
    // The magnet at (1, 3) on level 3; cells of level 1 at squared distances 1 and 4.
    StartOn({{2, 1, 2}, {1, 3, 2}, {2, 2, 3}, {3, 1, 2}, {2, 3, 2}}, {{1, 3}});
    // The tap that would arm the magnet's view is missing here, since the move is asked of the
    // game directly; the view is put into its active state by hand.
    Cells()[Coordinate(1, 3)].Magnet().Activate();
    const auto steps = *game->ActivateMagnet({1, 3}, 1);
    const auto step = PlayUpTo(steps, NumbersStepKind::ActivateMagnet);
    std::map<std::string, int> removedAt;
    int frame = 0;
    auto removed = Cells().OnCellRemoved.Subscribe([&](CellObject* c) { removedAt[c->Object().Name()] = frame; });
    // Names are taken before the replay, because these views are removed by it and cannot be asked
    // afterwards.
    const std::string nearName = Cells()[Coordinate(1, 4)].Object().Name();
    const std::string farName = Cells()[Coordinate(1, 1)].Object().Name();
    Board().VisualizeSteps({step});
    while (Board().Visualizing() && frame < 400)
    {
        ++frame;
        engine.RunFrame();
    }
    // Indexing a map adds a missing key with the value 0, which would look like a removal at frame
    // 0, so presence is checked first.
    ASSERT_TRUE(removedAt.contains(nearName));
    ASSERT_TRUE(removedAt.contains(farName));
    // After a lead of 0.2 s the pull is spread over 0.4 s by squared distance: 1 of 4 gives 0.2 +
    // 0.1 = 0.3 s, and 4 of 4 gives 0.6 s. By plain distance the near cell would go at 0.4 s.
    EXPECT_NEAR(removedAt[nearName] * Frame, 0.2 + 0.4 / 4, 1.5 * Frame);
    EXPECT_NEAR(removedAt[farName] * Frame, 0.2 + 0.4, 1.5 * Frame);
    EXPECT_TRUE(Cells()[Coordinate(1, 3)].Magnet().IsHidden());
}

TEST_F(ReplayFixture, WaitsForAnimationStatesGiveUpAfterAFewSeconds)
{
    Start(12);
    Watch();
    // A view whose animator is off never reaches its hidden state.
    Cells()[Coordinate(2, 3)].Animator()->SetEnabled(false);
    const auto steps = game->ExplodeCell({2, 3});
    Board().VisualizeSteps(steps);
    // The limit of 384 frames is what is tested: a wait with no way out would keep the board busy
    // for good and refuse every later queue.
    EXPECT_TRUE(engine.RunUntil([&] { return !Board().Visualizing(); }, 64 * 6));
    engine.RunFrames(24);
    EXPECT_TRUE(ViewsMatch(*this, State()));
}

TEST_F(ReplayFixture, AFailureInsideAReplayIsLoggedTheViewsAreRebuiltAndTheBoardGoesOn)
{
    Start(12);
    Watch();
    const auto cell = GroupedCell();
    ASSERT_TRUE(cell);
    // A view the merge slides is gone.
    const auto group = *Korvane::Puzzles::Numbers::NumbersUtils::GetCellsGroup(State(), *cell);
    for (const Coordinate member : group)
    {
        // The tapped cell keeps its view; one of the others loses it. Just the view goes and the
        // state stays whole, so the game's answer is valid and the failure arises in the replay
        // alone.
        if (member != *cell)
        {
            Cells().RemoveCell(member);
            break;
        }
    }
    Platform::LogCapture log;
    Board().VisualizeSteps(game->ShrinkGroup(*cell));
    Settle();
    EXPECT_FALSE(Board().Visualizing());
    EXPECT_GT(log.Count(Platform::LogType::Exception), 0u);
    // The finish is still announced, and once, so whoever waits for it is not left hanging by a
    // failed replay.
    EXPECT_EQ(order, std::vector<std::string>{"finished"});
    EXPECT_EQ(Board().State(), game->State());
    EXPECT_TRUE(ViewsMatch(*this, State()));
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
    // And the next move plays.
    const auto next = GroupedCell();
    ASSERT_TRUE(next);
    Play(game->ShrinkGroup(*next));
    EXPECT_TRUE(ViewsMatch(*this, State()));
}

TEST_F(ReplayFixture, TimingsOfNothingJumpToTheEnd)
{
    // Set before Start, so the opening queue already plays with no durations at all.
    puzzle.IterationTime = 0;
    puzzle.ShuffleTime = 0;
    puzzle.UnfreezeTime = 0;
    puzzle.NormalizeDelay = 0;
    Start(19);
    EXPECT_TRUE(ViewsMatch(*this, State()));
    Play(game->ShuffleGrid(false));
    const auto cell = GroupedCell();
    ASSERT_TRUE(cell);
    Play(game->ShrinkGroup(*cell));
    EXPECT_TRUE(ViewsMatch(*this, State()));
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
}
