/*
 * Draws small scenes through a SceneRenderer into a recording device and compares what was sent:
 * texture names, their order, vertex positions and tints. The fixture holds one device, one
 * renderer and one camera; its helpers add sprites and turn a drawn frame into a list of names. A
 * typical check builds objects, draws, then reads the record. The next frame replaces that record,
 * so whatever is compared later has to be copied first. Further down, the tests turn to frames
 * skipped because nothing changed, draws left out behind an opaque image, and placements that must
 * follow changes higher up in the tree.
 */
#include "EngineTestSupport.h"
#include "RecordingRenderDevice.h"

#include "platform/engine/SceneRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Platform;

namespace
{
    // The camera stands at z -10 with the scene around z 0, so a smaller z is nearer to it. The
    // screen is 1080 by 1920, which puts the world's origin at (540, 960) in the expected
    // positions.
    struct Drawing : EngineTest::EngineFixture
    {
        Testing::RecordingRenderDevice device;
        SceneRenderer renderer;
        Camera* camera = nullptr;

        Drawing()
        {
            SceneObject& eye = scene.CreateObject("Camera");
            Transform::Of(eye).SetLocalPosition({0, 0, -10});
            camera = &eye.AddComponent<Camera>();
        }

        // Without a parent the object becomes a root; with one, the position is relative to that
        // parent. The sprite's name comes back as the texture of its draw, so tests give objects
        // different sprites to tell them apart.
        SpriteRenderer& Sprite(std::string name, Vector3 at, std::string_view sprite = "Cell",
                               SceneObject* parent = nullptr)
        {
            SceneObject& object = parent ? parent->CreateChild(std::move(name)) : scene.CreateObject(std::move(name));
            Transform::Of(object).SetLocalPosition(at);
            auto& r = object.AddComponent<SpriteRenderer>();
            r.SetSprite(ProceduralSprites::Get(sprite));
            return r;
        }

        // Draws a frame at once and lists the textures in the order they were sent. An empty name
        // is a draw without a texture, such as the camera's clear or an image made with no sprite.
        // No engine frame runs here.
        std::vector<std::string> Order()
        {
            renderer.Draw(engine.GetScenes(), device);
            std::vector<std::string> names;
            for (const auto& d : device.Draws)
            {
                names.push_back(d.Texture);
            }
            return names;
        }

        // The centre of a draw's vertices on the screen.
        static Vector2 Centre(const Testing::RecordingRenderDevice::Draw& d)
        {
            Vector2 sum;
            for (const RenderVertex& v : d.Vertices)
            {
                sum += v.Position;
            }
            // The sum is divided by the vertex count, so the draw must have at least one vertex.
            return sum / static_cast<float>(d.Vertices.size());
        }
    };
}

TEST_F(Drawing, CamerasPlaceTheWorldOnTheScreen)
{
    camera->SetOrthographicSize(5);
    Sprite("cell", {1, 1, 0});
    renderer.Draw(engine.GetScenes(), device);
    const auto cells = device.Of("Cell");
    ASSERT_EQ(cells.size(), 1u);
    // 1920 / (2 * 5) = 192 screen units per world unit, the origin in the middle.
    const Vector2 centre = Centre(*cells[0]);
    EXPECT_NEAR(centre.x, 540 + 192, 1e-3f);
    EXPECT_NEAR(centre.y, 960 + 192, 1e-3f);
    // Vertices 0 and 1 are the ends of a horizontal edge, so their distance in x is the sprite's
    // width.
    EXPECT_NEAR(cells[0]->Vertices[1].Position.x - cells[0]->Vertices[0].Position.x, 192, 1e-3f)
        << "a cell is one unit";
}

TEST_F(Drawing, RenderersSortByLayerThenOrderThenDistance)
{
    // The order of this list is the drawing order, PuzzleTop over Default. The list is static and
    // outlives the test, so it is emptied at the end; a failed EXPECT does not return, so that
    // line is still reached.
    SortingLayer::SetLayers({"Default", "PuzzleTop"});
    Sprite("top", {0, 0, 0}, "Magnet").SetSortingLayerName("PuzzleTop");
    Sprite("front", {0, 0, 0}, "Disc").SetSortingOrder(5);
    Sprite("near", {0, 0, -1}, "Spark");
    Sprite("far", {0, 0, 1}, "Glow");
    // Magnet has no order set and still comes last, since the layer is compared first. Within
    // Default, order 5 puts Disc over the other two, and of those Glow, 11 units from the camera,
    // goes before Spark at 9.
    EXPECT_EQ(Order(), (std::vector<std::string>{"", "Glow", "Spark", "Disc", "Magnet"}))
        << "the camera's clear comes first";
    SortingLayer::SetLayers({});
}

