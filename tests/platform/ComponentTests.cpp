/*
 * Exercises the scene components through a headless engine: transforms in a hierarchy, text layout
 * with links and colours, button listeners, and sounds played in game time. The engine cases build
 * objects in the fixture's scene and compare results with values worked out by hand. Text colours
 * are read from the vertices a recording device receives, and sounds are followed through the null
 * backend's mixer while frames are stepped.
 */
#include "EngineTestSupport.h"
#include "RecordingRenderDevice.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Presenter.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace
{
    void ExpectNear(Vector3 actual, Vector3 expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
}

struct Transforms : EngineTest::EngineFixture
{
};

TEST_F(Transforms, ChildrenMoveTurnAndScaleWithTheirParents)
{
    SceneObject& board = scene.CreateObject("board");
    Transform& parent = Transform::Of(board);
    parent.SetLocalPosition({10, 0, 1});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    SceneObject& cell = board.CreateChild("cell");
    Transform& child = Transform::Of(cell);
    child.SetLocalPosition({1, 0, 2});
    // Scale comes first, then turn, then move: (1, 0) doubled is (2, 0), turned by 90 degrees (0,
    // 2), and moved by (10, 0) gives (10, 2). In z, 2 times 1 plus 1 is 3.
    ExpectNear(child.Position(), {10, 2, 3});
    EXPECT_FLOAT_EQ(child.Rotation(), 90);
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({0.5f, 0.25f, 0})), {0.5f, 0.25f, 0});
    // An object without a transform between them passes the parent's on.
    SceneObject& holder = board.CreateChild("holder");
    SceneObject& deep = holder.CreateChild("deep");
    Transform::Of(deep).SetLocalPosition({0, 1, 0});
    // The holder has no say in this: (0, 1) doubled and turned by the board's 90 degrees is (-2,
    // 0), which lands at (8, 0).
    ExpectNear(Transform::Of(deep).Position(), {8, 0, 1});

    child.SetPosition({0, 0, 0});
    ExpectNear(child.Position(), {0, 0, 0});
    // The way back undoes the parent in reverse order: (0, 0) less (10, 0) is (-10, 0), turned by
    // -90 degrees (0, 10), and halved (0, 5). In z, 0 less 1 is -1.
    ExpectNear(child.LocalPosition(), {0, 5, -1});
}

// Turning a view so that one of its sides faces a direction (the magnet's pull).
TEST_F(Transforms, UpAndRightTurnTheObject)
{
    SceneObject& object = scene.CreateObject("view");
    Transform& t = Transform::Of(object);
    ExpectNear(t.Up(), {0, 1, 0});
    t.SetUp({1, 0, 0});
    // Rotation counts anticlockwise from up at (0, 1), so pointing up along +x is a quarter turn
    // clockwise.
    EXPECT_NEAR(t.Rotation(), -90, 1e-4f);
    ExpectNear(t.Right(), {0, -1, 0});
    // The direction need not have unit length; only its angle counts, here 135 degrees from +x.
    t.SetRight({-1, 1, 0});
    EXPECT_NEAR(t.Rotation(), 135, 1e-4f);
    const float before = t.Rotation();
    t.SetUp({0, 0, 0});
    EXPECT_FLOAT_EQ(t.Rotation(), before) << "a zero direction leaves it as it is";
}

struct Texts : EngineTest::EngineFixture
{
    // Makes a new canvas with one label of size 20. The default rectangle is 400 by 100 around
    // (500, 500), so it reaches from (300, 450) to (700, 550). Left alignment puts the first
    // character at x = 300, which the link positions rely on.
    Text& Label(std::string text, RectLayout layout = RectLayout::At({0, 0}, {500, 500}, {400, 100}))
    {
        SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
        Text& t = Ui::CreateText(canvas, "Label", layout, std::move(text), 20);
        t.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
        return t;
    }
};

// The fixed font lays 20-unit characters 12 units apart; the label's rectangle starts at
// (300, 450) on the screen.
TEST_F(Texts, FindsTheLinkUnderAScreenPoint)
{
    Text& text = Label("<link=https://a.b/terms>Terms</link> and <link=https://a.b/privacy>Privacy</link>");
    ASSERT_EQ(text.LinkIds(), (std::vector<std::string>{"https://a.b/terms", "https://a.b/privacy"}));
    EXPECT_EQ(text.FindIntersectingLink({306, 500}, nullptr), 0);
    // Tags take no room, so the line reads "Terms and Privacy". Character 7 is the n of "and", and
    // character 12 below is the first i of "Privacy".
    EXPECT_EQ(text.FindIntersectingLink({300 + 7 * 12, 500}, nullptr), -1) << "the word between";
    EXPECT_EQ(text.FindIntersectingLink({300 + 12 * 12, 500}, nullptr), 1);
    EXPECT_EQ(text.FindIntersectingLink({306, 600}, nullptr), -1) << "above the line";
    EXPECT_EQ(text.LinkGlyphs(0).size(), 5u);
}

