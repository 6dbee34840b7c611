/*
 * Drives SdlBackend with small windows and hand-made SDL events, then checks the pixels, pointer
 * positions and window events that come out. Drawing tests request a capture, begin a frame, draw,
 * present and take the capture, in that order, and read it through At in design units. The debug
 * gui and the font engine are reached through static calls, so a test that opens the gui or adds a
 * window has to close and remove it again. The font tests use TtfFontEngine directly, without a
 * window.
 */
#include "platform/backend/PngFile.h"
#include "platform/backend/SdlBackend.h"
#include "platform/ui/DebugGui.h"
#include "platform/log/Log.h"
#include "platform/render/ProceduralSprites.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <unistd.h>

using namespace Platform;

namespace
{
    // Draws `texture` (or the tint alone) over a design-space rectangle.
    void DrawQuad(IRenderDevice& device, const Texture* texture, Rect area, Color tint)
    {
        // The tint is the same at the four corners, so one conversion serves the whole quad.
        const Color32 c = tint.ToColor32();
        // Design space has y up while texture rows run down, so the corners at yMax take v = 0.
        // Swapping them would draw the picture upside down.
        const RenderVertex v[4] = {
            {{area.xMin(), area.yMax()}, {0, 0}, c},
            {{area.xMax(), area.yMax()}, {1, 0}, c},
            {{area.xMax(), area.yMin()}, {1, 1}, c},
            {{area.xMin(), area.yMin()}, {0, 1}, c},
        };
        // Two triangles share the diagonal from corner 0 (top left) to corner 2 (bottom right).
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        device.DrawTriangles(texture, v, 4, indices, 6);
    }

    // A pixel of a captured frame, addressed in design units (y up), at the capture's scale.
    Color32 At(const PixelImage& frame, Vector2 design)
    {
        // In a 540 pixel wide frame the scale is 540 / 1080 = 0.5, so design (270, 480) reads
        // column 135 and row (1920 - 480) * 0.5 = 720. Row 0 is the top, so design y must stay
        // above 0 and x below 1080 to hit a pixel. The fixed design height fits windows no taller
        // than 9:16.
        const float scale = frame.Width() / Letterbox::DesignWidth;
        return frame.At(static_cast<int>(design.x * scale),
                        static_cast<int>((Letterbox::DesignHeight - design.y) * scale));
    }

    // Compares colour only and ignores alpha. The channels are promoted to int before subtracting,
    // so a smaller minus a larger value doesn't wrap round. The tolerance absorbs rounding in
    // blending and conversion.
    bool Near(Color32 a, Color32 b, int tolerance = 3)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    // The default size is half the design space in both directions, so one pixel is two design
    // units. With VSync off Present need not wait for the display, and with Audio off these tests
    // don't depend on a sound device.
    SdlBackendOptions Headless(int width = 540, int height = 960)
    {
        SdlBackendOptions options;
        options.Width = width;
        options.Height = height;
        options.VSync = false;
        options.Audio = false;
        return options;
    }

    const Color Background = Rgb(0x20304F);

    // A debug window at window pixels (20, 20), 300 x 200, with a line of text.
    int AddTextWindow(const char* name)
    {
        // The callback keeps only the name pointer, so the string must outlive the window; the
        // callers pass literals. The returned id is what RemoveWindow needs later.
        return DebugGui::AddWindow([name] {
            ImGui::SetNextWindowPos({20, 20});
            ImGui::SetNextWindowSize({300, 200});
            ImGui::Begin(name);
            ImGui::Text("numbers");
            ImGui::End();
        });
    }
    // Inside that window: design (100, 1800) is window pixel (50, 60).
    constexpr Vector2 InsideTextWindow(100, 1800);

    // Draws a frame holding nothing but the background, so a different colour at a probed point
    // can come only from the debug gui. The capture is requested before the frame begins, and the
    // result is dereferenced unchecked, so it must be ready once Present returns.
    PixelImage DrawnFrame(SdlBackend& backend)
    {
        backend.Renderer().RequestCapture();
        backend.Renderer().BeginFrame(Background);
        backend.Present();
        return *backend.Renderer().TakeCapture();
    }
}