TEST_F(Drawing, OnlyActiveEnabledRenderersOfTheCamerasLayersDraw)
{
    Sprite("shown", {0, 0, 0}, "Cell");
    // The three sprites from here on are each kept out for a reason of their own: a disabled
    // component, an inactive object, a layer outside the camera's mask.
    Sprite("off", {0, 0, 0}, "Disc").SetEnabled(false);
    Sprite("hidden", {0, 0, 0}, "Glow").Object().SetActive(false);
    SpriteRenderer& elsewhere = Sprite("other layer", {0, 0, 0}, "Spark");
    elsewhere.Object().SetLayer(9);
    // Bit n of the mask stands for layer n. With bit 0 alone set, layer 9 drops out, while Cell
    // passes on the layer a new object starts with.
    camera->SetCullingMask(1 << 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"", "Cell"}));
}

TEST_F(Drawing, TintKeepsTheSpritesAlphaAndChildrenFollowTheirParent)
{
    SpriteRenderer& parent = Sprite("parent", {2, 0, 0}, "Cell");
    parent.SetColor(Color(1, 0.5f, 0, 0.5f));
    Transform::Of(parent.Object()).SetLocalScale({2, 2, 1});
    Transform::Of(parent.Object()).SetLocalRotation(90);
    // Local (1, 0) is doubled to (2, 0), turned to (0, 2) and shifted by the parent's (2, 0),
    // which gives the world position (2, 2).
    Sprite("child", {1, 0, 0}, "Disc", &parent.Object());
    renderer.Draw(engine.GetScenes(), device);
    const auto& cell = *device.Of("Cell")[0];
    // 0.5 times 255 is 127.5, rounded up to 128, for green and alpha alike.
    EXPECT_EQ(cell.Vertices[0].Tint, (Color32{255, 128, 0, 128}));
    // The child one unit right of its parent, turned a quarter and doubled: two units above it.
    const Vector2 child = Centre(*device.Of("Disc")[0]);
    EXPECT_NEAR(child.x, 540 + 2 * camera->View().Zoom(), 1e-2f);
    EXPECT_NEAR(child.y, 960 + 2 * camera->View().Zoom(), 1e-2f);
}

TEST_F(Drawing, InterfaceDrawsOverTheWorldInTreeOrderWithGroupOpacity)
{
    Sprite("world", {0, 0, 0}, "Cell");
    SceneObject& back = Ui::CreateCanvas(scene, "Back", 0);
    SceneObject& front = Ui::CreateCanvas(scene, "Front", 1);
    // Made before the back canvas's image and yet drawn after it: the canvases' order, 1 against
    // 0, decides, not the order of creation.
    Ui::CreateImage(front, "Top", RectLayout::Stretch(), "Disc");
    Ui::CreateImage(back, "Bottom", RectLayout::Stretch(), "Panel");
    SceneObject& group = Ui::CreateElement(back, "Group", RectLayout::Stretch());
    group.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Ui::CreateImage(group, "Faded", RectLayout::Stretch(), "Ring", Color(1, 1, 1, 0.5f));
    SceneObject& invisible = Ui::CreateElement(back, "Invisible", RectLayout::Stretch());
    invisible.AddComponent<CanvasGroup>().SetAlpha(0);
    // Under a group with alpha 0 the image is not sent at all, rather than sent fully transparent,
    // so Badge is missing from the expected list.
    Ui::CreateImage(invisible, "Gone", RectLayout::Stretch(), "Badge");
    EXPECT_EQ(Order(), (std::vector<std::string>{"", "Cell", "Panel", "Ring", "Disc"}));
    // 0.5 times 0.5 is 0.25, and 0.25 times 255 is 63.75, rounded to 64.
    EXPECT_EQ(device.Of("Ring")[0]->Vertices[0].Tint.a, 64) << "the group's half times the image's half";
}

