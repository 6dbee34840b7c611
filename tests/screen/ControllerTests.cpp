/*
 * Plays the whole screen through its controller: taps, boosters, blocks and undo are sent in, and
 * the tests then compare sounds, haptics, booster counts, logged events and views with the rules
 * engine's state. A tap can start a replay on the board, so TapAndSettle waits before results are
 * read, while tests about interruption use Tap alone. Steps of finished replays are collected in a
 * list, which shows what was really played. The last test runs a long random game over all of
 * these paths.
 */
#include "ScreenTestSupport.h"

#include "platform/async/OperationCanceledException.h"
#include "rules/ActivateMagnetStep.h"
#include "rules/SwitchCellsStep.h"
#include "screen/NumbersController.h"
#include "services/BombUsedEvent.h"
#include "services/BoosterUsedEvent.h"
#include "utilities/Exceptions.h"
#include "utilities/Random.h"

using namespace ScreenTest;
using Korvane::Orlath::Analytics::Events::BombUsedEvent;
using Korvane::Orlath::Analytics::Events::BoosterUsedEvent;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Puzzles::Numbers::NumbersStepKind;

namespace
{
    // Each type starts with this many, so a spent booster leaves 4 and one that was refused or
    // refunded leaves 5.
    constexpr int Boosters = 5;
    constexpr BoosterType AllBoosters[] = {BoosterType::Shuffle, BoosterType::Switch, BoosterType::Bomb,
                                           BoosterType::Undo};

