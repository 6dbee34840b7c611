/*
 * Builds the views of the board in code: cells, the connectors between them and the joint that
 * fills a corner. A builder receives an existing object and adds children, renderers and
 * components to it; where a script component needs references, they are collected and handed over
 * once the pieces exist. The animator functions each build one controller and share it among all
 * views. Their clips find what they move by child name, as in "Body/Scale" or "Frost/Alpha", so
 * renaming such a child means changing the clip paths too.
 */
#include "screen/BoardPrefabs.h"

#include "platform/ui/AnimatedProperties.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "screen/CellObject.h"
#include "screen/CellSnow.h"
#include "screen/CornerConnector.h"
#include "screen/MagnetObject.h"
#include "screen/SideConnector.h"

#include <string>

namespace Korvane::Orlath::Modules::Puzzle::BoardPrefabs
{
    using Platform::AnimationCurve;
    using Platform::AnimatorController;
    using Platform::AnimatorState;
    using Platform::AnimatorTransition;
    using Platform::Color;
    using Platform::Keyframe;
    using Platform::ProceduralSprites;
    using Platform::SceneObject;
    using Platform::SpriteRenderer;
    using Platform::Transform;
    using Platform::Vector3;

    namespace
    {
        // Lets the state tables below write a curve as a plain list of time and value pairs.
        AnimationCurve Keys(std::vector<Keyframe> keys)
        {
            return AnimationCurve(std::move(keys));
        }

        // A flat curve, used where a state has to pin a property to a value rather than move it.
        AnimationCurve Hold(float value)
        {
            return AnimationCurve::Constant(0, 1, value);
        }

        // Adds a child with one tinted sprite. Pass active = false for a piece that must stay
        // hidden until something switches its object on.
        SpriteRenderer& AddSprite(SceneObject& parent, std::string name, std::string_view sprite, Color tint, int order,
                                  bool active = true)
        {
            SceneObject& object = parent.CreateChild(std::move(name), active);
            Transform::Of(object);
            auto& renderer = object.AddComponent<SpriteRenderer>();
            renderer.SetSprite(ProceduralSprites::Get(sprite));
            renderer.SetColor(tint);
            renderer.SetSortingOrder(order);
            return renderer;
        }

        // Adds a child with bold text that shrinks to fit its box instead of wrapping. The size
        // may fall to 35 percent of the maximum: a maximum of 0.44 gives a range from 0.154 to
        // 0.44.
        Platform::WorldText& AddText(SceneObject& parent, std::string name, Vector3 position, Platform::Vector2 size,
                                     float maxFontSize, Color color, int order)
        {
            SceneObject& object = parent.CreateChild(std::move(name));
            Transform::Of(object).SetLocalPosition(position);
            auto& text = object.AddComponent<Platform::WorldText>();
            text.SetSize(size);
            text.SetFontStyle(Platform::FontStyle::Bold);
            text.SetFontSize(maxFontSize);
            text.Block().Restyle([&](Platform::TextStyle& style) {
                style.AutoSize = true;
                style.FontSizeMax = maxFontSize;
                style.FontSizeMin = maxFontSize * 0.35f;
                style.WordWrap = false;
            });
            text.SetColor(color);
            text.SetSortingOrder(order);
            return text;
        }

    }

    std::shared_ptr<const AnimatorController> CellAnimator()
    {
        // A local static is initialised once, at the first call, even with several threads; later
        // calls return the same controller. The lambda lets it be filled in steps and still be
        // held as const.
        static const auto controller = [] {
            auto c = std::make_shared<AnimatorController>();
            c->Entry = "cell_idle";
            // A state lists its name, its length, its curves by property path and the state that
            // follows. A state that names itself repeats, as cell_selected does; an empty name
            // means that it stays until a transition applies.
            c->States = {
                {"cell_idle", 0, {{"Body/Scale", Hold(1)}}, ""},
                // A slight stretch while the cell slides down.
                {"cell_falling",
                 0.06f,
                 {{"Body/Scale", Hold(1)}, {"Body/ScaleY", AnimationCurve::EaseInOut(0, 1, 0.06f, 1.05f)}},
                 ""},
                // A gentle pulse while picked for a booster.
                {"cell_selected", 0.9f, {{"Body/Scale", Keys({{0, 1}, {0.45f, 1.07f}, {0.9f, 1}})}}, "cell_selected"},
                // A pop, then nothing.
                {"cell_explode", 0.22f, {{"Body/Scale", Keys({{0, 1}, {0.07f, 1.2f}, {0.22f, 0}})}}, "cell_hidden"},
                {"cell_hidden", 0, {{"Body/Scale", Hold(0)}}, ""},
            };
            using Condition = AnimatorTransition::Condition;
            // The empty source stands for any state, so the explode trigger also interrupts a
            // falling or selected cell. Falling and selected are entered from idle alone, so going
            // from one to the other passes through idle. No transition leads from cell_hidden to
            // cell_idle, so a view that is to be shown again needs its animator reset from
            // outside.
            c->Transitions = {
                {"", "cell_explode", Condition::Trigger, ExplodeHash},
                {"cell_idle", "cell_selected", Condition::BoolTrue, SelectedHash},
                {"cell_selected", "cell_idle", Condition::BoolFalse, SelectedHash},
                {"cell_idle", "cell_falling", Condition::BoolTrue, FallingHash},
                {"cell_falling", "cell_idle", Condition::BoolFalse, FallingHash},
            };
            return c;
        }();
        return controller;
    }

