/*
 * Renders the showcase scene through the engine, the presenter and an SDL backend, and checks the
 * screenshot at the positions the scene publishes. Shot wires these parts together, runs the scene
 * and keeps the frame, so a test only has to sample colours from it. The objects stay alive beside
 * the frame, which lets the rich text test compare the drawn pixels with the layout of the Text
 * that produced them.
 */
#include "platform/backend/PngFile.h"
#include "platform/backend/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Presenter.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ShowcaseScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace Platform;

namespace
{
    // Takes the expected colour as a Color, so hex values and blends can be passed directly. Alpha
    // is not compared.
    bool Near(Color32 actual, Color expected, int tolerance = 6)
    {
        const Color32 e = expected.ToColor32();
        return std::abs(actual.r - e.r) <= tolerance && std::abs(actual.g - e.g) <= tolerance &&
               std::abs(actual.b - e.b) <= tolerance;
    }

    // The showcase drawn headless in a window of the given size, and its frame.
    struct Shot
    {
        // The order of these members matters: Stage is built from Game and Backend, so they must
        // be declared before it. They are destroyed in reverse, which ends Stage while both still
        // exist.
        SdlBackend Backend;
        Engine Game{EngineOptions{1.0 / 64}};
        Presenter Stage{Game, Backend};
        PixelImage Frame;

        explicit Shot(int width = 540, int height = 960) : Backend(Options(width, height))
        {
            Game.GetScenes().Register(Showcase::SceneName, &Showcase::Build);
            Game.GetScenes().LoadScene(Showcase::SceneName);
            // The scene runs for one frame before the screenshot is requested, and the second
            // frame is the one captured. The screenshot is dereferenced without a check, so it
            // must be ready as soon as that frame has run.
            Game.RunFrame();
            Stage.RequestScreenshot();
            Game.RunFrame();
            Frame = *Stage.TakeScreenshot();
        }

        static SdlBackendOptions Options(int width, int height)
        {
            SdlBackendOptions o;
            o.Width = width;
            o.Height = height;
            o.VSync = false;
            o.Audio = false;
            return o;
        }

        Color32 At(Vector2 design) const
        {
            const float scale = Frame.Width() / Letterbox::DesignWidth;
            return Frame.At(static_cast<int>(design.x * scale), static_cast<int>((Letterbox::DesignHeight - design.y) * scale));
        }

        // Searches every loaded scene and returns the first text whose object has this name. A
        // missing name throws, so the test fails with the name instead of using a null pointer.
        // The reference is good only while the scene's object lives.
        Text& FindText(const char* name)
        {
            for (Scene* scene : Game.GetScenes().LoadedScenes())
            {
                for (SceneObject* root : scene->RootObjects())
                {
                    for (Text* text : root->GetComponentsInChildren<Text>(true))
                    {
                        if (text->Object().Name() == name)
                        {
                            return *text;
                        }
                    }
                }
            }
            throw std::runtime_error(std::string("no text ") + name);
        }
    };
}

