/*
 * Tests the animator's state machine and its curves. A small popup controller runs frame by frame:
 * states pass to the next when their duration is over, a trigger or a bool moves them elsewhere,
 * and track values are read directly or through the sample callback. Curves are also evaluated
 * alone, at, between and beyond their keys.
 */
#include "EngineTestSupport.h"

#include "platform/scene/Animator.h"

#include <cmath>

using namespace Platform;
using namespace EngineTest;

namespace
{
    const int Close = Animator::StringToHash("Close");
    const int On = Animator::StringToHash("IsOn");

    // A popup's open and close, as the popup views use it.
    std::shared_ptr<AnimatorController> PopupController()
    {
        auto controller = std::make_shared<AnimatorController>();
        controller->Entry = "Popup_Showing";
        // A state lists its name, duration, tracks and the state that follows. An empty follower
        // means it stays until a transition takes it away.
        controller->States = {
            {"Popup_Showing", 0.25f, {{"Alpha", AnimationCurve::Linear(0, 0, 0.25f, 1)}}, "Popup_Shown"},
            {"Popup_Shown", 0, {{"Alpha", AnimationCurve::Constant(0, 1, 1)}}, ""},
            {"Popup_Hiding", 0.25f, {{"Alpha", AnimationCurve::Linear(0, 1, 0.25f, 0)}}, "Popup_Hidden"},
            {"Popup_Hidden", 0, {{"Alpha", AnimationCurve::Constant(0, 1, 0)}}, ""},
            {"Off", 0, {}, ""},
            {"On", 0, {}, ""},
        };
        // The Close transition names no source state. The bool transition waits for Popup_Shown,
        // even if the bool was set earlier.
        controller->Transitions = {
            {"", "Popup_Hiding", AnimatorTransition::Condition::Trigger, Close},
            {"Popup_Shown", "On", AnimatorTransition::Condition::BoolTrue, On},
        };
        return controller;
    }

    struct Animators : EngineFixture
    {
        // Declared before the animator, whose initialiser uses it.
        SceneObject& popup = scene.CreateObject("popup");
        Animator& animator = popup.AddComponent<Animator>(PopupController());

        int FramesUntil(const std::string& state, int limit = 200)
        {
            // Looks after a frame has run, so the smallest answer is 1, and -1 means the limit was
            // reached first.
            for (int frame = 1; frame <= limit; ++frame)
            {
                engine.RunFrame();
                if (animator.CurrentStateName(0) == state)
                    return frame;
            }
            return -1;
        }
    };
}

TEST_F(Animators, ReachesANamedStateAfterItsDurationAndResetsWhenReEnabled)
{
    EXPECT_EQ(animator.CurrentStateName(0), "Popup_Showing");
    // 0.25 s of 1/64 s frames.
    EXPECT_EQ(FramesUntil("Popup_Shown"), 16);
    EXPECT_EQ(animator.TrackValue("Alpha"), 1);

    animator.SetTrigger(Close);
    // Setting a trigger changes nothing until the next frame.
    EXPECT_EQ(animator.CurrentStateName(0), "Popup_Shown");
    EXPECT_EQ(FramesUntil("Popup_Hiding"), 1);
    EXPECT_EQ(FramesUntil("Popup_Hidden"), 16);
    EXPECT_EQ(animator.TrackValue("Alpha"), 0);
    // The trigger was used up.
    EXPECT_EQ(FramesUntil("Popup_Hiding", 5), -1);

    popup.SetActive(false);
    // A trigger set while the object is inactive must not survive: had it done so, the popup would
    // turn to hiding instead of reaching Popup_Shown after 16 frames.
    animator.SetTrigger(Close);
    popup.SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(0), "Popup_Showing");
    EXPECT_EQ(animator.TrackValue("Alpha"), 0);
    EXPECT_EQ(FramesUntil("Popup_Shown"), 16);
}

TEST_F(Animators, BoolsHoldAndSamplesReachTheView)
{
    std::vector<float> alphas;
    animator.OnSample = [&](const std::string& track, float value) {
        if (track == "Alpha")
            alphas.push_back(value);
    };
    animator.SetBool(On, true);
    // Sixteen frames to finish showing, and one more for the bool transition.
    EXPECT_EQ(FramesUntil("On"), 17);
    EXPECT_TRUE(animator.GetBool(On));
    ASSERT_GE(alphas.size(), 16u);
    for (std::size_t i = 1; i < alphas.size(); ++i)
        EXPECT_GE(alphas[i], alphas[i - 1]);
    EXPECT_EQ(animator.CurrentStateName(1), "");
}

TEST(AnimationCurve, KeysWithTangentsClampedAtTheEnds)
{
    // A key holds time, value and the tangents in and out. With flat tangents the curve at 0.25 is
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625. The infinite tangent of the step holds the value 1
    // until the next key.
    AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 3, 0, 0}});
    struct Case
    {
        const AnimationCurve* curve;
        float time;
        float value;
    };
    const Case cases[] = {
        {&ease, -1, 0},   {&ease, 0, 0},    {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f}, {&ease, 1, 1}, {&ease, 9, 1},
        {&line, 0.5f, 1}, {&line, 1.5f, 3}, {&line, 3, 4},       {&step, 0.5f, 1},         {&step, 1, 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << c.time;
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    AnimationCurve added;
    added.AddKey({1, 5});
    added.AddKey({0, 3});
    // The key for time 0 was added last but comes first, as keys are kept in order of time.
    EXPECT_EQ(added.Keys().front().Time, 0);
}