    // Rows of the default board, top first: a checkerboard of 1s and 2s has no group.
    const BoardFixture::Rows Checker = {
        {1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {1, 2, 1, 2, 1}, {2, 1, 2, 1, 2},
        {1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {1, 2, 1, 2, 1},
    };

    struct ControllerFixture : BoardFixture
    {
        // One entry per finished replay, in the order they finished; a replay that is still
        // running is not in it.
        std::vector<NumbersSteps> played;
        Platform::Subscription finished;

        // The base fixture's hook; it uses the board, so it depends on the screen's objects having
        // been built already.
        void Started() override
        {
            for (BoosterType type : AllBoosters)
            {
                profile.AddBooster(type, Boosters);
            }
            finished = Board().OnVisualizationFinished.Subscribe(
                [this](const NumbersSteps& steps) { played.push_back(steps); });
        }

        NumbersController& Controller() { return *objects.Controller; }

        // Checker with some cells set: {x, y, level}.
        static Rows With(std::initializer_list<std::array<int, 3>> cells)
        {
            Rows rows = Checker;
            for (const auto& [x, y, level] : cells)
            {
                // Rows are written top first while y counts from the bottom, hence 6 - y: {2, 3,
                // 3} sets rows[3][2], and y = 0 is the last row. A negative level stands for a
                // frozen cell.
                rows[static_cast<std::size_t>(6 - y)][static_cast<std::size_t>(x)] = level;
            }
            return rows;
        }

        void TapAndSettle(Coordinate cell)
        {
            Tap(cell);
            Settle();
        }

        // Goes through the replays from newest to oldest but through one replay from its start, so
        // it finds the first matching step of the latest replay that has one. Null means no such
        // step was played. The pointer refers to a step held by the list above.
        const Korvane::Puzzles::Numbers::NumbersStep* LastPlayed(NumbersStepKind kind)
        {
            for (auto steps = played.rbegin(); steps != played.rend(); ++steps)
            {
                for (const auto& step : *steps)
                {
                    if (step->Kind() == kind)
                    {
                        return step.get();
                    }
                }
            }
            return nullptr;
        }

        // Finds the newest logged event of the wanted type by its dynamic type, or null when none
        // was logged, which the tests use to show that nothing was reported.
        template <class T>
        const T* LastEvent()
        {
            for (auto e = services.EventObjects.rbegin(); e != services.EventObjects.rend(); ++e)
            {
                if (auto* found = dynamic_cast<const T*>(e->get()))
                {
                    return found;
                }
            }
            return nullptr;
        }
    };

    struct MergeCase
    {
        const char* Name;
        BoardFixture::Rows Board;
        SoundType Sound;
    };

    // Joins the fixture with the parameter interface, so that one test body runs on each board
    // listed below.
    class MergeSounds : public ControllerFixture, public ::testing::WithParamInterface<MergeCase>
    {
    };
}

TEST_P(MergeSounds, ATapOnAGroupMergesItWithTheSoundOfItsSize)
{
    StartOn(GetParam().Board);
    ASSERT_TRUE(State()[Coordinate(0, 0)].InGroup());
    // Starting the game may have made sounds and haptics of its own; clearing them makes the first
    // entry below belong to the tap.
    services.Sounds.clear();
    services.Haptics.clear();
    TapAndSettle({0, 0});
    ASSERT_FALSE(services.Sounds.empty());
    EXPECT_EQ(services.Sounds.front().Type, GetParam().Sound);
    ASSERT_FALSE(services.Haptics.empty());
    EXPECT_EQ(services.Haptics.front(), HapticTypes::LightImpact);
    // Level 3 becomes level 4, shown as 2^4 = 16, for groups of three, six and nine alike: the
    // size of the group changes the sound but not the result.
    EXPECT_EQ(Cells()[Coordinate(0, 0)].ScoreText(), "16");
    EXPECT_TRUE(ViewsMatch(*this, State()));
    EXPECT_EQ(game->LastAction(), Korvane::Puzzles::Numbers::NumbersAction::Shrink);
}

// The 1s and 2s listed for six and nine repeat what Checker already has in those places, so the
// group consists of the 3s alone: one, two or three full rows of three.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MergeSounds,
    ::testing::Values(
        MergeCase{"Three", ControllerFixture::With({{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}), SoundType::MergeSmall},
        MergeCase{"Six",
                  ControllerFixture::With(
                      {{0, 0, 3}, {1, 0, 3}, {2, 0, 3}, {0, 1, 3}, {1, 1, 3}, {2, 1, 3}, {3, 0, 2}, {4, 0, 1}}),
                  SoundType::MergeMiddle},
        MergeCase{"Nine",
                  ControllerFixture::With({{0, 0, 3},
                                           {1, 0, 3},
                                           {2, 0, 3},
                                           {0, 1, 3},
                                           {1, 1, 3},
                                           {2, 1, 3},
                                           {0, 2, 3},
                                           {1, 2, 3},
                                           {2, 2, 3},
                                           {3, 0, 2},
                                           {4, 0, 1},
                                           {3, 2, 2},
                                           {4, 2, 1}}),
                  SoundType::MergeLarge}),
    [](const ::testing::TestParamInfo<MergeCase>& p) { return std::string(p.param.Name); });

TEST_F(ControllerFixture, TapsOnFrozenOrLoneCellsDoNothingAudible)
{
    StartOn(With({{0, 0, -3}, {1, 0, 3}, {2, 0, 3}}));
    services.Sounds.clear();
    services.Haptics.clear();
    TapAndSettle({0, 0});
    EXPECT_TRUE(services.Sounds.empty());
    // Undo serves as the probe for whether the rules engine recorded an action.
    EXPECT_FALSE(game->CanPerformUndo()) << "a frozen cell never reaches the rules engine";
    TapAndSettle({3, 3});
    EXPECT_TRUE(services.Sounds.empty());
    EXPECT_TRUE(services.Haptics.empty());
    EXPECT_TRUE(game->CanPerformUndo()) << "a lone cell is a move of nothing, and still recorded";
    EXPECT_TRUE(ViewsMatch(*this, State()));
}

TEST_F(ControllerFixture, InSimpleModeAMagnetFiresAtItsOwnLevelAtOnce)
{
    config->magnetSimpleMode = true;
    // The second list names the cells that become magnets. The magnet has level 3, and the 3 in
    // the corner gives it something to act on.
    StartOn(With({{2, 3, 3}, {0, 0, 3}}), {{2, 3}});
    TapAndSettle({2, 3});
    const auto* fired = LastPlayed(NumbersStepKind::ActivateMagnet);
    ASSERT_NE(fired, nullptr);
    // Without a second tap the target is the magnet's own level.
    EXPECT_EQ(fired->As<Korvane::Puzzles::Numbers::ActivateMagnetStep>().TargetId(), 3);
    EXPECT_EQ(services.Count(SoundType::MagnetAction), 1);
    EXPECT_EQ(services.Count("Magnet_Used"), 1);
    EXPECT_FALSE(State()[Coordinate(2, 3)].IsMagnet());
    EXPECT_TRUE(ViewsMatch(*this, State()));
}

TEST_F(ControllerFixture, OtherwiseAMagnetWaitsForTheCellThatPicksItsTarget)
{
    StartOn(With({{2, 3, 3}, {0, 0, 3}}), {{2, 3}});
    TapAndSettle({2, 3});
    // The first tap only arms the request; no magnet step may be played before the target is
    // chosen.
    EXPECT_TRUE(Controller().HasPendingRequest());
    EXPECT_EQ(LastPlayed(NumbersStepKind::ActivateMagnet), nullptr);
    // A level-2 cell picks level 2.
    ASSERT_EQ(State()[Coordinate(0, 3)].Id, 2);
    TapAndSettle({0, 3});
    const auto* fired = LastPlayed(NumbersStepKind::ActivateMagnet);
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->As<Korvane::Puzzles::Numbers::ActivateMagnetStep>().TargetId(), 2);
    EXPECT_FALSE(Controller().HasPendingRequest());
    EXPECT_TRUE(ViewsMatch(*this, State()));
}

TEST_F(ControllerFixture, ASwitchPicksTwoCellsUnpicksOnASecondTapAndSwapsInPickOrder)
{
    StartOn(With({{1, 3, 3}, {2, 3, 3}, {3, 3, 3}}));
    // The task stays open while the booster waits for its two cells, so the test can tap and look
    // at the screen in between.
    const auto use = Controller().UseBooster(BoosterType::Switch);
    EXPECT_FALSE(use.IsCompleted());
    Tap({2, 3});
    engine.RunFrames(10);
    EXPECT_TRUE(Cells()[Coordinate(2, 3)].Selected());
    EXPECT_TRUE(ConnectorsMatch(*this, State())) << "the picked cell's connectors let go";
    EXPECT_EQ(services.Count(SoundType::SwitchFirstCellPicked), 1);
    Tap({2, 3});
    engine.RunFrames(10);
    EXPECT_FALSE(Cells()[Coordinate(2, 3)].Selected());
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
    // The second tap on (2, 3) took that pick back, so (0, 0) counts as the first of the pair and
    // the move runs from there to (4, 6).
    Tap({0, 0});
    Tap({4, 6});
    Settle();
    ASSERT_TRUE(use.IsCompletedSuccessfully());
    const auto* swap = LastPlayed(NumbersStepKind::SwitchCells);
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->As<Korvane::Puzzles::Numbers::SwitchCellsStep>().Move(),
              Korvane::Puzzles::Numbers::Move({0, 0}, {4, 6}));
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Switch), Boosters - 1);
    const auto* used = LastEvent<BoosterUsedEvent>();
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->Booster(), BoosterType::Switch);
    // The last entry is read because the haptics from the start and the picks have not been
    // cleared.
    EXPECT_EQ(services.Haptics.back(), HapticTypes::MediumImpact);
    EXPECT_FALSE(Cells()[Coordinate(4, 6)].Selected());
    EXPECT_FALSE(Cells()[Coordinate(0, 0)].Selected());
    EXPECT_TRUE(ViewsMatch(*this, State()));
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
}

