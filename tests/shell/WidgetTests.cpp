/*
 * Checks small UI components on real labels and buttons in a test engine, stepping it frame by
 * frame. The counter tests follow a number as it eases to its target and check the rounding by
 * itself. The text tests cover shared font sizes, translated labels and links, which are clicked
 * and hovered at points computed from the laid-out glyphs. The last test clicks a button and reads
 * which haptic patterns were played. Localisation is static state shared between tests, so those
 * that add languages reset it before and after.
 */
#include "ShellTestSupport.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/log/Log.h"
#include "platform/ui/UiFactory.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/localisation/Localize.h"
#include "ServicesRoot.h"
#include "shell/HapticOnButtonClick.h"
#include "shell/HyperlinkOpener.h"
#include "shell/TextSmoothCounter.h"
#include "shell/TextsGroupsElement.h"
#include "utilities/NumberExtensions.h"

#include <limits>

using namespace Platform;
using namespace Korvane::Utilities;
using ShellTest::EngineFixture;
using ShellTest::Frame;

namespace
{
    struct Widgets : EngineFixture
    {
        // The scene comes from the base fixture, which is constructed before this member, so the
        // initialiser can use it.
        SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");

        Text& MakeText(const std::string& name, Vector2 size, std::string text = {})
        {
            return Ui::CreateText(canvas, name, RectLayout::At({0.5f, 0.5f}, {}, size), std::move(text), 40);
        }
    };

    // Formats with the thin space as separator, which is how the counter's label is expected to
    // show its value.
    std::string Big(std::uint64_t value)
    {
        return NumberExtensions::ToBigNumberString(value, NumberExtensions::ThinSpace);
    }
}

TEST_F(Widgets, TheCounterEasesToItsValueAndShowsItWithThinSpaces)
{
    constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
    struct Case
    {
        const char* Name;
        std::uint64_t Start;
        std::uint64_t Target;
        float LerpTime;
        // The shown value after the first frame, and the frames until it arrives: each frame
        // takes a growing share of what is left, so it arrives well before the lerp time.
        std::uint64_t FirstStep;
        int Frames;
    };
    // The numbers assume a frame of 1/64 second. For the full range, (2^64 - 1) / 64 is just under
    // 2^58 and rounds up to 288230376151711744, a step that would expose arithmetic done in
    // floating point or overflowing 64 bits.
    const Case cases[] = {
        // t = 1/64 of the whole way, rounded up on the way up.
        {"up", 0, 1000, 1, 16, 26},
        // Down, rounded down: 1000 - 15.625 -> 984.
        {"down", 1000, 0, 1, 984, 26},
        {"near the top of the range", 0, Max, 1, 288230376151711744u, 58},
        {"down from the top", Max, 0, 1, Max - 288230376151711744u, 58},
        {"a lerp time of zero arrives at once", 5, 123456, 0, 123456, 1},
    };
    for (const auto& c : cases)
    {
        auto& text = MakeText(c.Name, {600, 100});
        auto& counter = text.Object().AddComponent<TextSmoothCounter>();
        counter.SetLerpTime(c.LerpTime);
        // A new counter stands at 0. Any other start is reached by a jump: with a lerp time of
        // zero, one frame is enough, and then the case's own lerp time is put back.
        if (c.Start != 0)
        {
            counter.SetLerpTime(0);
            counter.SetValue(c.Start);
            engine.RunFrame();
            counter.SetLerpTime(c.LerpTime);
        }
        ASSERT_EQ(counter.VisualValue(), c.Start) << c.Name;
        counter.SetValue(c.Target);
        // SetValue itself changes nothing shown.
        EXPECT_EQ(counter.VisualValue(), c.Start) << c.Name;
        engine.RunFrame();
        EXPECT_EQ(counter.VisualValue(), c.FirstStep) << c.Name;
        EXPECT_EQ(text.text(), Big(c.FirstStep)) << c.Name;
        // Starts at 1 because the first frame has already run; the case with zero lerp time never
        // enters the loop.
        int frames = 1;
        std::uint64_t last = counter.VisualValue();
        // The limit of 200 turns a counter that never arrives into a failed frame count instead of
        // an endless loop.
        while (counter.VisualValue() != c.Target && frames < 200)
        {
            engine.RunFrame();
            ++frames;
            const std::uint64_t now = counter.VisualValue();
            // The value may stand still for a frame but must not move away from the target or
            // swing past it and back.
            EXPECT_TRUE(c.Target > c.Start ? now >= last : now <= last) << c.Name;
            last = now;
        }
        EXPECT_EQ(frames, c.Frames) << c.Name;
        EXPECT_EQ(text.text(), Big(c.Target)) << c.Name;
    }
}