TEST(ShowcaseScreenshot, ShowsEveryKindOfDrawingWhereItBelongs)
{
    Shot shot;
    ASSERT_EQ(shot.Frame.Width(), 540);
    ASSERT_EQ(shot.Frame.Height(), 960);
    const Color night = Rgb(0x1B2440);
    EXPECT_TRUE(Near(shot.At(Showcase::Background), night)) << "the camera's background";
    EXPECT_TRUE(Near(shot.At(Showcase::TintedSprite), Rgb(0xFF8A3D))) << "a white sprite takes its tint";
    EXPECT_TRUE(Near(shot.At(Showcase::PanelImage), Rgb(0xF4F6FB))) << "the panel image";
    const Color32 button = shot.At(Showcase::PlayButton);
    // Only the dominance of green is checked, with a margin of 80, so the exact shade of the
    // button is free to vary.
    EXPECT_GT(button.g, button.r + 80) << "the green button";
    EXPECT_GT(button.g, button.b + 80) << "the green button";
    EXPECT_TRUE(Near(shot.At(Showcase::HalfOpacityGroup), Color::Lerp(night, Color::White(), 0.5f), 8))
        << "white at half opacity over the background";

    // The fills sweep clockwise from the bottom: a quarter covers the bottom-left, a half the
    // left side, the whole disc everything.
    const Color fill = Rgb(0x37B1FF);
    const Color track = Rgb(0x3A4670);
    // Half the radius along both axes puts a probe at about 0.71 of the radius from the centre,
    // inside the disc. It also lies in the middle of its quadrant, well away from the edges where
    // a quarter or half fill stops.
    const float d = Showcase::FillRadius / 2;
    // One point of a fill: the disc's centre, the offset into a quadrant, and whether the fill
    // colour or the track beneath it should show.
    struct Probe
    {
        Vector2 Centre;
        Vector2 Offset;
        bool Filled;
    };
    const Probe probes[] = {
        {Showcase::FillQuarter, {-d, -d}, true},  {Showcase::FillQuarter, {-d, d}, false},
        {Showcase::FillQuarter, {d, d}, false},   {Showcase::FillQuarter, {d, -d}, false},
        {Showcase::FillHalf, {-d, -d}, true},     {Showcase::FillHalf, {-d, d}, true},
        {Showcase::FillHalf, {d, d}, false},      {Showcase::FillHalf, {d, -d}, false},
        {Showcase::FillWhole, {-d, -d}, true},    {Showcase::FillWhole, {-d, d}, true},
        {Showcase::FillWhole, {d, d}, true},      {Showcase::FillWhole, {d, -d}, true},
    };
    for (const Probe& p : probes)
    {
        EXPECT_TRUE(Near(shot.At(p.Centre + p.Offset), p.Filled ? fill : track))
            << p.Centre.x << " " << p.Offset.x << "," << p.Offset.y;
    }

    // The rich text: the tagged word is drawn in its colour, the rest in the text's own.
    Text& rich = shot.FindText("Rich text");
    // Glyph origins are relative to this rectangle's lower-left corner, so its x and y are added
    // before a pixel is read.
    const Rect area = rich.rectTransform().ScreenRect();
    const Color red = Rgb(0xFF6E69);
    const Color ink = Rgb(0x2B3350);
    int redInWord = 0;
    int redElsewhere = 0;
    int inkElsewhere = 0;
    const auto& layout = rich.Layout();
    for (const LaidGlyph& g : layout.Glyphs)
    {
        const bool tagged = g.Tint == red.ToColor32();
        // A step of 2 design units is one pixel at this window's scale of 0.5, so the loops visit
        // the glyph's box pixel by pixel.
        for (float x = g.Origin.x; x < g.Origin.x + g.Advance; x += 2)
        {
            // Sampling starts at the baseline and stops at 0.7 of the ascent, which keeps it
            // within the body of the letters.
            for (float y = g.Origin.y; y < g.Origin.y + layout.Ascent * 0.7f; y += 2)
            {
                const Color32 c = shot.At({area.x + x, area.y + y});
                // The wide tolerance also accepts pixels softened at the edges of strokes. Red
                // (255, 110, 105) and ink (43, 51, 80) are far enough apart that no pixel can
                // count as both.
                if (Near(c, red, 24))
                {
                    (tagged ? redInWord : redElsewhere) += 1;
                }
                if (!tagged && Near(c, ink, 24))
                {
                    ++inkElsewhere;
                }
            }
        }
    }
    EXPECT_GT(redInWord, 30);
    // A single red pixel under an untagged glyph would mean the colour ran past its tag.
    EXPECT_EQ(redElsewhere, 0);
    EXPECT_GT(inkElsewhere, 30);
}

TEST(ShowcaseScreenshot, TheSceneKeepsItsPlaceInALetterboxedWindow)
{
    // A wide window: the design space is centred with bars either side, and the capture is
    // the design space alone, at the window's scale.
    Shot shot(1000, 960);
    ASSERT_EQ(shot.Frame.Width(), 540);
    EXPECT_TRUE(Near(shot.At(Showcase::TintedSprite), Rgb(0xFF8A3D)));
    EXPECT_TRUE(Near(shot.At(Showcase::PanelImage), Rgb(0xF4F6FB)));
    const auto path = std::filesystem::temp_directory_path() / ("numbers-showcase-" + std::to_string(getpid()) + ".png");
    PngFile::Write(shot.Frame, path.string());
    const PixelImage read = PngFile::Read(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(read.At(10, 10), shot.Frame.At(10, 10));
}