TEST(SdlBackend, DrawsTrianglesInTheLetterboxedDesignSpace)
{
    // The height decides the scale here: 960 / 1920 = 0.5 against 700 / 1080 = 0.65. The design
    // space is then 540 pixels wide, with a bar of (700 - 540) / 2 = 80 pixels on either side.
    SdlBackend backend(Headless(700, 960));
    IRenderDevice& device = backend.Renderer();
    const auto cell = ProceduralSprites::Get("Cell");
    device.RequestCapture();
    device.BeginFrame(Background);
    // The three quads don't overlap, and they leave the top right free, so each probe below sees
    // one quad or the bare background.
    DrawQuad(device, nullptr, Rect(0, 0, 540, 960), Color(1, 0, 0, 1));
    DrawQuad(device, cell->texture().get(), Rect(540, 960, 400, 400), Color(0, 0, 1, 1));
    DrawQuad(device, nullptr, Rect(100, 1500, 200, 200), Color(0, 1, 0, 0.5f));
    backend.Present();
    const auto frame = device.TakeCapture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width(), 540) << "the capture is the design space only, without the bars";
    EXPECT_EQ(frame->Height(), 960);
    EXPECT_TRUE(Near(At(*frame, {270, 480}), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(*frame, {900, 1800}), Background.ToColor32()))
        << "untouched design space shows the clear colour";
    // A tinted sprite keeps its own alpha: its centre is the tint, its cut corner shows what is below.
    EXPECT_TRUE(Near(At(*frame, {740, 1160}), {0, 0, 255, 255}));
    // This point is three design units in from the sprite's top-left corner at (540, 1360). It
    // reads pixel (271, 281), one pixel inside a quad that starts at (270, 280), so the quad does
    // cover it and only the sprite's own alpha can let the background through.
    EXPECT_TRUE(Near(At(*frame, {543, 1357}), Background.ToColor32()));
    // Half-transparent tint over the background.
    const Color32 blended = Color::Lerp(Background, Color(0, 1, 0, 1), 0.5f).ToColor32();
    // Half green over the background gives about (16, 152, 40). The wider tolerance leaves room
    // for 0.5 alpha, which has no exact value in a byte.
    EXPECT_TRUE(Near(At(*frame, {200, 1600}), blended, 4));
    EXPECT_FALSE(device.TakeCapture()) << "a capture is handed over once";
}

TEST(SdlBackend, ClipLimitsDrawingToARectangle)
{
    SdlBackend backend(Headless());
    IRenderDevice& device = backend.Renderer();
    device.RequestCapture();
    device.BeginFrame(Background);
    device.SetClip(Rect(0, 0, 540, 1920));
    DrawQuad(device, nullptr, Rect(0, 0, 1080, 1920), Color(1, 1, 1, 1));
    // The quad was submitted while the clip was set, so lifting the clip before Present must not
    // widen it: (800, 900) lies in the right half and still shows the background.
    device.SetClip(std::nullopt);
    backend.Present();
    const auto frame = device.TakeCapture();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {200, 900}), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(*frame, {800, 900}), Background.ToColor32()));
}

// A painted texture is uploaded at the resolution it is shown at, and painted again only when
// it is shown larger than before.
TEST(SdlBackend, PaintedTexturesFollowTheSizeTheyAreShownAt)
{
    SdlBackend backend(Headless());
    auto& device = backend.Device();
    const auto& texture = *ProceduralSprites::Get("Disc")->texture();
    // Draws the disc as a square of the given design size in a frame of its own, because the size
    // a texture is shown at is known only once it is drawn.
    const auto frameWith = [&](float size) {
        device.BeginFrame(Background);
        DrawQuad(device, &texture, Rect(0, 0, size, size), Color::White());
        backend.Present();
    };
    frameWith(128);
    EXPECT_FLOAT_EQ(device.UploadedScale(texture), 0.5f) << "128 design units on a half-size window";
    // 512 design units are 256 pixels in this window. The earlier 128 units were 64 pixels at
    // scale 0.5, which makes the texture's natural size 128 pixels, so the scale is now 256 / 128
    // = 2.
    frameWith(512);
    EXPECT_FLOAT_EQ(device.UploadedScale(texture), 2.0f);
    // 64 design units would need only scale 0.25, but the larger upload is kept, so a sprite that
    // shrinks and grows again is not repainted.
    frameWith(64);
    EXPECT_FLOAT_EQ(device.UploadedScale(texture), 2.0f);
}