TEST_F(Drawing, ElementsSitWhereTheirAnchorsPutThem)
{
    SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
    Image& corner = Ui::CreateImage(canvas, "Corner", RectLayout::At({1, 1}, {-100, -50}, {200, 100}), "Disc");
    // Anchored at the top-right corner, its middle 100 left and 50 down from it.
    EXPECT_EQ(corner.rectTransform().ScreenRect(), Rect::MinMax(880, 1820, 1080, 1920));
    Image& inner = Ui::CreateImage(corner.Object(), "Inner", RectLayout::Stretch(10, 10, 10, 10), "Badge");
    // Stretch takes 10 off each side of the parent's rect: 880 to 1080 becomes 890 to 1070, and
    // 1820 to 1920 becomes 1830 to 1910.
    EXPECT_EQ(inner.rectTransform().ScreenRect(), Rect::MinMax(890, 1830, 1070, 1910));
    EXPECT_TRUE(inner.Contains({900, 1850}));
    // x 885 is inside the corner image but left of the inner one's edge at 890, so an element
    // answers for its own rect and not for its parent's.
    EXPECT_FALSE(inner.Contains({885, 1850}));
    // Moving the element moves its anchored position.
    corner.rectTransform().SetLocalPosition({0, 0, 0});
    // The local position counts from the parent's middle, so zero puts the element's middle at
    // (540, 960) in spite of its corner anchor; half of 200 by 100 to either side gives these
    // edges.
    EXPECT_EQ(corner.rectTransform().ScreenRect(), Rect::MinMax(440, 910, 640, 1010));
}

TEST_F(Drawing, ARectTransformCannotJoinAPlainTransform)
{
    SceneObject& object = scene.CreateObject("plain");
    // Called for its effect alone, the result dropped: from here on the object has a plain
    // transform, and asking for a RectTransform throws instead of replacing it.
    Transform::Of(object);
    EXPECT_THROW(RectTransform::Of(object), Korvane::Utilities::InvalidOperationException);
}

TEST_F(Drawing, TheDistortionShowsWithItsGradientAndRipplesWithItsDistortion)
{
    SpriteRenderer& frost = Sprite("frost", {0, 0, 0}, "Frost");
    frost.SetSharedMaterial(std::make_shared<Material>(Material::DistortShader));
    frost.GetMaterial().SetFloat("_Gradient", 0);
    // A gradient of 0 leaves the draw out altogether, rather than sending it with no alpha.
    EXPECT_EQ(Order(), (std::vector<std::string>{""}));
    frost.GetMaterial().SetFloat("_Gradient", 0.5f);
    frost.GetMaterial().SetFloat("_Distort", 0);
    renderer.Draw(engine.GetScenes(), device);
    // A copy, not a reference: the next Draw replaces the device's record, and these vertices are
    // compared with the new ones.
    const auto still = device.Of("Frost")[0]->Vertices;
    EXPECT_EQ(still[0].Tint.a, 128);
    frost.GetMaterial().SetFloat("_Distort", 0.7f);
    renderer.Draw(engine.GetScenes(), device);
    // No engine frame runs between the two draws, so the difference comes from _Distort, 0 against
    // 0.7, and not from the clock.
    const auto rippled = device.Of("Frost")[0]->Vertices;
    ASSERT_EQ(still.size(), rippled.size());
    int moved = 0;
    for (std::size_t i = 0; i < still.size(); ++i)
    {
        moved += still[i].Position == rippled[i].Position ? 0 : 1;
    }
    // Both bounds matter. No vertex moved would mean no ripple, and all of them moved would mean
    // that the outline went along with it.
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, static_cast<int>(still.size())) << "the edge stays put";
}

TEST_F(Drawing, ParticleSystemsDrawTheirParticlesOnTheFrameClock)
{
    SceneObject& object = scene.CreateObject("snow");
    Transform::Of(object);
    auto& snow = object.AddComponent<ParticleSystem>();
    // With a rate of 0 and no looping, the burst is the only source of particles, so their number
    // is known. Equal minimum and maximum lifetimes take the chance out of when they die.
    snow.Settings().Burst = 5;
    snow.Settings().RateOverTime = 0;
    snow.Settings().Looping = false;
    snow.Settings().Duration = 0.1f;
    snow.Settings().LifetimeMin = snow.Settings().LifetimeMax = 0.25f;
    snow.Play();
    // No engine frame has run since Play, so the burst is there at once. Five particles go out as
    // one draw, with six indices for the two triangles of each.
    EXPECT_EQ(Order(), (std::vector<std::string>{"", "Snowball"}));
    EXPECT_EQ(device.Of("Snowball")[0]->Indices.size(), 5u * 6);
    // The lifetime of 0.25 s outlasts the 0.1 s of emission, so it is the particles' age that
    // decides when the system counts as stopped.
    engine.RunFrames(17);
    EXPECT_TRUE(snow.IsStopped()) << "a quarter of a second on, the burst has died";
    EXPECT_EQ(Order(), (std::vector<std::string>{""}));
}