TEST_F(ControllerFixture, ACancelledPickSpendsNothingAndBringsTheGroupBack)
{
    StartOn(With({{1, 3, 3}, {2, 3, 3}, {3, 3, 3}}));
    const auto use = Controller().UseBooster(BoosterType::Switch);
    Tap({2, 3});
    // Lets the picked cell's connectors go before the cancel, so that their return below is a real
    // change.
    engine.RunFrames(10);
    EXPECT_TRUE(Controller().TryCancelCurrentOperation());
    // The cancelled task may end either way; what matters is that it has ended and did not fail.
    EXPECT_TRUE(use.IsCanceled() || use.IsCompletedSuccessfully());
    engine.RunFrames(10);
    EXPECT_FALSE(Cells()[Coordinate(2, 3)].Selected());
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Switch), Boosters);
    EXPECT_EQ(LastEvent<BoosterUsedEvent>(), nullptr);
    EXPECT_FALSE(Controller().TryCancelCurrentOperation()) << "nothing is pending any more";
}

TEST_F(ControllerFixture, ABombOnAFrozenCellLogsAFrozenTargetAndUndoGivesTheBombBack)
{
    StartOn(With({{2, 3, -2}, {0, 0, 3}, {1, 0, 3}, {2, 0, 3}}));
    const auto bomb = Controller().UseBooster(BoosterType::Bomb);
    TapAndSettle({2, 3});
    ASSERT_TRUE(bomb.IsCompletedSuccessfully());
    const auto* target = LastEvent<BombUsedEvent>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Exploded(), BombUsedEvent::Target::Frozen);
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Bomb), Boosters - 1);
    ASSERT_TRUE(Controller().IsBoosterEnabled(BoosterType::Undo));

    const auto undo = Controller().UseBooster(BoosterType::Undo);
    Settle();
    ASSERT_TRUE(undo.IsCompletedSuccessfully());
    // The undo returns the bomb it takes back and is itself paid for, so the bombs are at 5 again
    // and the undos at 4.
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Bomb), Boosters);
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Undo), Boosters - 1);
    EXPECT_TRUE(ViewsMatch(*this, State()));
}