    std::shared_ptr<const AnimatorController> MagnetAnimator()
    {
        // The magnet pops in, overshooting to 1.15 before it settles at 1, then pulses until it is
        // activated.
        static const auto controller = [] {
            auto c = std::make_shared<AnimatorController>();
            c->Entry = "magnet_show";
            c->States = {
                {"magnet_show", 0.3f, {{"Scale", Keys({{0, 0}, {0.18f, 1.15f}, {0.3f, 1}})}}, "magnet_idle"},
                {"magnet_idle", 1.4f, {{"Scale", Keys({{0, 1}, {0.7f, 1.06f}, {1.4f, 1}})}}, "magnet_idle"},
                // Swells while the cells fly in, then is gone when they have arrived.
                {"magnet_active",
                 0.6f,
                 {{"Scale", Keys({{0, 1}, {0.2f, 1.3f}, {0.45f, 1.3f}, {0.6f, 0}})}},
                 "magnet_hidden"},
                {"magnet_hidden", 0, {{"Scale", Hold(0)}}, ""},
            };
            using Condition = AnimatorTransition::Condition;
            // Activation works from any state. A show trigger starts the pop from hidden and
            // restarts it while it runs, but in idle it only restarts the pulse: going back to
            // magnet_show there would drop a visible magnet to scale 0.
            c->Transitions = {
                {"", "magnet_active", Condition::Trigger, MagnetActivateHash},
                {"magnet_hidden", "magnet_show", Condition::Trigger, MagnetShowHash},
                {"magnet_show", "magnet_show", Condition::Trigger, MagnetShowHash},
                {"magnet_idle", "magnet_idle", Condition::Trigger, MagnetShowHash},
            };
            return c;
        }();
        return controller;
    }

    std::shared_ptr<const AnimatorController> ThawAnimator()
    {
        static const auto controller = [] {
            auto c = std::make_shared<AnimatorController>();
            c->Entry = "thaw";
            // There are no transitions: the effect runs once from its entry state, growing from
            // 0.8 to 1.5 while it fades from 0.9 to 0, and then rests in Finished, fully
            // transparent.
            c->States = {
                {"thaw",
                 0.45f,
                 {{"Frost/Scale", AnimationCurve::EaseInOut(0, 0.8f, 0.45f, 1.5f)},
                  {"Frost/Alpha", AnimationCurve::Linear(0, 0.9f, 0.45f, 0)}},
                 "Finished"},
                {"Finished", 0, {{"Frost/Alpha", Hold(0)}}, ""},
            };
            return c;
        }();
        return controller;
    }