TEST_F(Drawing, WorldTextDrawsItsCharactersCentredOnItsObject)
{
    SceneObject& object = scene.CreateObject("label");
    Transform::Of(object).SetLocalPosition({-1, 0, 0});
    auto& label = object.AddComponent<WorldText>();
    label.SetText("16");
    label.SetFontSize(0.5f);
    renderer.Draw(engine.GetScenes(), device);
    const auto glyphs = device.Of("GlyphAtlas");
    ASSERT_EQ(glyphs.size(), 1u);
    // Two characters make two quads of six indices, gathered in one draw because they share the
    // atlas.
    EXPECT_EQ(glyphs[0]->Indices.size(), 2u * 6);
    const Vector2 centre = Centre(*glyphs[0]);
    // The mean of the glyphs' corners depends on their shapes and need not be the exact middle of
    // the text, hence tolerances of 20 and 40 screen units.
    EXPECT_NEAR(centre.x, 540 - camera->View().Zoom(), 20);
    EXPECT_NEAR(centre.y, 960, 40);
}

namespace
{
    // A device that takes frames covered by their first triangles without clearing them.
    struct CoveringDevice : Testing::RecordingRenderDevice
    {
        // Tells how the latest frame was opened: true without a clear, false with one.
        bool Covered = false;

        void BeginFrame(Color clear) override
        {
            Covered = false;
            RecordingRenderDevice::BeginFrame(clear);
        }
        // Returning true accepts the frame without a clear. The base class's BeginFrame does not
        // run on this path, so the old draws are dropped here; otherwise they would mix with the
        // new ones.
        bool BeginCoveredFrame() override
        {
            Draws.clear();
            Covered = true;
            return true;
        }
    };
}

TEST_F(Drawing, AFrameIsDrawnAgainOnlyWhenWhatItShowsChanged)
{
    SpriteRenderer& cell = Sprite("cell", {0, 0, 0});
    SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
    // Starts with "2", so that the later "2048" brings in characters which have not been drawn
    // before.
    Text& label =
        Ui::CreateText(canvas, "Label", RectLayout::At({0.5f, 0.5f}, {0, 0}, {400, 100}), "2", 60, Color::White());
    struct Case
    {
        const char* Change;
        std::function<void()> Make;
        bool Force;
        bool Drawn;
    };
    // The rows share one renderer and their changes add up: the cell stays moved, tinted and
    // finally hidden. Each row is judged against the frame before it, so their order matters, and
    // the last one shows that a change is drawn once and then counts as the known state.
    const Case cases[] = {
        {"nothing", [] {}, false, false},
        {"nothing, but the window asks", [] {}, true, true},
        {"a move",
         [&] {
             Transform::Of(cell.Object()).SetLocalPosition({1, 0, 0});
         },
         false, true},
        {"a tint", [&] { cell.SetColor(Color(1, 0, 0, 1)); }, false, true},
        {"a text with new characters", [&] { label.SetText("2048"); }, false, true},
        {"a hidden object", [&] { cell.Object().SetActive(false); }, false, true},
        {"nothing after all that", [] {}, false, false},
    };
    // Drawn without being forced, as there is no earlier frame to match. It also gives the first
    // row, which changes nothing, something to be compared with.
    ASSERT_TRUE(renderer.DrawChanged(engine.GetScenes(), device, false)) << "the first frame";
    for (const Case& c : cases)
    {
        c.Make();
        // Emptied by hand, because a skipped frame would leave the previous row's draws in place
        // and the check for emptiness would read those.
        device.Draws.clear();
        const bool drawn = renderer.DrawChanged(engine.GetScenes(), device, c.Force);
        EXPECT_EQ(drawn, c.Drawn) << c.Change;
        EXPECT_EQ(device.Draws.empty(), !c.Drawn) << c.Change << ": a frame not drawn sends nothing";
    }
}

