// The lessons on small boards: readiness and the offered cells, the controller's order, the
// showing's taps, skips and failures, and the saved progress.
#include "ScreenTestSupport.h"

#include "app/ScreenshotSupport.h"

#include "platform/ui/Canvas.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayer.h"
#include "screen/NumbersController.h"
#include "screen/PuzzleTutorialBase.h"
#include "screen/TutorialBuilder.h"
#include "screen/TutorialController.h"
#include "screen/TutorialRandom.h"
#include "services/TutorialEvent.h"
#include "shell/PopupBase.h"

#include <deque>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <tuple>

namespace
{
    using namespace ScreenTest;
    using Korvane::Orlath::Analytics::Events::TutorialEvent;
    using Korvane::Orlath::Tutorial::PuzzleTutorialBase;
    using Korvane::Orlath::Tutorial::TutorialController;
    using Korvane::Orlath::Tutorial::TutorialID;
    using Korvane::Orlath::Tutorial::TutorialRandom;
    using Korvane::Orlath::Tutorial::TutorialStep;
    // Orders cells by row, then by column, so (2,0) comes before (0,1). Both parts must count,
    // because std::set keeps cells that compare equal as one.
    struct ByPlace
    {
        bool operator()(Coordinate a, Coordinate b) const { return std::tie(a.y, a.x) < std::tie(b.y, b.x); }
    };
    using Spots = std::set<Coordinate, ByPlace>;

    // Picks and keys in the order the lessons ask for them; 0 once a list runs out.
    struct ScriptedRandom : TutorialRandom
    {
        ScriptedRandom() : TutorialRandom(0) {}
        std::deque<std::int32_t> Keys;
        std::deque<std::int32_t> Picks;

        std::int32_t Next() override { return Take(Keys); }
        // The expectation records a pick that is too high but does not stop the test, and the pick
        // is returned all the same. With a count of 2, picks 0 and 1 pass and 2 fails.
        std::int32_t Next(std::int32_t count) override
        {
            const std::int32_t pick = Take(Picks);
            EXPECT_LT(pick, count);
            return pick;
        }
        // An unscripted test gets 0 for each draw: the first entry of a choice, and equal keys,
        // which keep the scan order. Entries are used up from the front, so a test can look for
        // leftovers.
        static std::int32_t Take(std::deque<std::int32_t>& from)
        {
            if (from.empty())
                return 0;
            const std::int32_t value = from.front();
            from.pop_front();
            return value;
        }
    };

    // Adds the lessons, their controller and a list of logged exceptions to the board fixture. A
    // test first sets what building reads (the script, controllerOn, the ignored lessons), then
    // calls StartOnBoard, and after that taps, waits and reads the results.
    struct TutorialFixture : BoardFixture
    {
        explicit TutorialFixture(std::unique_ptr<Platform::IBackend> on = nullptr) : BoardFixture(std::move(on)) {}

        ScriptedRandom random;
        TutorialObjects tutorial;
        Platform::SceneObject* popups = nullptr;
        // Off: readiness is looked at without the controller playing a lesson.
        bool controllerOn = true;
        std::vector<std::string> exceptions;
        // The callback writes into exceptions, so it is set up after that member and removed in
        // the destructor, before the members are destroyed.
        int sink = Platform::Log::AddSink([this](Platform::LogType type, std::string_view message) {
            if (type == Platform::LogType::Exception)
                exceptions.emplace_back(message);
        });

        ~TutorialFixture() override { Platform::Log::RemoveSink(sink); }

        // The popup root comes first because BuildTutorial takes it. controllerOn is read once,
        // here: after building, a test has to switch the controller's object itself. Binding the
        // scripted generator makes the lessons draw from the test's lists.
        void Extend(Platform::DiContainer& c) override
        {
            popups = &scene->CreateObject("Popups");
            tutorial = BuildTutorial(*scene, objects, popups);
            tutorial.Controller->Object().SetActive(controllerOn);
            c.Bind<TutorialRandom>(random);
            BindTutorial(c, tutorial);
        }

