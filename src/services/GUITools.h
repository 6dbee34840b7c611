#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Utilities
{
    // Where a corner label sits in its rectangle.
    enum class TextAnchor
    {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    // Stands in for the player while it is set: the widgets record what they draw and give the
    // answers scripted here instead of reading the GUI. For tests.
    class GUIScript
    {
    public:
        struct Widget
        {
            std::string Kind;
            std::string Label;
            std::string Value;
        };

        // What the passes since the last Clear drew, in order.
        std::vector<Widget> Drawn;
        // The screen rectangles of the windows begun, by name.
        std::vector<std::pair<std::string, Platform::Rect>> Windows;

        // The occurrence-th button with this label in a later pass reports one click.
        void Press(std::string label, int occurrence = 0);
        // The same with the secondary mouse button.
        void PressSecondary(std::string label, int occurrence = 0);
        // The next toggle, slider or text field drawn with this label gives this value.
        void Set(std::string label, std::string value);

        void Clear();
        bool Has(const std::string& kind, const std::string& label) const;
        // The value of the last widget drawn with this label; empty when none was.
        std::string ValueOf(const std::string& label) const;
        // Labels of every widget of a kind, in order.
        std::vector<std::string> Labels(const std::string& kind) const;

    private:
        friend class GUITools;
        struct Answer
        {
            std::string Label;
            int Occurrence;
            std::string Value;
        };
        std::vector<Answer> _answers;
        std::vector<std::pair<std::string, int>> _seen;

        void BeginPass() { _seen.clear(); }
        // Records the widget; the scripted answer for it, if any.
        std::optional<std::string> Draw(const std::string& kind, const std::string& label, std::string value);
    };

    // The widgets of the debug windows, each laid out as one row unless told. The one place
    // that calls the GUI library. Sizes are in GUI units; a window's scale says how many
    // screen units one GUI unit takes.
    class GUITools
    {
    public:
        static constexpr float LabelSize = 125;

        static void SetScript(GUIScript* script);
        static GUIScript* Script();

        // A window without decorations at a rectangle of screen (design) units; false when it
        // is not drawn this pass (EndWindow is still called).
        static bool BeginWindow(const std::string& name, Platform::Rect screenRect, float scale,
                                bool takesInput = true);
        static void EndWindow();

        static void BeginSection();
        static void BeginSection(const std::string& title);
        static void EndSection();
        // Everything begun until EndHorizontal stands side by side; with columns, each
        // section or button in it takes an equal share of the row.
        static void BeginHorizontal(int columns = 0);
        static void EndHorizontal();
        static void Space(float pixels);
        // Widgets of the same label inside different ids are told apart by the GUI.
        static void BeginId(int id);
        static void EndId();

        static void Label(const std::string& text, float width = 0);
        // A label in a rectangle of screen units, coloured, at a font size in screen units.
        static void LabelAt(Platform::Rect screenRect, const std::string& text, Platform::Color color, int fontSize,
                            TextAnchor anchor);
        // True on the pass the button is clicked. Width 0 stretches it.
        static bool Button(const std::string& text, float height = 0, float width = 0);

        static float Slider(const std::string& label, float value, float min, float max);
        static bool Toggle(const std::string& label, bool value, float labelSize = LabelSize);
        static bool Foldout(const std::string& label, bool value);
        static std::string Text(const std::string& label, const std::string& value);
        static std::int64_t DrawLongField(const std::string& label, std::int64_t value, std::int64_t min,
                                          std::int64_t max, float size = LabelSize);

        // What a key or secret shows instead of its value.
        static constexpr const char* Mask = "********";
        // Fields of keys and secrets: they show Mask (nothing when empty) and give what the
        // player types in place of the value, else the value.
        static std::string MaskedText(const std::string& label, const std::string& value);
        static std::int64_t MaskedLongField(const std::string& label, std::int64_t value, std::int64_t min,
                                            std::int64_t max, float size = LabelSize);

        enum class Click
        {
            None,
            Primary,
            Secondary,
        };
        // A square button of a board cell; id tells apart cells of the same label.
        static Click CellButton(const std::string& label, int id, float size);
        // A toggle drawn as a square button that stays pressed while on.
        static bool ToggleButton(const std::string& label, bool value, float size);

        // A scroll view of a size with the vertical bar always shown; the position after the
        // player scrolled.
        static Platform::Vector2 BeginScrollView(Platform::Vector2 position, float width, float height);
        static void EndScrollView();

        // The value × 100 rounded to the nearest integer, halves to even, ÷ 100.
        static float RoundSliderValue(float value);
        // The text as a signed 64-bit integer limited to min..max; the old value when it is
        // not one.
        static std::int64_t ParseLong(const std::string& text, std::int64_t old, std::int64_t min, std::int64_t max);
    };
}