TEST(SdlBackend, CapturedFramesSurviveAPngRoundTrip)
{
    SdlBackend backend(Headless());
    IRenderDevice& device = backend.Renderer();
    device.RequestCapture();
    device.BeginFrame(Background);
    DrawQuad(device, ProceduralSprites::Get("BoosterBomb")->texture().get(), Rect(340, 760, 400, 400), Color::White());
    backend.Present();
    const auto frame = device.TakeCapture();
    ASSERT_TRUE(frame);
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const auto path =
        std::filesystem::temp_directory_path() / ("numbers-roundtrip-" + std::to_string(getpid()) + ".png");
    PngFile::Write(*frame, path.string());
    const PixelImage read = PngFile::Read(path.string());
    std::filesystem::remove(path);
    // The sizes are asserted first because the byte comparison walks the frame's data for as many
    // bytes as the read image has; a mismatch would run past its end.
    ASSERT_EQ(read.Width(), frame->Width());
    ASSERT_EQ(read.Height(), frame->Height());
    EXPECT_TRUE(std::equal(read.Data(), read.Data() + read.ByteSize(), frame->Data()));
    // Both directions report a path they can't use by throwing, so a caller never gets an empty
    // image back as if it had been read.
    EXPECT_THROW(PngFile::Read("/nonexistent/file.png"), std::runtime_error);
    EXPECT_THROW(PngFile::Write(*frame, "/nonexistent/dir/file.png"), std::runtime_error);
}

namespace
{
    // One mouse press: the window size and the cursor in window pixels with y down, then the
    // design point it must land on with y up.
    struct Click
    {
        int WindowWidth;
        int WindowHeight;
        int X;
        int Y;
        Vector2 Design;
    };
}

// Mouse positions land on the design space the same way at every window size, bars included.
TEST(SdlBackend, MapsClicksIntoTheDesignSpaceAtEveryWindowSize)
{
    // In a 1000 x 960 window the scale is 0.5 and the left bar is (1000 - 540) / 2 = 230 pixels. A
    // click at x = 100 is therefore (100 - 230) / 0.5 = -260: points on the bars are reported
    // outside the design space, not clamped to its edge or dropped.
    const Click clicks[] = {
        {540, 960, 270, 480, {540, 960}},
        {540, 960, 0, 0, {0, 1920}},
        {1080, 1920, 540, 1920, {540, 0}},
        {1000, 960, 230, 960, {0, 0}},
        {1000, 960, 500, 240, {540, 1440}},
        {1000, 960, 100, 480, {-260, 960}},
        // A taller window has a taller design space.
        {540, 1200, 270, 120, {540, 2160}},
        {540, 1200, 0, 0, {0, 2400}},
    };
    SdlBackend backend(Headless());
    for (const Click& c : clicks)
    {
        backend.SetWindowSize(c.WindowWidth, c.WindowHeight);
        // One backend serves every row, so the resize is polled before the click is translated;
        // the click must be measured against the new window and not the one from the row before.
        backend.PollEvents();
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        // A mouse id other than SDL_TOUCH_MOUSEID marks this as a real mouse press; the touch
        // variety is dropped by Translate.
        event.button.which = 0;
        event.button.x = c.X;
        event.button.y = c.Y;
        const auto translated = backend.Translate(event);
        ASSERT_TRUE(translated);
        EXPECT_EQ(translated->Type, WindowEventType::PointerDown);
        EXPECT_NEAR(translated->Position.x, c.Design.x, 0.01f) << c.WindowWidth << "x" << c.WindowHeight;
        EXPECT_NEAR(translated->Position.y, c.Design.y, 0.01f) << c.WindowWidth << "x" << c.WindowHeight;
    }
}