        // A full board in the rules tests' notation, top row first; "#" cells are the level's voids.
        void StartOnBoard(const std::vector<std::string>& rows, std::int32_t minPossible = 1)
        {
            // The config gets the size and voids before Build, and the parsed cells follow as a
            // complete state, so both agree on the board's shape.
            const NumbersState parsed = RulesTest::Board(rows);
            config->rows = parsed.Rows();
            config->columns = parsed.Columns();
            config->voidCells.clear();
            std::int32_t highest = 1;
            for (std::int32_t y = 0; y < parsed.Rows(); ++y)
                for (std::int32_t x = 0; x < parsed.Columns(); ++x)
                {
                    if (parsed(x, y).IsVoid())
                        config->voidCells.push_back({x, y});
                    highest = std::max<std::int32_t>(highest, parsed(x, y).Id);
                }
            Build(5);
            auto state = std::make_shared<NumbersState>(parsed);
            state->SetMaxCreatedId(highest);
            state->SetMinPossibleId(minPossible);
            // The maximum is three above the minimum: 1 gives 4 and 2 gives 5. The board itself
            // may hold higher levels, such as the 6s in the lesson table.
            state->SetMaxPossibleId(minPossible + 3);
            Play(game->InitializeGame(state));
        }

        PuzzleTutorialBase& Step(TutorialID id)
        {
            // Searches the lessons BuildTutorial made, so one added by hand is not found even if
            // it shares an ID. An unknown ID throws instead of giving a null result.
            for (PuzzleTutorialBase* step : tutorial.Steps)
                if (step->ID() == id)
                    return *step;
            throw std::logic_error("no such lesson");
        }
        TutorialController& Controller() { return *tutorial.Controller; }
        NumbersController& Input() { return *objects.Controller; }

        // Turns a lesson's cell test into the set of playable cells it accepts. An empty function
        // gives an empty set.
        Spots Where(const std::function<bool(Coordinate)>& predicate)
        {
            Spots found;
            for (const Coordinate p : State().GetPlayableCoords())
                if (predicate && predicate(p))
                    found.insert(p);
            return found;
        }

        // Needs a view at p, as Touchable does; a loop over a board that has just moved asks Find
        // first.
        int LayerOf(Coordinate p) { return Cells().Find(p)->Object().Layer(); }
        bool Touchable(Coordinate p) { return Cells().Find(p)->Collider()->Enabled(); }
        static int Layer(const char* name) { return Platform::LayerMask::NameToLayer(name); }

        // The tutorial's analytics, as "Stage/Status".
        std::vector<std::string> Reports()
        {
            std::vector<std::string> found;
            // The cast leaves out other analytics events. An event without a result is the opening
            // one.
            for (const auto& event : services.EventObjects)
                if (auto* t = dynamic_cast<const TutorialEvent*>(event.get()))
                    found.push_back(std::string(Korvane::Utilities::EnumExtensions::ToString(t->ID())) + "/" +
                                    (t->Result() ? *t->Result() : "Opened"));
            return found;
        }

