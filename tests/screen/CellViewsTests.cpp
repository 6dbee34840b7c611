/*
 * Checks cell views in three layers: the text made from a number, one view in a live scene, and
 * the registry that ties views to coordinates. Show passes a one-cell state to the view and runs
 * frames, so most checks read a view that has had time to change; the fade tests call the view
 * directly and stop partway to see the values in between. The registry tests add unplaced views,
 * move them about and compare both directions of lookup after each step.
 */
#include "ScreenTestSupport.h"

#include "platform/scene/Animator.h"
#include "rules/NumbersStep.h"
#include "screen/BoardPrefabs.h"
#include "utilities/Exceptions.h"

using namespace ScreenTest;
using Korvane::Puzzles::Numbers::Conduct;
using Korvane::Puzzles::Numbers::Move;
using Korvane::Puzzles::Numbers::Scoring;

// The rows fit a number divided by its unit, rounded to a whole, then lowered to the power of two
// at or below it: 1500 gives 1.5, then 2; 3000 gives 3, then 2. A unit starts above a thousand of
// the one before, so 1000000 is still 1000 thousands and shows 512K. B is the last unit: 2^63 is
// about 9223372037 billions, which lowers to 2^33, or 8589934592.
TEST(CellLabel, NumbersAboveAThousandAreRoundedToAPowerOfTwoWithTheirUnit)
{
    struct Case
    {
        std::uint64_t Number;
        const char* Shown;
    };
    const Case cases[] = {
        {0, "0"},
        {2, "2"},
        {1000, "1000"},
        {1001, "1K"},
        {1500, "2K"},
        {2048, "2K"},
        {2500, "2K"},
        {3000, "2K"},
        {32768, "32K"},
        {1000000, "512K"},
        {1048576, "1M"},
        {1000000000, "512M"},
        {1000000001, "1B"},
        {std::uint64_t{1} << 63, "8589934592B"},
        {~std::uint64_t{0}, "17179869184B"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CellObject::ScoreToString(c.Number), c.Shown) << c.Number;
    }
}

namespace
{
    // One cell view made from the game's template in a live scene.
    struct CellFixture : ::testing::Test
    {
        // The order of these three members matters: they are initialised from top to bottom,
        // MakeScene uses the engine and MakeView uses the scene.
        Platform::Engine engine{Platform::EngineOptions{Frame}};
        Platform::Scene& scene = MakeScene();
        CellObject& view = MakeView();

        Platform::Scene& MakeScene()
        {
            // The name has to be registered before it can be loaded; the empty builder adds no
            // objects of its own.
            engine.GetScenes().Register("Cells", [](Platform::Scene&) {});
            return engine.GetScenes().LoadScene("Cells");
        }

        CellObject& MakeView()
        {
            auto& object = scene.Instantiate("Cell", BoardPrefabs::Cell);
            return *object.GetComponent<CellObject>();
        }

        // A 3 x 1 state holding one cell in the middle.
        static NumbersState StateWith(NumbersCell cell)
        {
            // Columns run from 0 to 2, so (1, 0) is the middle; the cells on both sides stay as
            // the state's constructor leaves them.
            RulesTest::TestConfig config;
            config.columns = 3;
            config.rows = 1;
            NumbersState state(config);
            state.Cells()(1, 0) = cell;
            return state;
        }

        void Show(NumbersCell cell, Platform::Color color = Platform::Rgb(0x3FA9F5), float time = 0)
        {
            view.UpdateCell(1, 0, StateWith(cell), color, time);
            engine.RunFrames(16);
        }
    };
}

// A level of 5 shows 2^5 = 32 under both PowerOfTwo and Addition, while Zero shows 0 whatever the
// level. Level 11 is 2048, which also proves that the label goes through the shortening to 2K.
TEST_F(CellFixture, ShowsTheNumberOfEachScoring)
{
    struct Case
    {
        NumbersCell Cell;
        const char* Shown;
    };
    const Case cases[] = {
        {NumbersCell(5, Scoring::PowerOfTwo, Conduct::Normal, 0, 0), "32"},
        {NumbersCell(5, Scoring::Zero, Conduct::Normal, 0, 0), "0"},
        {NumbersCell(5, Scoring::Addition, Conduct::Normal, 0, 0), "32"},
        {NumbersCell(11, Scoring::PowerOfTwo, Conduct::Normal, 0, 0), "2K"},
    };
    for (const Case& c : cases)
    {
        Show(c.Cell);
        EXPECT_EQ(view.ScoreText(), c.Shown);
        EXPECT_TRUE(view.LabelShown());
        EXPECT_FALSE(view.Magnet().Object().ActiveSelf());
    }
    // The cast makes a scoring outside the known ones; it has to be refused with an exception, not
    // shown as some default text.
    EXPECT_THROW(Show(NumbersCell(5, static_cast<Scoring>(7), Conduct::Normal, 0, 0)),
                 Korvane::Utilities::ArgumentOutOfRangeException);
}