TEST(SdlBackend, TranslatesKeysTouchesAndWindowEvents)
{
    SdlBackend backend(Headless());
    // The event starts zeroed, so a field that fill leaves alone has a known value, such as a key
    // repeat of 0. The calls share one backend, and Translate remembers minimising and fingers
    // between them, so the order of the checks below matters.
    const auto translate = [&](auto fill) {
        SDL_Event event{};
        fill(event);
        return backend.Translate(event);
    };
    EXPECT_EQ(translate([](SDL_Event& e) {
                  e.type = SDL_KEYDOWN;
                  e.key.keysym.sym = SDLK_ESCAPE;
              })->Type,
              WindowEventType::Back);
    EXPECT_FALSE(translate([](SDL_Event& e) {
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.repeat = 1;
    })) << "a held key is one back press";
    EXPECT_EQ(translate([](SDL_Event& e) {
                  e.type = SDL_KEYDOWN;
                  e.key.keysym.sym = SDLK_F1;
              })->Type,
              WindowEventType::ToggleDebugGui);
    EXPECT_EQ(translate([](SDL_Event& e) { e.type = SDL_QUIT; })->Type, WindowEventType::Quit);
    const auto window = [&](Uint8 what) {
        return translate([what](SDL_Event& e) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = what;
        });
    };
    EXPECT_EQ(window(SDL_WINDOWEVENT_FOCUS_LOST)->Type, WindowEventType::FocusLost);
    EXPECT_EQ(window(SDL_WINDOWEVENT_FOCUS_GAINED)->Type, WindowEventType::FocusGained);
    EXPECT_FALSE(window(SDL_WINDOWEVENT_RESTORED)) << "restoring a window that was not minimised is nothing";
    // The same RESTORED event that gave nothing above gives Foreground once MINIMIZED has been
    // seen, so Background and Foreground come in pairs.
    EXPECT_EQ(window(SDL_WINDOWEVENT_MINIMIZED)->Type, WindowEventType::Background);
    EXPECT_EQ(window(SDL_WINDOWEVENT_RESTORED)->Type, WindowEventType::Foreground);

    // Touches: each finger keeps its own pointer id until it lifts; the mouse events SDL makes
    // from touches are dropped, so a tap is not seen twice.
    const auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        return translate([=](SDL_Event& e) {
            e.type = type;
            e.tfinger.fingerId = id;
            e.tfinger.x = x;
            e.tfinger.y = y;
        });
    };
    // SDL gives touch positions as fractions of the window with y down, so (0.5, 0.25) becomes x =
    // 0.5 * 1080 = 540 and y = (1 - 0.25) * 1920 = 1440.
    const auto first = finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Type, WindowEventType::PointerDown);
    EXPECT_EQ(first->Position, Vector2(540, 1440));
    // Finger 78 goes down while 77 is still held, so the two must not share a pointer id. The lift
    // of 77 below then has to report the id its press was given.
    const auto second = finger(SDL_FINGERDOWN, 78, 0, 1);
    EXPECT_NE(second->PointerId, first->PointerId);
    EXPECT_EQ(finger(SDL_FINGERUP, 77, 0.5f, 0.25f)->PointerId, first->PointerId);
    EXPECT_FALSE(translate([](SDL_Event& e) {
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = SDL_TOUCH_MOUSEID;
    }));
}

TEST(SdlBackend, ResizingTheWindowRefitsTheDesignSpace)
{
    SdlBackend backend(Headless());
    backend.SetWindowSize(1000, 960);
    const auto events = backend.PollEvents();
    // Other events may arrive along with the resize, so the check looks for Resized anywhere in
    // the batch.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const WindowEvent& e) { return e.Type == WindowEventType::Resized; }));
    backend.Renderer().BeginFrame(Background);
    backend.Present();
    // The scale is the smaller of 1000 / 1080 and 960 / 1920, and the 540 pixels it leaves in use
    // are centred: (1000 - 540) / 2 = 230.
    EXPECT_FLOAT_EQ(backend.Screen().Scale, 0.5f);
    EXPECT_FLOAT_EQ(backend.Screen().OffsetX, 230);
}

