/*
 * Runs the shell's engine helpers against a live scene: component searches, layer setting,
 * rectangle comparison and the on/off switch. The search and layer tests build small object trees
 * and differ in whether inactive objects take part. The rectangle test needs no engine and walks a
 * table of pairs in both directions. The switch tests share a fixture that puts an animator, a
 * switch and a listener on one object, then step single frames to see which animator state
 * follows.
 */
#include "ShellTestSupport.h"

#include "shell/RectExtensions.h"
#include "shell/SceneExtensions.h"
#include "shell/SceneObjectExtensions.h"
#include "shell/Switch.h"

#include "platform/scene/Animator.h"

#include <limits>

using namespace Platform;
using namespace Korvane::Utilities;
using ShellTest::EngineFixture;

namespace
{
    // The id tells a test which of several components a search picked.
    struct Marker : Component
    {
        explicit Marker(int id) : Id(id) {}
        int Id;
    };

    using SceneHelpers = EngineFixture;
}

TEST_F(SceneHelpers, FindComponentsOfTypeGivesTheFirstOfEachRootInRootOrder)
{
    auto& first = scene.CreateObject("first");
    first.CreateChild("a").AddComponent<Marker>(1);
    first.CreateChild("b").AddComponent<Marker>(2);
    auto& hidden = scene.CreateObject("hidden", false);
    hidden.AddComponent<Marker>(3);
    scene.CreateObject("empty");
    auto& last = scene.CreateObject("last");
    last.CreateChild("deep", false).CreateChild("x").AddComponent<Marker>(4);
    last.CreateChild("shown").AddComponent<Marker>(5);

    auto ids = [](const std::vector<Marker*>& found) {
        std::vector<int> result;
        for (auto* marker : found)
            result.push_back(marker->Id);
        return result;
    };
    // Without inactive objects the root "hidden" gives nothing, and under "last" the search passes
    // over the inactive "deep" and goes on to 5. Marker 2 is missing because 1 already answered
    // for its root.
    EXPECT_EQ(ids(SceneExtensions::FindComponentsOfType<Marker>(&scene, false)), (std::vector<int>{1, 5}));
    // With inactive objects included, 3 turns up and 4 under "deep" now comes before 5.
    EXPECT_EQ(ids(SceneExtensions::FindComponentsOfType<Marker>(&scene, true)), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(SceneExtensions::FindFirstComponentOfType<Marker>(&scene, true)->Id, 1);
}

TEST_F(SceneHelpers, ASceneThatIsNotLoadedHoldsNothing)
{
    engine.GetScenes().Register("Other", [](Scene& s) { s.CreateObject("o").AddComponent<Marker>(7); });
    Scene& other = engine.GetScenes().LoadScene("Other");
    ASSERT_NE(SceneExtensions::FindFirstComponentOfType<Marker>(&other, true), nullptr);

    // Unloading takes frames, so the engine has to run before the result can be checked. From here
    // on the scene is looked up by name again and the reference is left alone.
    auto unload = engine.GetScenes().UnloadSceneAsync(other);
    engine.RunUntil([&] { return unload.IsCompleted(); }, 10);
    EXPECT_EQ(SceneExtensions::FindFirstComponentOfType<Marker>(engine.GetScenes().GetSceneByName("Other"), true),
              nullptr);
    EXPECT_EQ(SceneExtensions::FindFirstComponentOfType<Marker>(nullptr, true), nullptr);
    EXPECT_TRUE(SceneExtensions::FindComponentsOfType<Marker>(nullptr, false).empty());
}

TEST_F(SceneHelpers, SetLayerReachesInactiveChildrenOnlyWhenAsked)
{
    auto& root = scene.CreateObject("root");
    auto& off = root.CreateChild("off", false);
    auto& below = off.CreateChild("below");

    // Only the root changes; the inactive child keeps layer 0.
    SceneObjectExtensions::SetLayer(root, 5, false);
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_EQ(off.Layer(), 0);

    // The flag has to carry the layer through the inactive child down to "below", which is active
    // itself but sits under an inactive parent.
    SceneObjectExtensions::SetLayer(root, 7, true);
    EXPECT_EQ(root.Layer(), 7);
    EXPECT_EQ(off.Layer(), 7);
    EXPECT_EQ(below.Layer(), 7);
}

TEST(RectApproximately, ComparesEachSideRelativelyWithADenormalFloor)
{
    // The smallest positive float. Small multiples of it are exact, so the cases at 7 and 8 of
    // them hit both sides of the floor without rounding.
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case
    {
        Rect A;
        Rect B;
        bool Equal;
    };
    // The tolerance grows with the values: 0.5 at 1000000 is a relative difference of 5e-7 and
    // passes, while 0.01 at 100 is 1e-4 and fails. The pair 2 and -2 guards against comparing
    // magnitudes only.
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true},
        {{1000000, 0, 1, 1}, {1000000.5f, 0, 1, 1}, true},
        {{100, 0, 1, 1}, {100.01f, 0, 1, 1}, false},
        {{0, 0, 1, 1}, {0, 0, 1, 1.00001f}, false},
        {{0, 0, 1, 1}, {0, 0, 1.00001f, 1}, false},
        {{0, 2, 1, 1}, {0, -2, 1, 1}, false},
        // Around zero only the floor of eight denormals holds.
        {{0, 0, 0, 0}, {7 * tiny, 0, 0, 0}, true},
        {{0, 0, 0, 0}, {8 * tiny, 0, 0, 0}, false},
        {{0, 0, 0, 0}, {0, -7 * tiny, 0, 0}, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(RectExtensions::Approximately(c.A, c.B), c.Equal)
            << c.A.x << "," << c.A.y << "," << c.A.width << "," << c.A.height << " vs " << c.B.x << "," << c.B.y << ","
            << c.B.width << "," << c.B.height;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(RectExtensions::Approximately(c.B, c.A), c.Equal);
    }
}