TEST_F(Widgets, TheCounterShowsItsFormatAtOnceAndRestartsItsTimingOnASecondValue)
{
    auto& text = MakeText("score", {600, 100});
    auto& counter = text.Object().AddComponent<TextSmoothCounter>();
    EXPECT_EQ(text.text(), "0");

    auto& framed = MakeText("framed", {600, 100});
    // The object is inactive while the component is added, so the format is already set when the
    // label first shows its value.
    framed.Object().SetActive(false);
    auto& formatted = framed.Object().AddComponent<TextSmoothCounter>();
    formatted.SetTextFormat("Score: {0}");
    framed.Object().SetActive(true);
    formatted.SetValue(0);
    engine.RunFrames(3);
    // The same value: nothing to do, the label keeps its first text.
    EXPECT_EQ(framed.text(), "Score: 0");

    counter.SetValue(6400);
    // Three frames leave the counter partway, so the second value arrives in the middle of a run.
    engine.RunFrames(3);
    const std::uint64_t halfway = counter.VisualValue();
    EXPECT_GT(halfway, 0u);
    EXPECT_LT(halfway, 6400u);
    counter.SetValue(12800);
    engine.RunFrame();
    // The timing starts again: one frame is 1/64 of the way that is left.
    EXPECT_EQ(counter.VisualValue(), halfway + (12800 - halfway + 63) / 64);
    engine.RunFrames(64);
    EXPECT_EQ(counter.VisualValue(), 12800u);
    EXPECT_EQ(text.text(), Big(12800));
}