        // Counts 64 frames to the second and cuts off any fraction of a frame: 0.25 gives 16
        // frames and 1.5 gives 96.
        void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds * 64)); }
    };

    // Rows of small boards, top row first.
    const std::vector<std::string> PlainGroup = {"1 2 3 1", "2 3 1 2", "4 4 4 3"};
    // The scan starts at the bottom row, so the 4s are group 0 and the 1s, two rows higher, are
    // group 1.
    const std::vector<std::string> TwoGroups = {"1 1 1 2", "2 3 2 3", "4 4 4 3"};
    // No two cells side by side or one above the other are equal, so there is no group.
    const std::vector<std::string> NoMove = {"1 2 3 1", "2 3 1 2", "3 1 2 3"};
    // Frozen (1,1) beside the 1s above and the 4s below; frozen (3,2) beside the 1s only.
    const std::vector<std::string> TwoFrozen = {"1 1 1 3f1", "2 3f1 2 3", "4 4 4 2"};
    // Row 0 is the bottom one, so these are the 4s of PlainGroup, TwoGroups and TwoFrozen alike.
    const Spots Fours = {{0, 0}, {1, 0}, {2, 0}};
    const Spots Ones = {{0, 2}, {1, 2}, {2, 2}};

    // Rows without their group marks.
    std::vector<std::string> Levels(std::vector<std::string> rows)
    {
        // Turns 4g1 into 4 but keeps marks such as f1 and m, so a comparison ignores group numbers
        // and still notices a thawed cell.
        for (std::string& row : rows)
            row = std::regex_replace(row, std::regex("g[0-9]+"), "");
        return rows;
    }

    Spots With(Spots cells, Coordinate extra)
    {
        cells.insert(extra);
        return cells;
    }

    // One lesson expected to be ready. The two sets differ where a cell is shown but takes no tap,
    // as the frozen cell of UnfreezeCell.
    struct Offered
    {
        TutorialID Id;
        Spots Highlighted;
        Spots Clickable;
    };

    // One board with its scripted draws and the lessons it must offer. Any lesson missing from
    // Ready must not be ready.
    struct LessonCase
    {
        const char* Name;
        std::vector<std::string> Rows;
        std::deque<std::int32_t> Picks;
        std::deque<std::int32_t> Keys;
        // Only these lessons are ready.
        std::vector<Offered> Ready;
        std::int32_t MinPossible = 1;
        // Adds one magnet shape, three cells in a row, which turns the 4s of PlainGroup from a
        // ShrinkGroup lesson into a CreateMagnet one.
        bool LineMagnet = false;
        std::vector<TutorialID> Ignored = {};
    };

    struct LessonTable : TutorialFixture, ::testing::WithParamInterface<LessonCase>
    {
        // A playing lesson takes the others' readiness away; with the controller off they can be
        // ready side by side.
        LessonTable() { controllerOn = false; }
    };

    TEST_P(LessonTable, ReadinessAndTheOfferedCells)
    {
        const LessonCase& c = GetParam();
        // The script must be in place before StartOnBoard, because the lessons work out their
        // readiness, and make their draws, on the board's first queue.
        random.Picks = c.Picks;
        random.Keys = c.Keys;
        if (c.LineMagnet)
            config->magnetSchemas = {RulesTest::Schema({{0, 0}, {1, 0}, {2, 0}})};
        for (TutorialID id : c.Ignored)
            gameConfig.Tutorial().Ignores.Add(id);
        StartOnBoard(c.Rows, c.MinPossible);
        // The expected cells are fixed coordinates, so they hold only if the start left each level
        // where the table put it.
        ASSERT_EQ(Levels(RulesTest::Rows(State())), Levels(c.Rows)) << "the board moved";

        for (PuzzleTutorialBase* step : tutorial.Steps)
        {
            const auto expected =
                std::find_if(c.Ready.begin(), c.Ready.end(), [&](const Offered& o) { return o.Id == step->ID(); });
            SCOPED_TRACE(Korvane::Utilities::EnumExtensions::ToString(step->ID()));
            ASSERT_EQ(step->ReadyToShow(), expected != c.Ready.end());
            if (expected == c.Ready.end())
                continue;
            EXPECT_EQ(Where(step->Params().Highlighted), expected->Highlighted);
            EXPECT_EQ(Where(step->Params().Clickable), expected->Clickable);
        }
        // A leftover means that a lesson made fewer draws than the case describes.
        EXPECT_TRUE(random.Picks.empty() && random.Keys.empty()) << "draws left over";
    }

    // The first two keys go to the frozen cells in scan order, (1,1) then (3,2), and the rest to
    // the winner's grouped neighbours. So 7, 2, 0 chooses (3,2) and its one neighbour, while 0, 5,
    // 9, 1 chooses (1,1) and then Bottom with 1 over Top with 9. In the last case the lowest level
    // is 2, and ImproveCell takes the 6s, four above it. The lambda turns the case names into
    // gtest names, so they must be unique and without spaces.
    INSTANTIATE_TEST_SUITE_P(
        Lessons, LessonTable,
        ::testing::Values(
            LessonCase{"NothingToLearn", NoMove, {}, {}, {}},
            LessonCase{"OnePlainGroup", PlainGroup, {0}, {}, {{TutorialID::ShrinkGroup, Fours, Fours}}},
            LessonCase{"TheSecondOfTwoGroups", TwoGroups, {1}, {}, {{TutorialID::ShrinkGroup, Ones, Ones}}},
            LessonCase{"TheFirstOfTwoGroups", TwoGroups, {0}, {}, {{TutorialID::ShrinkGroup, Fours, Fours}}},
            LessonCase{"AnIgnoredLessonIsNeverReady", PlainGroup, {}, {}, {}, 1, false, {TutorialID::ShrinkGroup}},
            LessonCase{
                "AGroupOfAMagnetShape", PlainGroup, {0}, {}, {{TutorialID::CreateMagnet, Fours, Fours}}, 1, true},
            LessonCase{"TheSecondMagnet",
                       {"1 2 3 1", "2 4m 1 2", "3 1 4m 3"},
                       {1},
                       {},
                       {{TutorialID::UseMagnet, {{1, 1}}, {{1, 1}}}}},
            // Keys put (3,2) first; its only grouped neighbour is in the 1s.
            LessonCase{"TheFrozenCellWithTheLowerKey",
                       TwoFrozen,
                       {0},
                       {7, 2, 0},
                       {{TutorialID::ShrinkGroup, Fours, Fours}, {TutorialID::UnfreezeCell, With(Ones, {3, 2}), Ones}}},
            // (1,1) first; of its neighbours Top (1s) and Bottom (4s) the lower key wins.
            LessonCase{
                "TheNeighbourWithTheLowerKey",
                TwoFrozen,
                {0},
                {0, 5, 9, 1},
                {{TutorialID::ShrinkGroup, Fours, Fours}, {TutorialID::UnfreezeCell, With(Fours, {1, 1}), Fours}}},
            // Equal keys keep the scan order: (1,1), then its Top neighbour.
            LessonCase{"EqualKeysKeepTheScanOrder",
                       TwoFrozen,
                       {1},
                       {3, 3, 4, 4},
                       {{TutorialID::ShrinkGroup, Ones, Ones}, {TutorialID::UnfreezeCell, With(Ones, {1, 1}), Ones}}},
            LessonCase{"AGroupAtTheLowestLevelPlusTheStep",
                       {"2 3 4 2", "6 6 6 3", "5 5 5 2"},
                       {0},
                       {},
                       {{TutorialID::ShrinkGroup, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
                        {TutorialID::ImproveCell, {{0, 1}, {1, 1}, {2, 1}}, {{0, 1}, {1, 1}, {2, 1}}}},
                       2}),
        [](const ::testing::TestParamInfo<LessonCase>& tested) { return std::string(tested.param.Name); });

    // Both lessons suit TwoFrozen, but starting the first withdraws the second, so its end does
    // not lead straight to the other. Readiness has to be worked out again when a queue ends.
    TEST_F(TutorialFixture, TheEarlierOfTwoReadyLessonsPlaysAndTheOtherWaitsForTheNextQueue)
    {
        random.Picks = {0};
        StartOnBoard(TwoFrozen);
        auto& shrink = Step(TutorialID::ShrinkGroup);
        auto& unfreeze = Step(TutorialID::UnfreezeCell);
        ASSERT_EQ(Controller().CurrentState(), TutorialController::State::Playing);
        EXPECT_TRUE(shrink.Object().ActiveSelf());
        EXPECT_FALSE(unfreeze.ReadyToShow());
        EXPECT_EQ(Reports(), (std::vector<std::string>{"ShrinkGroup/Opened"}));

        shrink.Skip();
        RunSeconds(1);
        EXPECT_EQ(Controller().CurrentState(), TutorialController::State::Ready);
        EXPECT_FALSE(unfreeze.Object().ActiveSelf()) << "played without a finished queue";

        // Raised by hand because a skip moves nothing on the board, so no queue ends by itself.
        // The two frames let the controller start the lesson.
        Board().OnVisualizationFinished.Raise({});
        engine.RunFrames(2);
        EXPECT_TRUE(unfreeze.Object().ActiveSelf());
        EXPECT_EQ(Reports(),
                  (std::vector<std::string>{"ShrinkGroup/Opened", "ShrinkGroup/Skipped", "UnfreezeCell/Opened"}));
    }

    // Adds nothing to PopupBase: being active under the popup root is enough to hold the
    // controller back.
    struct SomePopup : Korvane::Orlath::Modules::Puzzle::PopupBase
    {
    };

    TEST_F(TutorialFixture, NoLessonStartsWhileAPopupIsOpenAndItsReadinessWaits)
    {
        // The controller starts off so that the lesson is ready before the popup exists, and the
        // popup exists before the controller gets a frame.
        controllerOn = false;
        StartOnBoard(PlainGroup);
        auto& popup = popups->CreateChild("Popup");
        popup.AddComponent<SomePopup>();
        Controller().Object().SetActive(true);
        RunSeconds(1);
        EXPECT_EQ(Controller().CurrentState(), TutorialController::State::Ready);
        EXPECT_TRUE(Step(TutorialID::ShrinkGroup).ReadyToShow());
        // Switching the object off counts as closing. No new queue ends here, so the lesson starts
        // on the readiness it kept.
        popup.SetActive(false);
        engine.RunFrames(2);
        EXPECT_EQ(Controller().CurrentState(), TutorialController::State::Playing);
    }

    // Follows one showing from the lifted cells to the finished merge. The order matters: the tap
    // saves the lesson, the fade-out follows, and the board moves last.
    TEST_F(TutorialFixture, AShowingLiftsTheLessonTakesOnlyALateTapOnItAndThenMergesTheGroup)
    {
        StartOnBoard(PlainGroup);
        const auto before = Board().State();
        ASSERT_EQ(Controller().CurrentState(), TutorialController::State::Playing);
        // Cells outside the lesson stay on layer 0 and lose their colliders, so taps do not reach
        // them.
        for (const Coordinate p : State().GetPlayableCoords())
        {
            SCOPED_TRACE(std::to_string(p.x) + ":" + std::to_string(p.y));
            EXPECT_EQ(LayerOf(p), Fours.contains(p) ? Layer("Tutorial") : 0);
            EXPECT_EQ(Touchable(p), Fours.contains(p));
        }
        EXPECT_TRUE(Input().IsBlockedBy(BlockReason::Tutorial));

        // Falls in the opening part of the showing, in which taps are ignored. The second tap
        // comes 48 frames later and counts.
        Tap({1, 0});
        RunSeconds(0.25);
        EXPECT_EQ(Controller().CurrentState(), TutorialController::State::Playing)
            << "a tap within the block time passed";
        EXPECT_EQ(Board().State(), before);
        RunSeconds(0.5);

        Tap({1, 0});
        EXPECT_TRUE(profile.IsTutorialPassed(TutorialID::ShrinkGroup));
        EXPECT_EQ(Board().State(), before) << "the move came before the fade-out";
        Settle();
        EXPECT_NE(Board().State(), before);
        // Three 4s tapped at (1,0) leave one cell a level higher there: 4 + 1 = 5.
        EXPECT_EQ(State()(1, 0).Id, 5) << "the group did not shrink into the tapped cell";
        EXPECT_EQ(Reports(), (std::vector<std::string>{"ShrinkGroup/Opened", "ShrinkGroup/Passed"}));
        EXPECT_FALSE(Input().Blocked());
        // Places the merge left without a view are passed over; the others must be lowered and
        // take taps again.
        for (const Coordinate p : State().GetPlayableCoords())
            if (Cells().Find(p) != nullptr)
            {
                EXPECT_NE(LayerOf(p), Layer("Tutorial"));
                EXPECT_TRUE(Touchable(p));
            }
    }

    // With ShrinkGroup ignored, UnfreezeCell is the one that plays. No keys are scripted, so all
    // are 0 and the scan order decides: (1,1), then the 1s above it.
    TEST_F(TutorialFixture, AnOtherCellOrTheFrozenOneTakesNoTapDuringTheShowing)
    {
        gameConfig.Tutorial().Ignores.Add(TutorialID::ShrinkGroup);
        StartOnBoard(TwoFrozen);
        ASSERT_TRUE(Step(TutorialID::UnfreezeCell).Object().ActiveSelf());
        const auto before = Board().State();
        // Waits past the block time, so a refused tap is due to the cell and not to the moment.
        RunSeconds(1.5);
        // The frozen (1,1) is shown with the 1s above it but takes no tap; (3,0) is not shown.
        EXPECT_EQ(LayerOf({1, 1}), Layer("Tutorial"));
        EXPECT_FALSE(Touchable({1, 1}));
        Tap({1, 1});
        Tap({3, 0});
        RunSeconds(1);
        EXPECT_EQ(Controller().CurrentState(), TutorialController::State::Playing);
        EXPECT_EQ(Board().State(), before);
    }

    TEST_F(TutorialFixture, SkipSavesTheLessonAsPassedMovesNothingAndAResetBringsItBack)
    {
        StartOnBoard(PlainGroup);
        const auto before = Board().State();
        auto& shrink = Step(TutorialID::ShrinkGroup);
        shrink.Skip();
        // The repeated call must have no effect: just one Skipped report is expected.
        shrink.Skip();
        RunSeconds(1);
        EXPECT_EQ(Reports(), (std::vector<std::string>{"ShrinkGroup/Opened", "ShrinkGroup/Skipped"}));
        EXPECT_TRUE(profile.IsTutorialPassed(TutorialID::ShrinkGroup));
        EXPECT_EQ(Board().State(), before);
        EXPECT_FALSE(Input().Blocked());
        EXPECT_FALSE(shrink.Object().ActiveSelf());

        // Readiness is worked out when a queue ends, so the event is raised once to show that the
        // saved lesson stays away, and again after the reset to let it return.
        Board().OnVisualizationFinished.Raise({});
        EXPECT_FALSE(shrink.ReadyToShow()) << "a passed lesson came back";
        profile.ResetTutorial();
        Board().OnVisualizationFinished.Raise({});
        EXPECT_TRUE(shrink.ReadyToShow());
    }

    TEST_F(TutorialFixture, PlayingALessonThatIsNotReadyFailsWithItsNames)
    {
        StartOnBoard(NoMove);
        try
        {
            // NoMove holds no magnet, so this lesson cannot be ready. The error text carries both
            // the lesson's name and its ID.
            Step(TutorialID::UseMagnet).PlayTutorial().Result();
            FAIL() << "no failure";
        }
        catch (const std::exception& error)
        {
            EXPECT_STREQ(error.what(), "Tutorial UseMagnetTutorial with ID UseMagnet can't be shown right now");
        }
    }

    TEST_F(TutorialFixture, AMagnetWalledInByVoidsIsLiftedAloneAndPasses)
    {
        // The voids at (1,2), (0,1), (2,1) and (1,0) take all four sides of the magnet at (1,1),
        // so the lesson has to work on a cell without neighbours.
        StartOnBoard({"1 # 2", "# 4m #", "2 # 1"});
        ASSERT_EQ(Controller().CurrentState(), TutorialController::State::Playing) << exceptions.size();
        EXPECT_EQ(LayerOf({1, 1}), Layer("Tutorial"));
        RunSeconds(1.5);
        Tap({1, 1});
        RunSeconds(1);
        EXPECT_EQ(Reports(), (std::vector<std::string>{"UseMagnet/Opened", "UseMagnet/Passed"}));
        EXPECT_EQ(LayerOf({1, 1}), Layer("Game"));
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(exceptions.empty()) << exceptions.front();
    }

    TEST_F(TutorialFixture, ALessonReadyWhileAQueuePlaysWaitsForItsEnd)
    {
        controllerOn = false;
        StartOnBoard(PlainGroup);
        ASSERT_TRUE(Step(TutorialID::ShrinkGroup).ReadyToShow());
        // The tap goes in while the controller is off, so its queue is already playing when the
        // controller wakes. The ready lesson was chosen for the board before this move and would
        // point at cells about to change.
        Tap({1, 0});
        ASSERT_TRUE(Board().Visualizing());
        Controller().Object().SetActive(true);
        engine.RunFrame();
        EXPECT_EQ(Controller().CurrentState(), TutorialController::State::Ready);
        EXPECT_TRUE(Reports().empty());
        Settle();
        // Readiness is tested again on the board as it now stands.
        for (PuzzleTutorialBase* step : tutorial.Steps)
        {
            if (!step->Object().ActiveSelf())
                continue;
            for (const Coordinate p : Where(step->Params().Clickable))
                EXPECT_TRUE(State()[p].InGroup() || State()[p].IsMagnet());
        }
    }

    // A lesson whose highlight test breaks half way through the board.
    struct BrokenLesson : PuzzleTutorialBase
    {
        // Reports itself ready without calling either cell test, so the failure comes during the
        // showing. On a three-row board row 1 is the middle, so cells of row 0 may already be
        // lifted by then.
        ShowParams NeedShowInternal() override
        {
            return {true,
                    [](Coordinate p) {
                        if (p.y == 1)
                            throw std::runtime_error("broken highlight");
                        return true;
                    },
                    [](Coordinate) { return true; }};
        }
    };

    struct BrokenFixture : TutorialFixture
    {
        BrokenLesson* broken = nullptr;

        void Extend(Platform::DiContainer& c) override
        {
            // Must come first: it makes the canvas and the controller used below.
            TutorialFixture::Extend(c);
            auto& object = tutorial.Canvas->CreateChild("Broken", false);
            object.AddComponent<Platform::CanvasGroup>();
            broken = &object.AddComponent<BrokenLesson>();
            broken->SetParts(TutorialID::ShrinkGroup);
            c.Bind<BrokenLesson>(*broken);
            // Replaces the controller's list, so this is the one lesson it can play.
            // tutorial.Steps keeps the built ones, so Step does not find it.
            Controller().SetParts(popups, {broken});
        }
    };

    // The failure happens during StartOnBoard and arrives as a logged exception, not a thrown one,
    // so the checks read its traces afterwards.
    TEST_F(BrokenFixture, AShowingThatFailsPutsTheBoardBackAndLeavesInputFree)
    {
        StartOnBoard(PlainGroup);
        EXPECT_EQ(Controller().CurrentState(), TutorialController::State::Ready);
        EXPECT_FALSE(Input().Blocked());
        EXPECT_FALSE(broken->Object().ActiveSelf());
        EXPECT_FALSE(profile.IsTutorialPassed(TutorialID::ShrinkGroup));
        ASSERT_FALSE(exceptions.empty());
        EXPECT_NE(exceptions.back().find("broken highlight"), std::string::npos);
        EXPECT_EQ(Reports(), (std::vector<std::string>{"ShrinkGroup/Opened"}));
        for (const Coordinate p : State().GetPlayableCoords())
        {
            EXPECT_NE(LayerOf(p), Layer("Tutorial"));
            EXPECT_TRUE(Touchable(p));
        }
        // Restored layers and colliders alone do not prove that input works, so a real move is
        // made on the 4s.
        const auto before = Board().State();
        Tap({1, 0});
        Settle();
        EXPECT_NE(Board().State(), before) << "the group did not take a normal tap";
    }

    // Runs the same fixture on an SDL backend, since these checks need drawn pixels.
    struct TutorialScreenshot : TutorialFixture
    {
        TutorialScreenshot() : TutorialFixture(std::make_unique<Platform::SdlBackend>(ScreenshotTest::Stage::Options()))
        {
        }

        // The brightest channel at a place on a cell, in cells from its centre.
        int Brightness(const Platform::PixelImage& frame, Coordinate cell, Platform::Vector2 offset)
        {
            auto local = Settings().GetCellPosition(cell);
            local.x += offset.x;
            local.y += offset.y;
            const auto world = Platform::Transform::Of(Board().Object()).TransformPoint(local);
            const auto screen = objects.Camera->GetCamera()->WorldToScreenPoint(world);
            // Screen points are in design units, so they are scaled to the frame: one half as wide
            // as the design gives 0.5.
            const float scale = static_cast<float>(frame.Width()) / Platform::Letterbox::DesignWidth;
            // Frame rows count from the top and screen y from the bottom, so in a frame 100 high y
            // = 0 becomes row 99.
            const Platform::Color32 c =
                frame.At(static_cast<int>(screen.x * scale), frame.Height() - 1 - static_cast<int>(screen.y * scale));
            // The largest channel is high for a strongly coloured tile of any hue, so one bound
            // can tell lit tiles from dimmed ones.
            return std::max({int{c.r}, int{c.g}, int{c.b}});
        }
    };

    TEST_F(TutorialScreenshot, TheThawLessonDrawsTheFrozenCellAndItsGroupOverTheDimmedBoard)
    {
        gameConfig.Tutorial().Ignores.Add(TutorialID::ShrinkGroup);
        // The fourth row from either end, y = 3, holds the frozen cell (2,3); the 4s lie below it
        // at x = 2 to 4, y = 2.
        StartOnBoard({"1 2 3 1 2", "2 3 1 2 3", "3 1 2 3 1", "1 2 3f1 1 2", "2 3 4 4 4", "3 1 2 3 1", "1 2 3 1 2"});
        RunSeconds(0.5);
        ASSERT_TRUE(Step(TutorialID::UnfreezeCell).Object().ActiveSelf());
        const Platform::PixelImage frame = ScreenshotTest::TakeFrame(engine, *presenter, "tutorial-unfreeze-cell");
        for (const Coordinate lifted : {Coordinate{2, 3}, Coordinate{2, 2}, Coordinate{4, 2}})
            EXPECT_GT(Brightness(frame, lifted, {0.3f, -0.3f}), 150) << lifted.x << ":" << lifted.y;
        // (1,3) touches the frozen cell, so it shows that the lift does not spill over. The
        // bounds, above 150 and below 110, leave a gap of 40 between lit and dimmed.
        for (const Coordinate dimmed : {Coordinate{1, 3}, Coordinate{0, 0}, Coordinate{4, 6}})
            EXPECT_LT(Brightness(frame, dimmed, {0.3f, -0.3f}), 110) << dimmed.x << ":" << dimmed.y;

        // A popup over the lesson: the overlay steps aside and the board draws every cell in place.
        auto& popup = popups->CreateChild("Popup");
        popup.AddComponent<SomePopup>();
        engine.RunFrames(2);
        const Platform::PixelImage aside = ScreenshotTest::TakeFrame(engine, *presenter, "tutorial-under-a-popup");
        for (const Coordinate cell : {Coordinate{2, 3}, Coordinate{2, 2}, Coordinate{1, 3}, Coordinate{0, 0}})
            EXPECT_GT(Brightness(aside, cell, {0.3f, -0.3f}), 150) << cell.x << ":" << cell.y;
        // The lesson was only set aside, so closing the popup must bring back both the lift and
        // the dimming.
        popup.SetActive(false);
        engine.RunFrames(2);
        const Platform::PixelImage back = ScreenshotTest::TakeFrame(engine, *presenter, "tutorial-after-a-popup");
        EXPECT_GT(Brightness(back, {2, 3}, {0.3f, -0.3f}), 150);
        EXPECT_LT(Brightness(back, {1, 3}, {0.3f, -0.3f}), 110);
    }
}