TEST_F(CellFixture, AMagnetHidesItsNumberAndStillShowsItsIceAndColour)
{
    const auto red = Platform::Rgb(0xF2545B);
    // The last argument is the ice level: one level of ice ends on frame 4, so the magnet replaces
    // the number but not the ice. Alpha is set to 1 before comparing because only the hue is under
    // test.
    Show(NumbersCell(4, Scoring::PowerOfTwo, Conduct::Magnet, 0, 1), red);
    EXPECT_FALSE(view.LabelShown());
    EXPECT_TRUE(view.Magnet().Object().ActiveSelf());
    EXPECT_EQ(view.Snow().CurrentFrame(), 4);
    EXPECT_EQ(view.CurrentColor().WithAlpha(1), red);

    // The same view is used again, so this checks that the magnet look is undone when an ordinary
    // cell follows.
    Show(NumbersCell(5, Scoring::PowerOfTwo, Conduct::Normal, 0, 0));
    EXPECT_TRUE(view.LabelShown());
    EXPECT_FALSE(view.Magnet().Object().ActiveSelf());
}

// Level n rests on frame 5n - 1: level 1 on 4 and level 2 on 9. Level 3 would be 14, past the last
// frame, and is held at 9. Frame -1 means no ice is drawn.
TEST_F(CellFixture, IceShowsTheLevelsFrameItsLabelAndSnowballs)
{
    struct Case
    {
        std::int16_t Level;
        int Frame;
        bool Label;
    };
    // Ten frames, five per level.
    const Case cases[] = {{1, 4, true}, {2, 9, true}, {3, 9, true}, {0, -1, false}};
    for (const Case& c : cases)
    {
        // The cases run on one view in this order, so going from level 3 to level 0 also shows
        // that label, frame and snowballs are cleared again.
        Show(NumbersCell(2, Scoring::PowerOfTwo, Conduct::Normal, 0, c.Level));
        EXPECT_EQ(view.Snow().CurrentFrame(), c.Frame) << c.Level;
        EXPECT_EQ(view.Snow().LevelLabelShown(), c.Label) << c.Level;
        EXPECT_EQ(view.Snow().SnowballsPlaying(), c.Level > 0) << c.Level;
    }
}

TEST_F(CellFixture, IceFramesStepTowardTheTargetOverTheGivenTime)
{
    // Starts from a view without ice, so that the timed change below has -1 as its first frame.
    Show(NumbersCell(2, Scoring::PowerOfTwo, Conduct::Normal, 0, 0));
    // 0.25 s from no frame (-1) to frame 9: the first frame shows the start.
    view.UpdateCell(1, 0, StateWith(NumbersCell(2, Scoring::PowerOfTwo, Conduct::Normal, 0, 2)), {}, 0.25f);
    EXPECT_EQ(view.Snow().CurrentFrame(), -1);
    // Eight frames end inside the quarter second and ten more pass its end. The strict bounds on
    // both sides rule out a jump straight to the last frame as well as a change that never
    // started.
    engine.RunFrames(8);
    EXPECT_GT(view.Snow().CurrentFrame(), -1);
    EXPECT_LT(view.Snow().CurrentFrame(), 9);
    engine.RunFrames(10);
    EXPECT_EQ(view.Snow().CurrentFrame(), 9);
}