TEST_F(ControllerFixture, AnUndoWithNothingToUndoSpendsNothingAndLogsNothing)
{
    StartOn(With({{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}));
    services.Haptics.clear();
    const auto undo = Controller().UseBooster(BoosterType::Undo);
    Settle();
    // Finding nothing to undo is a normal end, not a failure. The count and the event log tell a
    // used booster from one that did nothing.
    ASSERT_TRUE(undo.IsCompletedSuccessfully());
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Undo), Boosters);
    EXPECT_EQ(LastEvent<BoosterUsedEvent>(), nullptr);
    EXPECT_TRUE(services.Haptics.empty());
    EXPECT_FALSE(Controller().UndoGrid());
}

TEST_F(ControllerFixture, UndoIsOfferedOnlyWithARecordAndRefundsOnlyBoosters)
{
    StartOn(With({{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}));
    EXPECT_FALSE(Controller().IsBoosterEnabled(BoosterType::Undo));
    EXPECT_TRUE(Controller().IsBoosterEnabled(BoosterType::Shuffle));
    TapAndSettle({0, 0});
    ASSERT_TRUE(Controller().IsBoosterEnabled(BoosterType::Undo));
    // Called directly and not as a booster, so even the undo count must stay at its start value in
    // the loop below.
    Controller().UndoGrid();
    Settle();
    for (BoosterType type : AllBoosters)
    {
        EXPECT_EQ(profile.GetBoosterCount(type), Boosters) << "a merge gives nothing back";
    }
}

TEST_F(ControllerFixture, ATapDuringAReplayCancelsAnArmedPickAndIsIgnored)
{
    StartOn(With({{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}));
    const auto bomb = Controller().UseBooster(BoosterType::Bomb);
    // The shuffle is made in the rules engine and handed to the board by the test, which puts a
    // replay on screen while the bomb is still waiting for its cell.
    Board().VisualizeSteps(game->ShuffleGrid(false));
    ASSERT_TRUE(Board().Visualizing());
    // A copy taken after the shuffle was worked out, so the replay itself cannot account for a
    // difference later.
    const auto before = game->State();
    Tap({3, 3});
    EXPECT_TRUE(bomb.IsCompleted());
    EXPECT_FALSE(Controller().HasPendingRequest());
    // Direct actions are refused with an exception during a replay, whereas the tap above is
    // simply dropped.
    EXPECT_THROW(Controller().ExplodeCell({1, 1}), Korvane::Utilities::InvalidOperationException);
    Settle();
    EXPECT_EQ(game->State(), before) << "neither the tap nor the bomb reached the rules engine";
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Bomb), Boosters);
    EXPECT_EQ(LastEvent<BombUsedEvent>(), nullptr);
}

