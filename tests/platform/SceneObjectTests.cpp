/*
 * Checks when components get their hooks, and how objects are found and moved in the tree. Probe
 * components write a line such as "a.Awake" into the fixture's shared trace, and the tests compare
 * the whole trace, so a missing, extra or misplaced call fails them. Activation, enabling and
 * reparenting act inside the call, while destruction and application events wait for RunFrame.
 * Tests that care about one phase clear the trace just before it.
 */
#include "EngineTestSupport.h"

#include "platform/log/Log.h"
#include "utilities/Exceptions.h"

#include <functional>

using namespace Platform;
using namespace EngineTest;
using Trace = std::vector<std::string>;

namespace
{
    using HookOrder = EngineFixture;
}

TEST_F(HookOrder, LifecycleTable)
{
    struct Case
    {
        const char* name;
        // Acts on a fresh object "a" (with a child "b"), one frame per step.
        std::vector<std::function<void(SceneObject& a, SceneObject& b)>> steps;
        Trace expected;
    };
    auto none = [](SceneObject&, SceneObject&) {};
    // Awake and OnEnable come as a pair for the parent and then for the child, while Start, Update
    // and LateUpdate each go through both objects before the next phase begins. In the second row,
    // switching off before the first frame holds Start back, and switching on again brings a
    // second OnEnable but no second Awake. In the third, the destroyed pair still gets its full
    // frame first.
    const std::vector<Case> cases = {
        {"active from the start",
         {none, none},
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update",
          "a.LateUpdate", "b.LateUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"awake and enable inside SetActive, start before the next update",
         {[](SceneObject& a, SceneObject&) { a.SetActive(false); },
          [](SceneObject& a, SceneObject&) { a.SetActive(true); }},
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnDisable", "b.OnDisable", "a.OnEnable", "b.OnEnable",
          "a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"destroy runs at the end of the frame",
         {[](SceneObject& a, SceneObject&) { SceneObject::Destroy(a); }, none},
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update",
          "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}},
    };
    for (const auto& c : cases)
    {
        trace.clear();
        SceneObject* a = nullptr;
        SceneObject* b = nullptr;
        // Built inactive, woken by activation, like a made-at-run-time view.
        scene.Instantiate("a", [&](SceneObject& object) {
            a = &object;
            object.AddComponent<Probe>(trace, "a");
            b = &object.CreateChild("b");
            b->AddComponent<Probe>(trace, "b");
        });
        // A weak reference shows whether the object is gone without touching it; a and b are plain
        // pointers and say nothing about that.
        auto alive = a->WeakRef();
        for (const auto& step : c.steps)
        {
            // Once the object is destroyed, a and b point to nothing, so the steps left over are
            // skipped. The last step of the destroy row ends here.
            if (alive.expired())
                break;
            step(*a, *b);
            engine.RunFrame();
        }
        // Compared before the clean-up below, since destroying an object that is still alive adds
        // OnDisable and OnDestroy to the trace.
        EXPECT_EQ(trace, c.expected) << c.name;
        if (!alive.expired())
            SceneObject::Destroy(*a);
        engine.RunFrame();
        EXPECT_TRUE(alive.expired());
    }
}

TEST_F(HookOrder, AnObjectNeverActivatedNeverWakesNorGetsOnDestroy)
{
    SceneObject& hidden = scene.CreateObject("hidden", false);
    hidden.AddComponent<Probe>(trace, "hidden");
    hidden.CreateChild("child").AddComponent<Probe>(trace, "child");
    SceneObject& shown = scene.CreateObject("shown");
    shown.AddComponent<Probe>(trace, "shown");
    shown.CreateChild("asleep", false).AddComponent<Probe>(trace, "asleep");
    engine.RunFrames(2);
    // From here the trace holds the destroying frame alone. The object "shown" still updates in
    // it, while "hidden", its child and "asleep" were never active and so get neither OnDisable
    // nor OnDestroy.
    trace.clear();
    SceneObject::Destroy(hidden);
    SceneObject::Destroy(shown);
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"shown.Update", "shown.LateUpdate", "shown.OnDisable", "shown.OnDestroy"}));
}

