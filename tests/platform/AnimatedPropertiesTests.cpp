/*
 * Checks how named animation tracks change scene objects, by two routes: an Animator bound to the
 * properties and run for real frames, and direct calls of Apply with a single value. A plain track
 * name such as "Alpha" acts on the object itself, while "Panel/PositionY" acts on its child
 * "Panel".
 */
#include "EngineTestSupport.h"

#include "platform/ui/AnimatedProperties.h"
#include "platform/scene/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    // A popup that fades and grows in over a quarter of a second while its panel slides up.
    std::shared_ptr<AnimatorController> ShowController()
    {
        auto controller = std::make_shared<AnimatorController>();
        controller->Entry = "Popup_Showing";
        // "Sound" matches no property, so the bound animation also has to cope with a track that
        // Apply refuses.
        controller->States = {
            {"Popup_Showing",
             0.25f,
             {{"Alpha", AnimationCurve::Linear(0, 0, 0.25f, 1)},
              {"Scale", AnimationCurve::Linear(0, 0.5f, 0.25f, 1)},
              {"Panel/PositionY", AnimationCurve::Linear(0, -100, 0.25f, 0)},
              {"Sound", AnimationCurve::Constant(0, 0.25f, 1)}},
             ""},
        };
        return controller;
    }
}

struct AnimatedPropertiesTest : EngineTest::EngineFixture
{
};

TEST_F(AnimatedPropertiesTest, TracksMoveTheObjectAndItsChildren)
{
    SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
    SceneObject& popup = Ui::CreateElement(canvas, "Popup", RectLayout::Stretch());
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    Image& panel = Ui::CreateImage(popup, "Panel", RectLayout::At({0.5f, 0.5f}, {0, 0}, {400, 300}), "Panel");
    Animator& animator = popup.AddComponent<Animator>(ShowController());
    AnimatedProperties::Bind(animator);
    // Eight frames of 1/64 s are 0.125 s, half the clip: alpha 0.5, scale 0.75, panel at -50. The
    // tolerances leave room for one frame more or less, which is 1/16 of the clip: 0.0625, 0.03125
    // and 6.25.
    engine.RunFrames(8);
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.07f);
    EXPECT_NEAR(Transform::Of(popup).LocalScale().x, 0.75f, 0.04f);
    EXPECT_NEAR(panel.rectTransform().LocalPosition().y, -50, 7);
    // Now 24 frames, 0.375 s, have run. The clip is over and has no next state, so the end values
    // hold exactly.
    engine.RunFrames(16);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    EXPECT_FLOAT_EQ(Transform::Of(popup).LocalScale().y, 1);
    EXPECT_FLOAT_EQ(panel.rectTransform().LocalPosition().y, 0);
}

TEST_F(AnimatedPropertiesTest, AlphaGoesToTheGroupElseTheColour)
{
    SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
    Image& image = Ui::CreateImage(canvas, "Image", RectLayout::Stretch(), "Disc", Color(1, 0, 0, 1));
    // This image has no CanvasGroup, so alpha lands in its colour and the other channels stay.
    EXPECT_TRUE(AnimatedProperties::Apply(image.Object(), "Alpha", 0.25f));
    EXPECT_EQ(image.color(), Color(1, 0, 0, 0.25f));
    EXPECT_TRUE(AnimatedProperties::Apply(image.Object(), "FillAmount", 0.5f));
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);

    SceneObject& world = scene.CreateObject("sprite");
    Transform::Of(world);
    auto& sprite = world.AddComponent<SpriteRenderer>();
    EXPECT_TRUE(AnimatedProperties::Apply(world, "Alpha", 0));
    EXPECT_FLOAT_EQ(sprite.color().a, 0);
    EXPECT_TRUE(AnimatedProperties::Apply(world, "Rotation", 30));
    EXPECT_FLOAT_EQ(Transform::Of(world).LocalRotation(), 30);
    // An unknown track or child is reported by the return value, not by an exception.
    EXPECT_FALSE(AnimatedProperties::Apply(world, "Sound", 1)) << "a track the engine does not know";
    EXPECT_FALSE(AnimatedProperties::Apply(world, "Missing/Alpha", 1)) << "no such child";
}