TEST_F(CellFixture, AThawFadesTheIceAndResetLeavesItClearAndOpaque)
{
    Show(NumbersCell(2, Scoring::PowerOfTwo, Conduct::Normal, 0, 2));
    view.Snow().PlayUnfreeze(0.25f);
    // Read before a frame has run: the snowballs stop with the call itself, while the ice takes
    // the given time to fade.
    EXPECT_FALSE(view.Snow().SnowballsPlaying());
    engine.RunFrames(8);
    EXPECT_GT(view.Snow().GlobalAlpha(), 0.0f);
    EXPECT_LT(view.Snow().GlobalAlpha(), 1.0f);
    engine.RunFrames(16);
    EXPECT_EQ(view.Snow().GlobalAlpha(), 0.0f);
    EXPECT_EQ(view.Snow().CurrentFrame(), 9) << "the frame stays chosen until the reset";
    // After the fade the ice is invisible but still has its frame. The reset must both clear the
    // frame and restore the alpha to 1, or the next ice on this view would be drawn fully
    // transparent.
    view.Snow().Reset();
    EXPECT_EQ(view.Snow().CurrentFrame(), -1);
    EXPECT_EQ(view.Snow().GlobalAlpha(), 1.0f);
    EXPECT_FALSE(view.Snow().LevelLabelShown());
}

TEST_F(CellFixture, AColourFadeLandsOnTheTargetAndANewOneStartsFromTheCurrentColour)
{
    const auto blue = Platform::Rgb(0x0000FF);
    const auto red = Platform::Rgb(0xFF0000);
    const auto green = Platform::Rgb(0x00FF00);
    // With true the colour is there on return; with false it fades over the following frames.
    view.SetColor(blue, true);
    EXPECT_EQ(view.CurrentColor().WithAlpha(1), blue);
    view.SetColor(red, false);
    engine.RunFrames(5);
    // Blue has no red and red has no blue, so finding both above zero proves a mixture partway
    // through the fade.
    const auto halfway = view.CurrentColor();
    EXPECT_GT(halfway.r, 0.0f);
    EXPECT_GT(halfway.b, 0.0f);
    // Neither blue nor green contains red, so the red left after one more frame can only come from
    // the colour the interrupted fade had reached. A second fade that started from blue would fail
    // here.
    view.SetColor(green, false);
    engine.RunFrame();
    EXPECT_GT(view.CurrentColor().r, 0.0f) << "the second fade starts where the first one was";
    engine.RunFrames(10);
    EXPECT_EQ(view.CurrentColor().WithAlpha(1), green);
    EXPECT_FALSE(view.FadeRunning());
}

TEST_F(CellFixture, ABurstEndsInTheHiddenState)
{
    Show(NumbersCell(2, Scoring::PowerOfTwo, Conduct::Normal, 0, 1));
    view.Animator()->SetEnabled(true);
    view.Explode();
    // The view stays visible while the burst plays; hiding it in the call itself would leave
    // nothing to see.
    EXPECT_FALSE(view.IsHidden());
    engine.RunFrames(20);
    EXPECT_TRUE(view.IsHidden());
    EXPECT_EQ(view.Snow().CurrentFrame(), -1) << "the ice goes with the burst";
}

TEST_F(CellFixture, ATapReachesTheListenersWithTheView)
{
    std::vector<CellObject*> clicked;
    auto subscription = view.OnClickObject.Subscribe([&](CellObject* cell) { clicked.push_back(cell); });
    view.OnPointerClick({});
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], &view);
}

namespace
{
    struct RegistryFixture : CellFixture
    {
        // The registry and the event list are declared before the two subscriptions that use them.
        // Members are destroyed in reverse, so the subscriptions go before the list their handlers
        // write to.
        CellsContainer& cells = scene.CreateObject("Registry").AddComponent<CellsContainer>();
        std::vector<std::string> events;
        Platform::Subscription created =
            cells.OnCellCreated.Subscribe([this](CellObject* c) { events.push_back("created " + c->Object().Name()); });
        Platform::Subscription removed = cells.OnCellRemoved.Subscribe([this](CellObject* c) {
            // The view is still registered while its removal is announced.
            events.push_back("removed " + c->Object().Name() + " at " + std::to_string(cells[*c].x));
        });

        // The view has no place until the test hands it to AddCell, which lets a test try an
        // unregistered one.
        CellObject& Make(const std::string& name)
        {
            return *scene.Instantiate(name, BoardPrefabs::Cell).GetComponent<CellObject>();
        }

        // Both maps agree with the expected places.
        void ExpectPlaces(const std::vector<std::pair<CellObject*, Coordinate>>& places)
        {
            // The size is compared as well because an entry left behind under an old key would not
            // be noticed by looking up the expected places alone.
            EXPECT_EQ(cells.Count(), places.size());
            for (const auto& [cell, coord] : places)
            {
                EXPECT_EQ(&cells[coord], cell);
                EXPECT_EQ(cells[*cell], coord);
            }
        }
    };
}