TEST_F(HookOrder, DisabledComponentSkipsUpdatesButKeepsItsObject)
{
    SceneObject& object = scene.CreateObject("o");
    auto& probe = object.AddComponent<Probe>(trace, "o");
    engine.RunFrame();
    trace.clear();
    probe.SetEnabled(false);
    engine.RunFrame();
    probe.SetEnabled(true);
    engine.RunFrame();
    // SetEnabled calls its hook at once, and the frame in between adds nothing. Enabling again
    // leads straight to Update, with no second Awake or Start.
    EXPECT_EQ(trace, (Trace{"o.OnDisable", "o.OnEnable", "o.Update", "o.LateUpdate"}));
}

TEST_F(HookOrder, AppEventsReachActiveComponents)
{
    scene.CreateObject("on").AddComponent<Probe>(trace, "on");
    scene.CreateObject("off", false).AddComponent<Probe>(trace, "off");
    engine.RunFrame();
    trace.clear();
    engine.GetInput().Focus(false);
    engine.GetInput().Pause(true);
    engine.GetInput().Quit();
    // The events are only queued so far; the next frame hands them out in the order they came in,
    // ahead of its updates.
    EXPECT_TRUE(trace.empty());
    engine.RunFrame();
    // The frame in which Quit arrives still runs its updates to the end; QuitRequested merely
    // reports the wish.
    EXPECT_EQ(trace, (Trace{"on.FocusLost", "on.Pause", "on.Quit", "on.Update", "on.LateUpdate"}));
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(HookOrder, DestroyingAComponentAloneAndTwice)
{
    SceneObject& object = scene.CreateObject("o");
    auto& gone = object.AddComponent<Probe>(trace, "gone");
    object.AddComponent<Probe>(trace, "kept");
    engine.RunFrame();
    trace.clear();
    SceneObject::Destroy(gone);
    // The second call must change nothing: the trace has one OnDisable and one OnDestroy, and the
    // other component on the same object goes on untouched.
    SceneObject::Destroy(gone);
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"gone.Update", "kept.Update", "gone.LateUpdate", "kept.LateUpdate", "gone.OnDisable",
                            "gone.OnDestroy"}));
    EXPECT_EQ(object.GetComponents<Probe>().size(), 1u);
}

TEST_F(EngineFixture, LookupsInChildrenWithAndWithoutInactive)
{
    SceneObject& root = scene.CreateObject("root");
    SceneObject& shown = root.CreateChild("shown");
    SceneObject& hidden = root.CreateChild("hidden", false);
    auto& inHidden = hidden.AddComponent<Probe>(trace, "h");
    auto& inShown = shown.CreateChild("deep").AddComponent<Probe>(trace, "s");

    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &inShown);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>().size(), 1u);
    // The order is that of the tree, not of creation: the probe under "hidden" was added first but
    // comes second.
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{&inShown, &inHidden}));
    EXPECT_EQ(hidden.GetComponentInChildren<Probe>(), nullptr);
    // The search starts with the object itself. Since "hidden" is inactive, its own probe is
    // passed over unless inactive ones are asked for.
    EXPECT_EQ(hidden.GetComponentInChildren<Probe>(true), &inHidden);
    EXPECT_EQ(inShown.Object().GetComponentInParent<Probe>(), &inShown);
    // "deep" is a grandchild, so the search by name goes below the direct children.
    EXPECT_EQ(root.FindChild("deep"), &inShown.Object());
    EXPECT_FALSE(hidden.ActiveInHierarchy());
    // An object's own flag and its state in the tree are separate: the new child is switched on
    // itself but inactive through its parent.
    EXPECT_TRUE(hidden.CreateChild("under").ActiveSelf());
    EXPECT_FALSE(hidden.Child(0).ActiveInHierarchy());
}

TEST_F(EngineFixture, MovingAnObjectUnderAnInactiveParentDisablesIt)
{
    SceneObject& hiddenParent = scene.CreateObject("hidden", false);
    SceneObject& object = scene.CreateObject("o");
    object.AddComponent<Probe>(trace, "o");
    object.SetParent(&hiddenParent);
    EXPECT_EQ(hiddenParent.ChildCount(), 1u);
    EXPECT_EQ(scene.RootObjects().size(), 1u);
    // This would make a ring, as "o" is already a child of "hidden". The refusal leaves no hook in
    // the trace.
    EXPECT_THROW(hiddenParent.SetParent(&object), Korvane::Utilities::InvalidOperationException);
    // No frame has run, so OnDisable came from within SetParent.
    EXPECT_EQ(trace, (Trace{"o.Awake", "o.OnEnable", "o.OnDisable"}));
}