TEST(SdlBackend, DebugGuiDrawsOverTheGameOnlyWhileOpen)
{
    SdlBackend backend(Headless());
    const int window = AddTextWindow("Debug");
    const auto frame = [&] { return DrawnFrame(backend); };
    const Vector2 inside = InsideTextWindow;
    // The window is already registered, yet nothing of it may show until the gui is opened.
    EXPECT_TRUE(Near(At(frame(), inside), Background.ToColor32()));
    DebugGui::SetOpen(true);
    // One frame is drawn and thrown away after opening, so the check reads the second frame with
    // the gui open.
    frame();
    EXPECT_FALSE(Near(At(frame(), inside), Background.ToColor32()));
    DebugGui::SetOpen(false);
    EXPECT_TRUE(Near(At(frame(), inside), Background.ToColor32()));
    DebugGui::RemoveWindow(window);
}

TEST(SdlBackend, AWindowThatThrowsIsLoggedAndTheGuiGoesOnDrawing)
{
    SdlBackend backend(Headless());
    LogCapture log;
    // Counts down once per call: the first frame throws at 1, the second sees 0 and draws
    // normally, leaving -1. The callback holds it by reference, so the window has to be removed
    // before this test returns.
    int throws = 1;
    const int failing = DebugGui::AddWindow([&] {
        ImGui::Begin("Failing");
        ImGui::BeginGroup();
        ImGui::PushID(7);
        // The throw leaves a window, a group and an id open in ImGui. They must be unwound before
        // the next callback runs, or the following window would be drawn inside the broken one.
        if (throws-- > 0)
            throw std::runtime_error("Simple Exception");
        ImGui::PopID();
        ImGui::EndGroup();
        ImGui::End();
    });
    const int after = AddTextWindow("After");
    const auto frame = [&] { return DrawnFrame(backend); };
    DebugGui::SetOpen(true);
    const Vector2 inside = InsideTextWindow;
    EXPECT_FALSE(Near(At(frame(), inside), Background.ToColor32()));
    EXPECT_TRUE(log.Contains(LogType::Exception, "Simple Exception"));
    EXPECT_FALSE(Near(At(frame(), inside), Background.ToColor32()));
    // -1 means the failing window was called exactly once in each of the two frames, so one
    // exception doesn't get it removed.
    EXPECT_EQ(throws, -1);
    DebugGui::SetOpen(false);
    DebugGui::RemoveWindow(failing);
    DebugGui::RemoveWindow(after);
}

TEST(SdlBackend, ADisabledDebugGuiStaysClosedWhateverOpensIt)
{
    DebugGui::SetOpen(true);
    DebugGui::SetEnabled(false);
    EXPECT_FALSE(DebugGui::IsOpen());
    // A request made while disabled is dropped, not remembered: enabling again below leaves the
    // gui closed until it is asked for once more.
    DebugGui::SetOpen(true);
    EXPECT_FALSE(DebugGui::IsOpen());
    DebugGui::SetEnabled(true);
    EXPECT_FALSE(DebugGui::IsOpen());
    DebugGui::SetOpen(true);
    EXPECT_TRUE(DebugGui::IsOpen());
    DebugGui::SetOpen(false);
}