    void Cell(SceneObject& object)
    {
        Transform::Of(object);
        auto& collider = object.AddComponent<Platform::BoxCollider2D>();
        // Slightly less than the grid spacing of 1, which leaves 0.02 between the colliders of
        // neighbouring cells so that they do not overlap.
        collider.SetSize({0.98f, 0.98f});
        auto& animator = object.AddComponent<Platform::Animator>(CellAnimator());
        animator.SetEnabled(false);

        Platform::AnimatedProperties::Bind(animator);
        // The clips of CellAnimator scale this child, not the root. The collider sits on the root
        // and so keeps its size while the body pulses, pops or vanishes.
        SceneObject& body = object.CreateChild("Body");
        Transform::Of(body);

        SpriteRenderer& color = AddSprite(body, "Color", "Cell", Color::White(), ColorOrder);
        AddSprite(body, "Gloss", "CellGloss", Color::White(), GlossOrder);
        Platform::WorldText& label =
            AddText(body, "Label", {0, 0.01f, 0}, {0.8f, 0.56f}, 0.44f, LabelColor, LabelOrder);

        // The marker starts inactive and is passed to CellObject below as an object, to be
        // switched on and off as a whole.
        SpriteRenderer& selected = AddSprite(body, "Selected", "CellSelected", Color::White(), SelectedOrder, false);

        // The magnet marker.
        SceneObject& magnetObject = body.CreateChild("Magnet", false);
        Transform::Of(magnetObject);
        // This animator is separate from the cell's and its "Scale" path has no child name, so it
        // scales the Magnet object itself, on top of whatever scale Body has at the time.
        auto& magnetAnimator = magnetObject.AddComponent<Platform::Animator>(MagnetAnimator());
        SpriteRenderer& magnetSprite = AddSprite(magnetObject, "Icon", "Magnet", Color::White(), MagnetOrder);
        // The icon's own size is set on the child because the clips overwrite the scale of the
        // parent. The two multiply: at the swell of 1.3 the icon shows at about 1.07.
        Transform::Of(magnetSprite.Object()).SetLocalScale({0.82f, 0.82f, 1});
        Platform::AnimatedProperties::Bind(magnetAnimator);
        auto& magnet = magnetObject.AddComponent<MagnetObject>();
        MagnetObject::Parts magnetParts;
        magnetParts.Animator = &magnetAnimator;
        magnetParts.ShowTrigger = MagnetShowHash;
        magnetParts.ActivateTrigger = MagnetActivateHash;
        // Slow start, fast arrival; the turn is done half way.
        magnetParts.AttractionCurve = Keys({{0, 0, 0, 0}, {1, 1, 2.2f, 0}});
        magnetParts.RotationCurve = AnimationCurve::EaseInOut(0, 0, 0.5f, 1);
        magnet.SetParts(std::move(magnetParts));

        // The ice.
        SceneObject& snowObject = body.CreateChild("Snow");
        Transform::Of(snowObject);
        CellSnow::Parts snowParts;
        // The frames share one sorting order and all start inactive; they are stored in index
        // order so that one can be picked by its number.
        for (int i = 0; i < ProceduralSprites::IceFrameCount; ++i)
        {
            snowParts.Frames.push_back(&AddSprite(snowObject, "Frame" + std::to_string(i),
                                                  ProceduralSprites::IceFrameName(i), Color::White(), IceOrder, false)
                                            .Object());
        }
        snowParts.LevelLabel =
            &AddText(snowObject, "Level", {0.27f, 0.27f, 0}, {0.3f, 0.26f}, 0.22f, IceLabelColor, IceLabelOrder);
        SceneObject& snowballs = snowObject.CreateChild("Snowballs");
        Transform::Of(snowballs);
        auto& snowParticles = snowballs.AddComponent<Platform::ParticleSystem>();
        snowParticles.SetSprite(ProceduralSprites::Get("Snowball"));
        // Puts the flakes in the layer of the level label, one above the ice frames, which would
        // otherwise cover them.
        snowParticles.SetSortingOrder(IceLabelOrder);
        auto& flakes = snowParticles.Settings();
        flakes.Looping = true;
        // At 2.5 flakes a second living at most 1.6 seconds, about 4 are alive at a time, so the
        // limit of 12 is not reached in steady running. Raising the rate or the lifetime calls for
        // a look at MaxParticles.
        flakes.RateOverTime = 2.5f;
        flakes.LifetimeMin = 1.0f;
        flakes.LifetimeMax = 1.6f;
        flakes.SpeedMin = 0.03f;
        flakes.SpeedMax = 0.1f;
        flakes.SizeMin = 0.04f;
        flakes.SizeMax = 0.08f;
        flakes.Radius = 0.3f;
        flakes.Gravity = {0, -0.06f};
        flakes.StartColor = Color(1, 1, 1, 0.9f);
        // The same white with zero alpha, so a flake fades out without changing its tint.
        flakes.EndColor = Color(1, 1, 1, 0);
        flakes.MaxParticles = 12;
        // The effect is nested in two objects: the outer one is inactive and serves as the switch,
        // and the inner one carries the animator, whose paths start at its child Frost.
        SceneObject& thaw = snowObject.CreateChild("Unfreeze", false);
        Transform::Of(thaw);
        SceneObject& thawEffect = thaw.CreateChild("Effect");
        auto& thawAnimator = thawEffect.AddComponent<Platform::Animator>(ThawAnimator());
        Transform::Of(thawEffect);
        AddSprite(thawEffect, "Frost", "Frost", Color::White(), IceLabelOrder);
        Platform::AnimatedProperties::Bind(thawAnimator);
        snowParts.Snowballs = &snowParticles;
        // Despite the field's name, this is the inactive outer object and not the animator, so the
        // effect appears when that object is activated.
        snowParts.UnfreezeAnimator = &thaw;
        auto& snow = snowObject.AddComponent<CellSnow>();
        snow.SetParts(std::move(snowParts));

        // Sparks of a burst.
        SceneObject& burstObject = object.CreateChild("Burst");
        // The burst hangs on the root beside Body, not under it: cell_explode shrinks Body to 0
        // within 0.22 seconds, while the sparks live for up to 0.5 and would shrink with it.
        Transform::Of(burstObject);
        auto& burst = burstObject.AddComponent<Platform::ParticleSystem>();
        burst.SetSprite(ProceduralSprites::Get("Spark"));
        burst.SetSortingOrder(BurstOrder);
        auto& sparks = burst.Settings();
        // No looping and a rate of 0 make this a single shot: all the sparks come from the burst
        // of 18.
        sparks.Looping = false;
        sparks.Duration = 0.3f;
        sparks.RateOverTime = 0;
        sparks.Burst = 18;
        sparks.LifetimeMin = 0.3f;
        sparks.LifetimeMax = 0.5f;
        sparks.SpeedMin = 1.4f;
        sparks.SpeedMax = 2.8f;
        sparks.SizeMin = 0.12f;
        sparks.SizeMax = 0.22f;
        sparks.EndSize = 0.4f;
        sparks.Radius = 0.15f;
        sparks.SpinMin = -360;
        sparks.SpinMax = 360;

        // The parts are plain pointers to components and objects of this very hierarchy, so they
        // hold only as long as those children are kept.
        CellObject::Parts parts;
        parts.ScoreLabel = &label;
        // Only the Color sprite is listed for the group colour; the gloss and the number keep the
        // colours given above.
        parts.GroupColors = {&color};
        parts.Animator = &animator;
        parts.FallingHash = FallingHash;
        parts.SelectedHash = SelectedHash;
        parts.ExplodeHash = ExplodeHash;
        parts.Selected = &selected.Object();
        parts.Snow = &snow;
        parts.Magnet = &magnet;
        parts.Burst = &burst;
        object.AddComponent<CellObject>().SetParts(std::move(parts));
    }