TEST_F(Drawing, WhatAnOpaqueFullScreenImageHidesIsNotSent)
{
    Sprite("world", {0, 0, 0});
    SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
    // Made without a sprite, so its draw has an empty texture name, like the camera's background.
    // In the expected lists an empty name at the front is the cover, and one after Cell is this
    // image.
    Image& background = Ui::CreateImage(canvas, "Background", RectLayout::Stretch(), {}, Color(0.1f, 0.2f, 0.3f, 1));
    Ui::CreateImage(canvas, "Top", RectLayout::At({0.5f, 0.5f}, {0, 0}, {200, 200}), "Disc");
    struct Case
    {
        const char* Background;
        Color Tint;
        Camera::ClearFlags Clear;
        bool Covered;
        std::vector<std::string> Sent;
    };
    const Case cases[] = {
        {"opaque", Color(0.1f, 0.2f, 0.3f, 1), Camera::ClearFlags::SolidColor, true, {"", "Disc"}},
        // The camera's own background covers the screen then.
        {"translucent", Color(0.1f, 0.2f, 0.3f, 0.5f), Camera::ClearFlags::SolidColor, true, {"", "Cell", "", "Disc"}},
        {"translucent, the camera clearing nothing",
         Color(0.1f, 0.2f, 0.3f, 0.5f),
         Camera::ClearFlags::Nothing,
         false,
         {"Cell", "", "Disc"}},
    };
    for (const Case& c : cases)
    {
        background.SetColor(c.Tint);
        camera->SetClearFlags(c.Clear);
        // A new device for each row, so neither the draws nor the flag can be left over from the
        // row before.
        CoveringDevice covering;
        ASSERT_TRUE(renderer.DrawChanged(engine.GetScenes(), covering, true)) << c.Background;
        std::vector<std::string> sent;
        for (const auto& d : covering.Draws)
        {
            sent.push_back(d.Texture);
        }
        EXPECT_EQ(covering.Covered, c.Covered) << c.Background;
        EXPECT_EQ(sent, c.Sent) << c.Background;
        if (c.Covered)
        {
            // The names cannot tell the two covers apart, both being empty, so the colour has to:
            // the image's tint if it is opaque, otherwise the camera's background with its alpha
            // raised to 1, since a cover must let nothing through.
            const Color cover = c.Tint.a == 1 ? c.Tint : camera->BackgroundColor().WithAlpha(1);
            EXPECT_EQ(covering.Draws.front().Vertices.front().Tint, cover.ToColor32()) << "the cover comes first";
        }
    }
    // A device that cannot leave the clearing out is sent everything.
    camera->SetClearFlags(Camera::ClearFlags::SolidColor);
    ASSERT_TRUE(renderer.DrawChanged(engine.GetScenes(), device, true));
    // The four are the camera's clear, Cell, the background image, still translucent from the last
    // row, and Disc.
    EXPECT_EQ(device.Draws.size(), 4u);
}

namespace
{
    // Two copies of the same objects: one asked where things are before a change, one built
    // with the change already made; both must then answer alike.
    struct Placed
    {
        // Plain pointers into the scene, of use only until the roots are destroyed. Hand hangs
        // under Arm under World, and Label under Panel under Canvas, so a change at the top or in
        // the middle has to reach the two leaves.
        SceneObject* World;
        SceneObject* Arm;
        SceneObject* Hand;
        SceneObject* Canvas;
        SceneObject* Panel;
        SceneObject* Label;
    };

    // Before any change the positions add up: World (1, 2), Arm (4, 2), Hand (4, 3). Label fills
    // the 600 by 400 panel, so their rects are the same.
    Placed MakePlaced(Scene& scene)
    {
        Placed p{};
        p.World = &scene.CreateObject("World");
        Transform::Of(*p.World).SetLocalPosition({1, 2, 0});
        p.Arm = &p.World->CreateChild("Arm");
        Transform::Of(*p.Arm).SetLocalPosition({3, 0, 0});
        p.Hand = &p.Arm->CreateChild("Hand");
        Transform::Of(*p.Hand).SetLocalPosition({0, 1, 0});
        p.Canvas = &Ui::CreateCanvas(scene, "Canvas");
        p.Panel = &Ui::CreateElement(*p.Canvas, "Panel", RectLayout::At({0.5f, 0.5f}, {0, 0}, {600, 400}));
        p.Label = &Ui::CreateElement(*p.Panel, "Label", RectLayout::Stretch());
        return p;
    }
}