TEST(TtfFontEngine, MeasuresAndRasterisesTheDejaVuFonts)
{
    TtfFontEngine fonts;
    const FontMetrics metrics = fonts.Metrics(FontStyle::Regular, 40);
    EXPECT_GT(metrics.Ascent, 30);
    EXPECT_GT(metrics.Descent, 5);
    EXPECT_GE(metrics.LineHeight, metrics.Ascent + metrics.Descent);

    const GlyphMetrics a = fonts.Glyph(FontStyle::Regular, 40, U'A');
    ASSERT_TRUE(a.Found);
    EXPECT_GT(a.Advance, 20);
    EXPECT_GT(fonts.Glyph(FontStyle::Bold, 40, U'A').Advance, a.Advance) << "bold is wider";
    EXPECT_LT(fonts.Kerning(FontStyle::Regular, 40, U'A', U'V'), 0) << "A and V tuck together";
    // A character missing from the font is reported through Found, not by an exception.
    EXPECT_FALSE(fonts.Glyph(FontStyle::Regular, 40, U'\u4E2D').Found);

    const GlyphBitmap ink = fonts.Rasterize(FontStyle::Regular, 40, U'A');
    ASSERT_FALSE(ink.Image.Empty());
    // The ink box sits on the baseline, as the metrics say.
    EXPECT_NEAR(ink.Top, a.MaxY, 1);
    EXPECT_NEAR(ink.Image.Height(), a.MaxY - a.MinY, 2);
    EXPECT_EQ(ink.Image.At(ink.Image.Width() / 2, 1).r, 255) << "white ink, coverage in alpha";
    // A space has an advance but no ink, so its image is empty and code that draws glyphs must
    // accept that.
    EXPECT_TRUE(fonts.Rasterize(FontStyle::Regular, 40, U' ').Image.Empty());
    // Top is the height of the image's upper edge above the baseline, so Top minus the image
    // height is its lower edge, which is negative for a descender.
    const GlyphBitmap j = fonts.Rasterize(FontStyle::Regular, 40, U'j');
    EXPECT_LT(j.Top - j.Image.Height(), 0) << "j hangs below the baseline";

    EXPECT_THROW(TtfFontEngine("/no/such/folder"), std::runtime_error);
}

TEST(TtfFontEngine, SizesTakingTurnsMeasureAndDrawAsEachSizeAlone)
{
    // One engine asked for sizes and styles in turn, against a fresh engine for each.
    const std::pair<FontStyle, int> turns[] = {{FontStyle::Regular, 40}, {FontStyle::Regular, 18},
                                               {FontStyle::Bold, 40},    {FontStyle::Regular, 40},
                                               {FontStyle::Bold, 18},    {FontStyle::Regular, 18}};
    TtfFontEngine shared;
    for (const auto& [style, size] : turns)
    {
        SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(style) << ", size " << size);
        TtfFontEngine alone;
        const FontMetrics metrics = shared.Metrics(style, size);
        const FontMetrics expectedMetrics = alone.Metrics(style, size);
        EXPECT_EQ(metrics.Ascent, expectedMetrics.Ascent);
        EXPECT_EQ(metrics.LineHeight, expectedMetrics.LineHeight);
        const GlyphMetrics w = shared.Glyph(style, size, U'W');
        const GlyphMetrics expectedW = alone.Glyph(style, size, U'W');
        EXPECT_EQ(w.Advance, expectedW.Advance);
        EXPECT_EQ(w.MaxY, expectedW.MaxY);
        EXPECT_EQ(shared.Kerning(style, size, U'A', U'V'), alone.Kerning(style, size, U'A', U'V'));
        const GlyphBitmap ink = shared.Rasterize(style, size, U'g');
        const GlyphBitmap expectedInk = alone.Rasterize(style, size, U'g');
        // Equal dimensions are asserted before the bytes are compared, because the comparison
        // reads both images over the first one's length.
        ASSERT_EQ(ink.Image.Width(), expectedInk.Image.Width());
        ASSERT_EQ(ink.Image.Height(), expectedInk.Image.Height());
        EXPECT_EQ(ink.Top, expectedInk.Top);
        EXPECT_TRUE(std::equal(ink.Image.Data(), ink.Image.Data() + ink.Image.ByteSize(), expectedInk.Image.Data()));
    }
}

TEST(SdlBackend, InstallsItsFontsWhileItLives)
{
    {
        SdlBackend backend(Headless());
        // The pointer form of dynamic_cast gives null for another engine type, so this tests which
        // engine is installed. Once the backend is gone, the same call must yield a
        // FixedFontEngine.
        EXPECT_NE(dynamic_cast<TtfFontEngine*>(&Fonts::Engine()), nullptr);
    }
    EXPECT_NE(dynamic_cast<FixedFontEngine*>(&Fonts::Engine()), nullptr);
}