    void SideConnector(SceneObject& object)
    {
        Transform::Of(object);
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSprite(ProceduralSprites::Get("ConnectorSide"));
        // Sliced drawing lets the connector be resized without distorting the borders of its
        // sprite.
        sprite.SetDrawMode(Platform::SpriteDrawMode::Sliced);
        sprite.SetSortingOrder(ConnectorOrder);
        // The qualifier is needed: inside this namespace the bare name SideConnector means this
        // function, not the component class. The same goes for CornerConnector below.
        auto& connector = object.AddComponent<Puzzle::SideConnector>();
        connector.SetMainSprite(&sprite);
        connector.SetGroupColors({&sprite});
    }

    void CornerConnector(SceneObject& object)
    {
        Transform::Of(object);
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSortingOrder(ConnectorOrder);
        auto& connector = object.AddComponent<Puzzle::CornerConnector>();
        connector.SetRenderer(&sprite);
        // The renderer gets no sprite here; the component receives all four corners instead. Their
        // order is fixed by position: top left, top right, bottom left, bottom right.
        connector.SetSprites({ProceduralSprites::Get("ConnectorTopLeft"), ProceduralSprites::Get("ConnectorTopRight"),
                              ProceduralSprites::Get("ConnectorBottomLeft"),
                              ProceduralSprites::Get("ConnectorBottomRight")});
        connector.SetGroupColors({&sprite});
    }

    void CornerJoint(SceneObject& object)
    {
        // Cells sit 1 apart and are CellSize wide, so this is the space between two of them.
        // Dividing it by CellSize scales the cell sprite down to exactly that width: with a cell
        // size of 0.9, for example, the gap is 0.1, the scale about 0.111 and the joint 0.1 wide.
        // No component is added, so the colour has to be set by whoever places the joint.
        const float gap = 1 - ProceduralSprites::CellSize;
        Transform::Of(object).SetLocalScale({gap / ProceduralSprites::CellSize, gap / ProceduralSprites::CellSize, 1});
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSprite(ProceduralSprites::Get("Cell"));
        sprite.SetSortingOrder(ConnectorOrder);
    }
}