TEST_F(RegistryFixture, ConflictsFailWithTheirMessagesAndChangeNothing)
{
    CellObject& a = Make("a");
    CellObject& b = Make("b");
    cells.AddCell({0, 0}, a);
    cells.AddCell({1, 0}, b);
    struct Case
    {
        // Held as a function so that the failing call runs inside the try block below, one case at
        // a time.
        std::function<void()> Call;
        const char* Message;
    };
    const Case cases[] = {
        {[&] {
             cells.AddCell({0, 0}, Make("c"));
         },
         "[0:0] already exists"},
        {[&] {
             cells.UpdateCell({1, 0}, a);
         },
         "Can't update [1:0] because it already has cell"},
        {[&] {
             cells.RemoveCell({3, 4});
         },
         "Can't remove cells. Reason: [3:4] doesn't exist"},
        {[&] {
             // The first place exists and the second does not, and the message names the missing
             // one. In the next case both are missing and the first is named, which pins the order
             // of the checks.
             cells.Swap({0, 0}, {2, 5});
         },
         "Can't swap cells. Reason: [2:5] doesn't exist"},
        {[&] {
             cells.Swap({7, 1}, {2, 5});
         },
         "Can't swap cells. Reason: [7:1] doesn't exist"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.Call();
            ADD_FAILURE() << "no failure for " << c.Message;
        }
        catch (const Korvane::Utilities::InvalidOperationException& e)
        {
            // Other exception types are not caught here and fail the test by escaping.
            EXPECT_STREQ(e.what(), c.Message);
        }
        // Repeated after each case, so a call that changed one of the maps before it failed is
        // caught at that case and not in a later one.
        ExpectPlaces({{&a, {0, 0}}, {&b, {1, 0}}});
    }
    EXPECT_THROW(cells[Coordinate(4, 4)], Korvane::Utilities::KeyNotFoundException);
    EXPECT_THROW(cells[Make("loose")], Korvane::Utilities::KeyNotFoundException);
}

TEST_F(RegistryFixture, ReKeysSwapsRemovesAndAnnounces)
{
    CellObject& a = Make("a");
    CellObject& b = Make("b");
    cells.AddCell({0, 0}, a);
    cells.AddCell({1, 0}, b);
    // Updating a view to the place it already holds is no conflict and changes nothing, unlike an
    // update to a place held by another view.
    cells.UpdateCell({0, 0}, a);
    ExpectPlaces({{&a, {0, 0}}, {&b, {1, 0}}});
    cells.UpdateCell({0, 1}, a);
    ExpectPlaces({{&a, {0, 1}}, {&b, {1, 0}}});
    // Find reports an empty place with null where the index operator throws.
    EXPECT_EQ(cells.Find({0, 0}), nullptr);
    cells.Swap({0, 1}, {1, 0});
    ExpectPlaces({{&a, {1, 0}}, {&b, {0, 1}}});
    // After the swap it is a that stands on (1, 0), so a is removed and its object destroyed, and
    // b stays at (0, 1).
    cells.RemoveCell({1, 0});
    ExpectPlaces({{&b, {0, 1}}});
    EXPECT_TRUE(a.Object().IsDestroyed());
    // The removal still reads x = 1, so it is announced before the maps forget the view. The
    // update and the swap leave no entry.
    EXPECT_EQ(events, (std::vector<std::string>{"created a", "created b", "removed a at 1"}));
}

TEST_F(RegistryFixture, AShuffleMovesEveryNamedViewFromWhereItStoodBeforeTheCall)
{
    CellObject& a = Make("a");
    CellObject& b = Make("b");
    CellObject& c = Make("c");
    cells.AddCell({0, 0}, a);
    cells.AddCell({1, 0}, b);
    cells.AddCell({2, 0}, c);
    // a and b change places; c is not named and stays.
    cells.Shuffle({Move({0, 0}, {1, 0}), Move({1, 0}, {0, 0})});
    ExpectPlaces({{&a, {1, 0}}, {&b, {0, 0}}, {&c, {2, 0}}});
    // A shuffle that would put two views on one place changes nothing.
    EXPECT_ANY_THROW(cells.Shuffle({Move({1, 0}, {2, 0})}));
    ExpectPlaces({{&a, {1, 0}}, {&b, {0, 0}}, {&c, {2, 0}}});
    EXPECT_THROW(cells.Shuffle({Move({5, 5}, {2, 0})}), Korvane::Utilities::KeyNotFoundException);
}