TEST_F(ControllerFixture, ADirectActionWhileActionsAreRefusedThrowsTheOneMessage)
{
    Start(4);
    Controller().SetBlocked(BlockReason::Tutorial, true);
    // Every direct action has to fail with the same text, although it speaks of a shuffle and a
    // running replay; here the refusal comes from the tutorial's block.
    const std::function<void()> actions[] = {
        [&] { Controller().ShuffleGrid(false); },
        [&] { Controller().UndoGrid(); },
        [&] {
            Controller().SwapCells({0, 0}, {1, 1});
        },
        [&] {
            Controller().ExplodeCell({1, 1});
        },
        [&] { Controller().UnfreezeGrid(); },
    };
    for (const auto& action : actions)
    {
        try
        {
            action();
            ADD_FAILURE() << "no failure";
        }
        catch (const Korvane::Utilities::InvalidOperationException& e)
        {
            EXPECT_STREQ(e.what(), "Can't shuffle grid because there is visualization in progress");
        }
    }
    // A booster is refused more quietly than a direct action: its task completes without an
    // exception, and the unchanged count is the sign that it was not used.
    const auto refused = Controller().UseBooster(BoosterType::Shuffle);
    EXPECT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Shuffle), Boosters) << "a refused booster is not spent";
}

TEST_F(ControllerFixture, OneHoldersReleaseDoesNotUnblockAnother)
{
    StartOn(With({{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}));
    Controller().SetBlocked(BlockReason::Tutorial, true);
    Controller().SetBlocked(BlockReason::InGameAd, true);
    // Blocks are kept per reason, so lifting the tutorial's leaves the ad's in force; the
    // controller opens only when the last one is gone.
    Controller().SetBlocked(BlockReason::Tutorial, false);
    EXPECT_TRUE(Controller().Blocked());
    EXPECT_FALSE(Controller().CanPerformActions());
    TapAndSettle({0, 0});
    EXPECT_FALSE(game->CanPerformUndo()) << "the tap was ignored";
    Controller().SetBlocked(BlockReason::InGameAd, false);
    EXPECT_FALSE(Controller().Blocked());
    TapAndSettle({0, 0});
    EXPECT_TRUE(game->CanPerformUndo());
}

TEST_F(ControllerFixture, AnUnknownBoosterFailsItsTaskAndSpendsNothing)
{
    Start(4);
    const auto use = Controller().UseBooster(static_cast<BoosterType>(9));
    // The failure is stored in the task and not thrown by the call; reading the result brings it
    // out.
    ASSERT_TRUE(use.IsFaulted());
    EXPECT_THROW(use.Result(), Korvane::Utilities::ArgumentOutOfRangeException);
    for (BoosterType type : AllBoosters)
    {
        EXPECT_EQ(profile.GetBoosterCount(type), Boosters);
    }
}

TEST_F(ControllerFixture, APlaythroughOfRandomTapsAndBoostersEndsWithNoMoveAndBoostersAccountedFor)
{
    // A small board with many levels spawning: groups are rare and the game ends soon.
    config->columns = 5;
    config->rows = 5;
    config->potRange = 5;
    // Short times let up to thousands of actions settle in few frames.
    puzzle.IterationTime = 0.02f;
    puzzle.ShuffleTime = 0.02f;
    puzzle.UnfreezeTime = 0.04f;
    puzzle.NormalizeDelay = 0.01f;
    int noMoves = 0;
    // A fixed seed repeats the same choices on each run, so the action number in a failure message
    // can be reached again.
    Korvane::Utilities::Random random(17);
    Build(17);
    // Subscribed between building and the first steps, so that an end of the game is counted from
    // the start.
    auto ended = Board().OnNoMoreMoves.Subscribe([&] { ++noMoves; });
    Play(game->InitializeGame(nullptr));
    const auto anyCell = [&] { return Coordinate{random.Next(config->columns), random.Next(config->rows)}; };
    const auto groupedCell = [&] {
        std::vector<Coordinate> grouped;
        for (const Coordinate p : State().GetPlayableCoords())
        {
            if (State()[p].InGroup() && !State()[p].IsFrozen())
            {
                grouped.push_back(p);
            }
        }
        // With no unfrozen group left any cell will do; Next gives values below its argument, so
        // the index stays inside the list.
        return grouped.empty()
                   ? anyCell()
                   : grouped[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(grouped.size())))];
    };
    // Spent: a booster that went through logs its use; given back: the undone action's booster.
    const auto usedOf = [&](BoosterType type) {
        int n = 0;
        for (const auto& e : services.EventObjects)
        {
            if (auto* used = dynamic_cast<const BoosterUsedEvent*>(e.get()); used && used->Booster() == type)
            {
                ++n;
            }
        }
        return n;
    };
    std::map<BoosterType, int> refunded;
    // Each time the game runs out of moves it is revived (as the result popup does), up to
    // the last time, which ends the playthrough.
    constexpr int Lives = 6;
    // The limit of 4000 ends the loop if the game never runs out often enough, and the check on
    // noMoves below then fails.
    for (int action = 0; action < 4000 && noMoves < Lives; ++action)
    {
        // A board without moves is revived and the turn ends there. On the sixth end the loop
        // condition stops the run before another revival, which is why the final state has no
        // moves.
        if (!State().HasMoves())
        {
            Controller().ShuffleGrid(true);
            Settle();
            continue;
        }
        // Three turns in four aim at a group so that the game advances; the fourth takes any cell,
        // which brings in lone and frozen ones.
        const Coordinate cell = random.Next(4) == 0 ? anyCell() : groupedCell();
        if (random.Next(100) < 30)
        {
            const BoosterType type = AllBoosters[random.Next(4)];
            if (profile.GetBoosterCount(type) < 1 || !Controller().IsBoosterEnabled(type))
            {
                continue;
            }
            using Korvane::Puzzles::Numbers::NumbersAction;
            // The action an undo would take back, read only when there is one.
            const bool canUndo = game->CanPerformUndo();
            // Read before the booster runs, since undoing changes which action is last. The empty
            // value is never used, as canUndo is tested again before the refund is counted.
            const NumbersAction undone = canUndo ? game->LastAction() : NumbersAction{};
            const int usedBefore = usedOf(type);
            const auto use = Controller().UseBooster(type);
            // Picks, when the booster asks for them; now and then it is called off.
            for (int pick = 0; pick < 2 && !use.IsCompleted() && random.Next(8) != 0; ++pick)
            {
                Tap(anyCell());
            }
            // Two picks can fall on the same cell and cancel out, or the loop can stop early.
            // Without this the booster would stay armed and take the tap of the next turn.
            Controller().TryCancelCurrentOperation();
            Settle();
            ASSERT_TRUE(use.IsCompletedSuccessfully()) << "action " << action;
            // A refund is counted only if the undo was really logged as used. Of the undone
            // actions, just the three that a booster can cause give one back; a merge does not.
            if (type == BoosterType::Undo && canUndo && usedOf(type) > usedBefore)
            {
                if (undone == NumbersAction::Explode)
                    ++refunded[BoosterType::Bomb];
                if (undone == NumbersAction::Switch)
                    ++refunded[BoosterType::Switch];
                if (undone == NumbersAction::Shuffle)
                    ++refunded[BoosterType::Shuffle];
            }
        }
        else
        {
            TapAndSettle(cell);
        }
        // Fatal assertions, so the run stops at the first action that left the screen different
        // from the state.
        ASSERT_TRUE(ViewsMatch(*this, State())) << "action " << action;
        ASSERT_TRUE(ConnectorsMatch(*this, State())) << "action " << action;
    }
    EXPECT_EQ(noMoves, Lives) << "the game ran out of moves each time";
    EXPECT_FALSE(State().HasMoves());
    int used = 0;
    for (BoosterType type : AllBoosters)
    {
        used += usedOf(type);
    }
    // Keeps the sums below from passing merely because hardly any booster was played.
    EXPECT_GT(used, 3) << "boosters were played along the way";
    for (BoosterType type : AllBoosters)
    {
        // For example, 5 bombs at the start, 3 used and 1 given back by an undo leave 5 - 3 + 1 =
        // 3. A type without refunds gets 0 from the map.
        EXPECT_EQ(profile.GetBoosterCount(type), Boosters - usedOf(type) + refunded[type])
            << Korvane::Utilities::EnumExtensions::ToString(type);
    }
}