TEST_F(Texts, AutoSizeFitsTheRectangleAndReportsTheSizeShown)
{
    Text& text = Label("abcdefghij");
    text.SetEnableAutoSizing(true);
    text.SetFontSizeMin(10);
    text.SetFontSizeMax(100);
    // Ten characters of 0.6 em on 400 units: at most 66.6 (the font's whole-pixel advances
    // make it a little less).
    EXPECT_NEAR(text.FontSize(), 66, 1);
    EXPECT_LE(text.FontSize(), 66.7f);
    // At size 30 the ten characters need only about 180 units, so the maximum decides and not the
    // rectangle.
    text.SetFontSizeMax(30);
    EXPECT_FLOAT_EQ(text.FontSize(), 30);
    text.SetEnableAutoSizing(false);
    // Auto-sizing leaves the size given at creation untouched, so it shows again once switched
    // off.
    EXPECT_FLOAT_EQ(text.FontSize(), 20);
}

TEST_F(Texts, CharactersTakeTheirTagColoursAndTheirOwnUntilTheTextChanges)
{
    Text& text = Label("a<color=#ff0000>b</color>");
    text.SetColor(Color(0, 0, 1, 1));
    Testing::RecordingRenderDevice device;
    SceneRenderer renderer;
    renderer.Draw(engine.GetScenes(), device);
    auto tints = [&] {
        std::vector<Color32> t;
        const auto& v = device.Of("GlyphAtlas").at(0)->Vertices;
        // Each glyph is a quad of four vertices, so every fourth one gives one tint per character.
        for (std::size_t i = 0; i < v.size(); i += 4)
        {
            t.push_back(v[i].Tint);
        }
        return t;
    };
    // The tag wins over the component's colour for the b, while the a takes the blue.
    EXPECT_EQ(tints(), (std::vector<Color32>{{0, 0, 255, 255}, {255, 0, 0, 255}}));
    text.SetGlyphColor(0, {60, 120, 255, 255});
    renderer.Draw(engine.GetScenes(), device);
    EXPECT_EQ(tints()[0], (Color32{60, 120, 255, 255}));
    // The first character is still an a, yet its own colour goes: setting the text drops the
    // colours given to single glyphs.
    text.SetText("ab");
    renderer.Draw(engine.GetScenes(), device);
    EXPECT_EQ(tints()[0], (Color32{0, 0, 255, 255}));
}

TEST(ButtonClickedEvent, RunTimeListenersGoPersistentOnesStay)
{
    ButtonClickedEvent click;
    std::vector<std::string> calls;
    click.AddPersistentListener([&] { calls.push_back("scene"); });
    // The returned number is the handle RemoveListener takes to remove just this one.
    const int first = click.AddListener([&] { calls.push_back("one"); });
    click.AddListener([&] { calls.push_back("two"); });
    click.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "one", "two"}));
    click.RemoveListener(first);
    calls.clear();
    click.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "two"}));
    click.RemoveAllListeners();
    calls.clear();
    click.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
    // A listener that removes the others mid-call does not cut this call short.
    click.AddListener([&] { click.RemoveAllListeners(); });
    click.AddListener([&] { calls.push_back("late"); });
    calls.clear();
    click.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "late"}));
    // The count covers the run-time listeners only, as the persistent one was still called above.
    EXPECT_EQ(click.ListenerCount(), 0);
}

// Headless, a sound lasts as long in game time as it would on a device.
struct Sounds : EngineTest::EngineFixture
{
    // Declared before the presenter, which is constructed with it, so it is made first and
    // destroyed last.
    NullBackend backend;
    Presenter presenter{engine, backend};
};

TEST_F(Sounds, SourcesPlayOnTheBackendsMixerInGameTime)
{
    SceneObject& object = scene.CreateObject("audio");
    auto& sound = object.AddComponent<AudioSource>();
    // A clip of a tenth of a second.
    const auto clip = std::make_shared<const AudioClip>("blip", 44100, std::vector<float>(4410, 0.5f));
    sound.PlayOneShot(clip);
    EXPECT_EQ(backend.Mixer()->ActiveVoices(1), 1);
    // The clip's 4410 samples at 44100 per second last 0.1 s. Six frames are 0.094 s and seven are
    // 0.109 s, so the voice ends within the seventh.
    engine.RunFrames(6);
    EXPECT_EQ(backend.Mixer()->ActiveVoices(1), 1) << "6 / 64 s is not yet a tenth";
    engine.RunFrames(1);
    EXPECT_EQ(backend.Mixer()->ActiveVoices(1), 0);

    // Backwards from the last sample, as the undo sound plays.
    sound.SetPitch(-1);
    sound.SetClip(clip);
    // Playing backwards has to start at the end; from sample 0 there would be nothing left to
    // play.
    sound.SetTimeSamples(clip->samples() - 1);
    sound.Play();
    engine.RunFrames(3);
    EXPECT_TRUE(sound.IsPlaying());
    // Three frames cover about 2067 samples, so the position falls from 4409 to about 2342, under
    // the limit of 2410. Seven frames would cover about 4823, more than the clip has, so the
    // source stops by itself.
    EXPECT_LT(sound.TimeSamples(), clip->samples() - 2000);
    engine.RunFrames(4);
    EXPECT_FALSE(sound.IsPlaying());
}