TEST_F(Drawing, WhereThingsAreFollowsEveryChangeAboveThem)
{
    struct Case
    {
        const char* Change;
        std::function<void(const Placed&)> Make;
    };
    // With Arm turned by 90 degrees, Hand's local (0, 1) becomes (-1, 0) and lands at (3, 2); with
    // Arm doubled it lands at (4, 4).
    const Case cases[] = {
        {"the top moves",
         [](const Placed& p) {
             Transform::Of(*p.World).SetLocalPosition({-4, 0, 1});
         }},
        {"the middle turns", [](const Placed& p) { Transform::Of(*p.Arm).SetLocalRotation(90); }},
        {"the middle grows",
         [](const Placed& p) {
             Transform::Of(*p.Arm).SetLocalScale({2, 2, 1});
         }},
        {"the hand moves to the top", [](const Placed& p) { p.Hand->SetParent(p.World); }},
        {"the panel is resized",
         [](const Placed& p) {
             RectTransform::Of(*p.Panel).SetSizeDelta({200, 800});
         }},
        {"the panel is anchored elsewhere",
         [](const Placed& p) {
             RectTransform::Of(*p.Panel).SetAnchors({0, 0}, {0.25f, 1});
         }},
        {"the panel is turned", [](const Placed& p) { RectTransform::Of(*p.Panel).SetLocalRotation(30); }},
        {"the screen grows taller", [](const Placed&) { Screen::SetDesignHeight(2400); }},
        {"the canvas goes into the world",
         [](const Placed& p) { p.Canvas->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace); }},
    };
    for (const Case& c : cases)
    {
        // The design height is static, so the row that sets 2400 would otherwise reach the rows
        // after it.
        Screen::SetDesignHeight(std::nullopt);
        const Placed asked = MakePlaced(scene);
        // Asked so that a placement remembered from before the change gets the chance to go stale;
        // the values are dropped. Without these calls the first copy would be no different from
        // the second.
        for (SceneObject* object : {asked.Hand, asked.Label})
        {
            (void)Transform::Of(*object).LocalToWorld();
        }
        (void)RectTransform::Of(*asked.Label).rect();
        c.Make(asked);
        // Asked again before anything else is built.
        const Affine2D askedHand = Transform::Of(*asked.Hand).LocalToWorld();
        const Affine2D askedLabel = Transform::Of(*asked.Label).LocalToWorld();
        const Rect askedRect = RectTransform::Of(*asked.Label).ScreenRect();
        // Built after the first copy was changed, so a change to the screen is already in force
        // when these objects are made.
        const Placed fresh = MakePlaced(scene);
        c.Make(fresh);
        // A map of this kind is fixed by where it sends the origin and the two unit points, so
        // three points are enough. The comparison is exact: both copies must reach the same
        // numbers, not merely close ones.
        const auto same = [&](const Affine2D& a, const Affine2D& b) {
            const Vector2 points[] = {{0, 0}, {1, 0}, {0, 1}};
            for (const Vector2 point : points)
            {
                const Vector2 pa = a.Apply(point);
                const Vector2 pb = b.Apply(point);
                if (pa.x != pb.x || pa.y != pb.y)
                {
                    return false;
                }
            }
            return true;
        };
        EXPECT_TRUE(same(askedHand, Transform::Of(*fresh.Hand).LocalToWorld())) << c.Change;
        EXPECT_TRUE(same(askedLabel, Transform::Of(*fresh.Label).LocalToWorld())) << c.Change;
        const Rect b = RectTransform::Of(*fresh.Label).ScreenRect();
        EXPECT_TRUE(askedRect.x == b.x && askedRect.y == b.y && askedRect.width == b.width &&
                    askedRect.height == b.height)
            << c.Change;
        for (SceneObject* root : {asked.World, asked.Canvas, fresh.World, fresh.Canvas})
        {
            SceneObject::Destroy(*root);
        }
        // Destruction waits for the end of a frame, so one has to run before the next row builds
        // its objects.
        engine.RunFrame();
    }
    Screen::SetDesignHeight(std::nullopt);
}

TEST_F(Drawing, AComponentIsFoundByTypeAsSoonAsItIsAddedAndNotOnceItIsGone)
{
    SceneObject& object = scene.CreateObject("object");
    // Asked before the component is added, so that a remembered answer of none would show up in
    // the next lookup.
    EXPECT_EQ(object.GetComponent<Camera>(), nullptr) << "looked up, and none";
    auto& added = object.AddComponent<Camera>();
    EXPECT_EQ(object.GetComponent<Camera>(), &added);
    auto& second = object.AddComponent<Camera>();
    // One object may hold several components of a type; they come back in the order they were
    // added.
    EXPECT_EQ(object.GetComponents<Camera>(), (std::vector<Camera*>{&added, &second}));
    SceneObject::Destroy(added);
    engine.RunFrame();
    EXPECT_EQ(object.GetComponents<Camera>(), (std::vector<Camera*>{&second}));
    EXPECT_EQ(object.Components().size(), 1u);
}