namespace
{
    // The same hashes go into the controller's transitions and into the switch, so a trigger set
    // by the switch matches a transition.
    const int OnTrigger = Animator::StringToHash("On");
    const int OffTrigger = Animator::StringToHash("Off");

    std::shared_ptr<AnimatorController> SwitchController()
    {
        auto controller = std::make_shared<AnimatorController>();
        controller->Entry = "Off";
        controller->States = {{"Off", 0, {}, ""}, {"On", 0, {}, ""}};
        controller->Transitions = {{"Off", "On", AnimatorTransition::Condition::Trigger, OnTrigger},
                                   {"On", "Off", AnimatorTransition::Condition::Trigger, OffTrigger}};
        return controller;
    }

    // The members are initialised in the order they are declared, and each one uses those above
    // it: the switch needs the object, and the subscription needs the switch. Moving a line up
    // would make it read a member that does not exist yet.
    struct Switches : EngineFixture
    {
        SceneObject& object = scene.CreateObject("switch");
        Animator& animator = object.AddComponent<Animator>(SwitchController());
        Switch& widget = MakeSwitch();
        std::vector<bool> changes;
        Subscription subscription = widget.OnChanged.Subscribe([this](bool on) { changes.push_back(on); });

        Switch& MakeSwitch()
        {
            auto& s = object.AddComponent<Switch>();
            s.SetTriggers(OnTrigger, OffTrigger);
            return s;
        }
    };
}

TEST_F(Switches, SetStateRaisesAndAnimatesOnlyOnAChange)
{
    // A new switch is already off, so this is no change and must raise nothing.
    widget.SetState(false);
    engine.RunFrame();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(animator.CurrentStateName(), "Off");

    // The second call repeats the value, and the list below therefore holds a single true.
    widget.SetState(true);
    widget.SetState(true);
    engine.RunFrame();
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_EQ(animator.CurrentStateName(), "On");

    widget.OnPointerClick({});
    engine.RunFrame();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(widget.IsOn());
    EXPECT_EQ(animator.CurrentStateName(), "Off");
}

TEST_F(Switches, ShowsItsStateAgainWhenReEnabled)
{
    widget.SetState(true);
    engine.RunFrame();
    // Turning the object off and on must bring the animator back to "On" without raising the
    // change a second time.
    object.SetActive(false);
    object.SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "On");
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Switches, TheStateHeldWhenShownLandsAtOnceAndOnlyAClickSlides)
{
    auto sliding = std::make_shared<AnimatorController>();
    sliding->Entry = "Off";
    sliding->States = {
        {"Off", 0, {}, ""}, {"TurningOn", 0.12f, {}, "On"}, {"On", 0, {}, ""}, {"TurningOff", 0.12f, {}, "Off"}};
    sliding->Transitions = {{"Off", "TurningOn", AnimatorTransition::Condition::Trigger, OnTrigger},
                            {"On", "TurningOff", AnimatorTransition::Condition::Trigger, OffTrigger}};
    // Replaces the fixture's controller with one that passes through a timed state on the way to
    // "On" and "Off".
    animator.SetController(sliding);

    // Set from the stored settings before the first frame, as a popup does when it opens.
    widget.SetState(true);
    // One frame is far too short for the slide, so finding "On" here means that "TurningOn" was
    // skipped.
    engine.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "On");

    object.SetActive(false);
    object.SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "On");

    // A click while the switch is shown takes the timed path, so after one frame the animator is
    // still on its way.
    widget.OnPointerClick({});
    engine.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "TurningOff");
}