// Ease is checked without an engine. The fraction is held to the range 0 to 1, so 2.0 lands on the
// target and -1.0 stays put. Rounding goes towards the target: a thousandth of 100 is 0.1, which
// gives 1 on the way up and 99 on the way down.
TEST(TextSmoothCounterEase, TakesTheFractionToSevenDigitsAndRoundsTowardsTheTarget)
{
    struct Case
    {
        std::uint64_t Visual;
        std::uint64_t Target;
        float T;
        std::uint64_t Expected;
    };
    const Case cases[] = {
        {0, 100, 0, 0},
        {0, 100, 0.001f, 1},
        {0, 100, 0.5f, 50},
        {100, 0, 0.001f, 99},
        // 0.1f is 0.100000001...; as seven digits it is exactly 0.1.
        {0, 1000000000, 0.1f, 100000000},
        {7, 7, 0.5f, 7},
        {0, 10, 2.0f, 10},
        {0, 10, -1.0f, 0},
        {0, std::numeric_limits<std::uint64_t>::max(), 0.9999999f, 18446742229035144245u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextSmoothCounter::Ease(c.Visual, c.Target, c.T), c.Expected)
            << c.Visual << " -> " << c.Target << " at " << c.T;
}

TEST_F(Widgets, ATextGroupTakesItsSmallestSizeTwoFramesAfterATranslation)
{
    LocalizationManager::Reset();
    LocalizationManager::AddLanguage("English",
                                     {{"short", "OK"}, {"middle", "Settings"}, {"long", "Restore purchases"}});
    std::vector<Text*> texts;
    for (const char* term : {"short", "middle", "long"})
    {
        auto& text = MakeText(term, {400, 120});
        text.SetEnableAutoSizing(true);
        text.SetFontSizeMin(10);
        text.SetFontSizeMax(90);
        auto& object = text.Object();
        // Kept inactive until both components have their term and group name, so that neither
        // starts work half set up.
        object.SetActive(false);
        object.AddComponent<Localize>().SetTerm(term);
        object.AddComponent<TextsGroupsElement>().SetGroupName("buttons");
        object.SetActive(true);
        texts.push_back(&text);
    }
    // Another group is left alone.
    auto& other = MakeText("other", {400, 120}, "Hi");
    other.SetEnableAutoSizing(true);
    other.SetFontSizeMax(90);
    other.Object().AddComponent<TextsGroupsElement>().SetGroupName("titles");

    // The longest text needs the smallest font to fit the same box. Its size is read before any
    // frame runs, while each label still has its own maximum of 90.
    const float smallest = texts[2]->FontSize();
    EXPECT_LT(smallest, texts[0]->FontSize());
    engine.RunFrame();
    // After one frame the maximum is still untouched; the group acts on the second.
    EXPECT_EQ(texts[0]->FontSizeMax(), 90);
    engine.RunFrame();
    for (Text* text : texts)
    {
        EXPECT_EQ(text->FontSizeMax(), smallest);
        EXPECT_EQ(text->FontSize(), smallest);
    }
    // This label is limited by its own size, not by the smallest size among the buttons.
    EXPECT_EQ(other.FontSizeMax(), other.FontSize());
    EXPECT_EQ(texts[0]->text(), "OK");
    LocalizationManager::Reset();
}

TEST_F(Widgets, ALoneInactiveGroupElementKeepsItsSizes)
{
    auto& text = MakeText("alone", {400, 120}, "Alone");
    text.SetEnableAutoSizing(true);
    text.SetFontSizeMax(90);
    text.Object().AddComponent<TextsGroupsElement>().SetGroupName("solo");
    // Switched off before the first frame, so the group has no active element left when its
    // delayed resize would come.
    text.Object().SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(text.FontSizeMax(), 90);
}

TEST_F(Widgets, TheBinderSetsItsTextBeforeItRaisesItsEventAndFollowsTheLanguage)
{
    LocalizationManager::Reset();
    LocalizationManager::AddLanguage("English", {{"a", "Alpha"}, {"b", "Beta"}});
    LocalizationManager::AddLanguage("Other", {{"a", "Uno"}, {"b", "Dos"}});
    auto& text = MakeText("bound", {400, 100});
    auto& binder = text.Object().AddComponent<Localize>();
    std::vector<std::string> seen;
    // The handler reads the label at the moment of the event. If the event came before the text
    // was set, each entry would be the previous text.
    auto subscription = binder.LocalizeEvent.Subscribe([&] { seen.push_back(text.text()); });
    binder.SetTerm("a");
    binder.SetTerm("b");
    // Changing the language raises the event with no new term: the binder still holds "b", which
    // is now "Dos".
    LocalizationManager::SetCurrentLanguage("Other");
    EXPECT_EQ(seen, (std::vector<std::string>{"Alpha", "Beta", "Dos"}));
    LocalizationManager::Reset();
}

TEST_F(Widgets, ALinkOpensOnClickAndTakesTheHoverColour)
{
    auto& text = MakeText("links", {900, 100},
                          "<link=https://example.com/terms>TERMS</link>AND<link=ftp://example.com/x>FILES</link>");
    text.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    auto& opener = text.Object().AddComponent<HyperlinkOpener>();
    opener.SetDoesColorChangeOnHover(true);
    engine.RunFrame();

    // Screen points over the first and last characters, from the laid-out glyphs.
    const Rect area = text.rectTransform().ScreenRect();
    // The tags take no glyphs: TERMS is 0 to 4, AND is 5 to 7 and FILES is 8 to 12.
    const auto& glyphs = text.Layout().Glyphs;
    auto over = [&](std::size_t glyph) {
        return Vector2{area.x + glyphs[glyph].Origin.x + glyphs[glyph].Advance / 2, area.y + area.height / 2};
    };
    // Glyph 1 is the first E of TERMS and size - 2 is the E of FILES, both well inside their
    // links.
    const Vector2 terms = over(1);
    const Vector2 files = over(glyphs.size() - 2);

    opener.OnPointerClick({0, terms, terms});
    // Glyph 6 is the N of AND, between the links, so this click opens nothing. The ftp link below
    // is not opened either, which leaves one URL in the list.
    opener.OnPointerClick({0, over(6), over(6)});
    LogCapture log;
    opener.OnPointerClick({0, files, files});
    EXPECT_EQ(engine.GetApplication().OpenedUrls(), (std::vector<std::string>{"https://example.com/terms"}));

    // Builds the label's mesh anew and takes one colour per glyph. Each glyph has four vertices,
    // hence the step of 4.
    auto tints = [&] {
        Mesh mesh;
        DrawContext context;
        text.Populate(mesh, context);
        std::vector<Color32> perGlyph;
        for (std::size_t v = 0; v < mesh.Vertices.size(); v += 4)
            perGlyph.push_back(mesh.Vertices[v].Tint);
        return perGlyph;
    };
    const Color32 hover = HyperlinkOpener::DefaultHoverColor.ToColor32();
    EXPECT_EQ(hover, (Color32{60, 120, 255, 255}));

    engine.GetInput().PointerMove(terms);
    engine.RunFrame();
    EXPECT_EQ(opener.CurrentLink(), 0);
    auto first = tints();
    EXPECT_EQ(first[0], hover);
    // Glyph 5 is the A of AND: the hover colour must stop at the end of the link.
    EXPECT_EQ(first[5], (Color32{255, 255, 255, 255}));

    // The second link takes the colour too; the first keeps it.
    engine.GetInput().PointerMove(files);
    engine.RunFrame();
    EXPECT_EQ(opener.CurrentLink(), 1);
    auto both = tints();
    EXPECT_EQ(both[0], hover);
    EXPECT_EQ(both.back(), hover);
    EXPECT_EQ(both[5], (Color32{255, 255, 255, 255}));
}
TEST(HapticButton, PlaysItsPatternOnEveryClick)
{
    ShellTest::Services on;
    auto& button =
        Ui::CreateButton(on.canvas, "Play", RectLayout::At({0.5f, 0.5f}, {}, {300, 120}), "Button", Color::White());
    auto& haptic = button.Object().AddComponent<Korvane::Orlath::UI::HapticOnButtonClick>();
    haptic.Construct(&on.vibration);
    haptic.SetHapticType(Korvane::Orlath::HapticTypes::MediumImpact);
    button.onClick().Invoke();
    button.onClick().Invoke();
    // Two clicks give two entries, so a repeat of the same pattern is not swallowed.
    EXPECT_EQ(on.haptics.Played(), (std::vector<int>{5, 5}));
}
