/*
 * Offers one set of widget calls with two ways to carry them out: drawing through Dear ImGui, or
 * recording in a GUIScript that answers with queued input. A single static State holds the script,
 * the scale of the current window, the stack of open layouts and the scroll positions. BeginWindow
 * resets the layout and sets the scale; sections, horizontal groups and scroll views then nest,
 * and each must be closed in reverse order before EndWindow. Widgets consult the innermost layout
 * for their place and width. LabelAt needs no window and draws straight to the screen.
 */
#include "services/GUITools.h"

#include "platform/scene/Screen.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

namespace Korvane::Utilities
{
    namespace
    {
        // Marks an answer as a secondary click: PressSecondary queues it and CellButton compares
        // against it.
        constexpr const char* Secondary = "Secondary";
    }

    // Queues an answer with an empty value; for a button the mere presence of an answer counts as
    // the press. Occurrence counts from 0 among the widgets with the same label, and a negative
    // one matches any of them.
    void GUIScript::Press(std::string label, int occurrence)
    {
        _answers.push_back({std::move(label), occurrence, {}});
    }

    void GUIScript::PressSecondary(std::string label, int occurrence)
    {
        _answers.push_back({std::move(label), occurrence, Secondary});
    }

    // The occurrence of -1 gives the value to the next widget drawn with this label, whatever its
    // kind.
    void GUIScript::Set(std::string label, std::string value)
    {
        _answers.push_back({std::move(label), -1, std::move(value)});
    }

    // Forgets what was drawn; queued answers stay and can still be used by later widgets.
    void GUIScript::Clear()
    {
        Drawn.clear();
        Windows.clear();
    }

    bool GUIScript::Has(const std::string& kind, const std::string& label) const
    {
        return std::any_of(Drawn.begin(), Drawn.end(),
                           [&](const Widget& w) { return w.Kind == kind && w.Label == label; });
    }

    // Searches from the end, so the latest widget with the label wins. An empty result means
    // either an empty value or no such widget.
    std::string GUIScript::ValueOf(const std::string& label) const
    {
        for (auto it = Drawn.rbegin(); it != Drawn.rend(); ++it)
            if (it->Label == label)
                return it->Value;
        return {};
    }

    std::vector<std::string> GUIScript::Labels(const std::string& kind) const
    {
        std::vector<std::string> labels;
        for (const auto& w : Drawn)
            if (w.Kind == kind)
                labels.push_back(w.Label);
        return labels;
    }

    // Records the widget, counts its label and hands out the first queued answer that fits. With
    // an answer queued for "Buy" and occurrence 1, the first "Buy" is number 0 and gets nothing;
    // the second is number 1 and gets it.
    std::optional<std::string> GUIScript::Draw(const std::string& kind, const std::string& label, std::string value)
    {
        Drawn.push_back({kind, label, std::move(value)});
        // Counting goes by label alone, so a label and a button with the same text share one
        // count.
        auto seen = std::find_if(_seen.begin(), _seen.end(), [&](const auto& s) { return s.first == label; });
        if (seen == _seen.end())
            seen = _seen.insert(_seen.end(), {label, 0});
        const int occurrence = seen->second++;
        for (auto it = _answers.begin(); it != _answers.end(); ++it)
            if (it->Label == label && (it->Occurrence < 0 || it->Occurrence == occurrence))
            {
                // The value is moved out before the erase destroys its entry. Returning at once
                // also avoids the invalid iterator and uses one answer for one widget.
                std::string answer = std::move(it->Value);
                _answers.erase(it);
                return answer;
            }
        return std::nullopt;
    }

    namespace
    {
        // The texts by which toggles and foldouts are recorded, and the form ParseBool expects in
        // an answer.
        constexpr const char* True = "True";
        constexpr const char* False = "False";

        struct Layout
        {
            bool Horizontal;
            // True until the group has its first item, which must not be moved beside whatever
            // came before the group.
            bool First;
            // Pixels: a section's width, or each column's in a horizontal group; 0 fills.
            float Width = 0;
        };

        // Shared by all calls and kept between passes. The innermost open layout is at the back of
        // Stack.
        struct State
        {
            // Null means that ImGui draws. Not owned.
            GUIScript* Script = nullptr;
            // Pixels of one GUI unit in the current window.
            float Pixels = 1;
            // Numbers the sections of a window as their ImGui ids. It restarts with each window,
            // so sections drawn in the same order keep their ids from pass to pass.
            int Sections = 0;
            std::vector<Layout> Stack;
            std::string Window;
            // The last position of each window's scroll view.
            std::map<std::string, Platform::Vector2> Scrolls;
        };

        State& TheState()
        {
            // Created on first use and kept until the program ends.
            static State state;
            return state;
        }

        GUIScript* Scripted()
        {
            return TheState().Script;
        }

        // Turns GUI units into pixels of the window begun last; valid after BeginWindow has set
        // the scale.
        float Px(float units)
        {
            return units * TheState().Pixels;
        }

        // The screen (design) space fitted into the GUI's display as the game's frame is: as
        // large as it goes, centred. Pixels of one screen unit, and where it starts.
        struct Fit
        {
            float Scale;
            float X;
            float Y;
        };

        Fit ScreenFit()
        {
            const ImVec2 display = ImGui::GetIO().DisplaySize;
            const float w = static_cast<float>(Platform::Screen::width());
            const float h = static_cast<float>(Platform::Screen::height());
            // The smaller ratio makes the whole screen fit. A 500 by 250 screen in a 1000 by 1000
            // display gets min(2, 4) = 2, fills the width and starts at y = (1000 - 500) / 2 =
            // 250. The screen's sides must not be 0.
            const float scale = std::min(display.x / w, display.y / h);
            return {scale, (display.x - w * scale) / 2, (display.y - h * scale) / 2};
        }

        // Places the next item beside the previous one inside a horizontal group.
        void NextItem()
        {
            auto& stack = TheState().Stack;
            if (stack.empty())
                return;
            // ImGui starts a new line after each item, and SameLine takes that back. Call this
            // once per widget and before drawing it.
            if (stack.back().Horizontal && !stack.back().First)
                ImGui::SameLine();
            stack.back().First = false;
        }

        bool InHorizontal()
        {
            const auto& stack = TheState().Stack;
            return !stack.empty() && stack.back().Horizontal;
        }

        // The width the innermost section gives its rows; 0 when they fill the window.
        float SectionWidth()
        {
            const auto& stack = TheState().Stack;
            // A horizontal group's Width belongs to its columns and not to a row, so it is not
            // returned here.
            return stack.empty() || stack.back().Horizontal ? 0 : stack.back().Width;
        }

        // What is left of the row from the cursor, for the next item.
        float RestOfRow(float rowStart)
        {
            const float width = SectionWidth();
            // ImGui reads a negative item width as a distance from the right edge, so the tiniest
            // negative number fills the row. The lower limit of 1 keeps a crowded section from
            // producing a width with that meaning.
            return width > 0 ? std::max(1.0f, rowStart + width - ImGui::GetCursorPosX())
                             : -std::numeric_limits<float>::min();
        }

        // A label at least width wide, the next item beside it.
        void LabelThenSameLine(const std::string& label, float start, float width)
        {
            ImGui::TextUnformatted(label.c_str());
            // A long label pushes the next item along instead of running under it: with 100 pixels
            // set, a text of 130 and a spacing of 8 move it to 138.
            const float text = ImGui::CalcTextSize(label.c_str()).x + ImGui::GetStyle().ItemSpacing.x;
            ImGui::SameLine(start + std::max(Px(width), text));
        }

        // A label of a fixed width (none for an empty one when told); the next widget follows
        // on its row and fills it.
        void RowLabel(const std::string& label, float width, bool skipEmpty = false)
        {
            NextItem();
            // The group stays open and the caller must end it after its widget. As one group,
            // label and widget count as a single item in a horizontal row.
            ImGui::BeginGroup();
            const float start = ImGui::GetCursorPosX();
            if (!skipEmpty || !label.empty())
                LabelThenSameLine(label, start, width);
            ImGui::SetNextItemWidth(RestOfRow(start));
        }

        std::string Hidden(const std::string& label)
        {
            // ImGui shows nothing from "##" on but still uses it for the id, so the widget gets an
            // id without a second visible label.
            return "##" + label;
        }

        // Closes the innermost layout; true when the GUI itself draws (no script).
        bool PopLayout()
        {
            State& state = TheState();
            // Runs with a script too, since the layouts are pushed in both modes. An unmatched end
            // leaves the empty stack alone.
            if (!state.Stack.empty())
                state.Stack.pop_back();
            return state.Script == nullptr;
        }

        bool ParseBool(const std::string& text)
        {
            // The match is exact: "true" or "1" counts as false.
            return text == True;
        }
    }

    // Null returns to drawing with ImGui. The script must live as long as it is set here, and a
    // change belongs between windows, or the Begin and End calls of ImGui no longer pair up.
    void GUITools::SetScript(GUIScript* script)
    {
        TheState().Script = script;
    }

    GUIScript* GUITools::Script()
    {
        return TheState().Script;
    }

    bool GUITools::BeginWindow(const std::string& name, Platform::Rect screenRect, float scale, bool takesInput)
    {
        State& state = TheState();
        // Clears layouts that an earlier window may have left open, so they can't affect this one.
        state.Stack.clear();
        state.Sections = 0;
        state.Window = name;
        if (GUIScript* script = state.Script)
        {
            script->BeginPass();
            script->Windows.emplace_back(name, screenRect);
            return true;
        }
        const Fit fit = ScreenFit();
        // Combines the caller's scale with the screen's fit: a scale of 1.5 on a screen drawn at 2
        // makes a GUI unit 3 pixels.
        state.Pixels = scale * fit.Scale;
        ImGui::SetNextWindowPos(ImVec2(fit.X + screenRect.x * fit.Scale, fit.Y + screenRect.y * fit.Scale));
        ImGui::SetNextWindowSize(ImVec2(screenRect.width * fit.Scale, screenRect.height * fit.Scale));
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
        // A window that takes no input also loses its background, so just its widgets show.
        if (!takesInput)
            flags |= ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground;
        // A false result means the content need not be drawn, but ImGui still requires the
        // matching End, so EndWindow must be called either way.
        const bool shown = ImGui::Begin(name.c_str(), nullptr, flags);
        // Scales the text along with the sizes that go through Px.
        ImGui::SetWindowFontScale(state.Pixels);
        return shown;
    }

    void GUITools::EndWindow()
    {
        TheState().Stack.clear();
        if (!Scripted())
            ImGui::End();
    }

    void GUITools::BeginSection()
    {
        State& state = TheState();
        // Takes over the width of the enclosing layout: a column's in a horizontal group, or the
        // outer section's.
        const float width = state.Stack.empty() ? 0 : state.Stack.back().Width;
        if (!state.Script)
        {
            NextItem();
            // The id keeps equal labels in different sections apart, as ImGui identifies widgets
            // by label within the current id scope.
            ImGui::PushID(state.Sections++);
            ImGui::BeginGroup();
            // An empty item of the full width keeps a section with little content as wide as its
            // column.
            if (width > 0)
                ImGui::Dummy(ImVec2(width, 0));
        }
        // Pushed after NextItem, which has to place the section within the outer layout.
        state.Stack.push_back({false, true, width});
    }

    // Records the title when a script is set; untitled sections leave no record.
    void GUITools::BeginSection(const std::string& title)
    {
        BeginSection();
        if (GUIScript* script = Scripted())
            script->Draw("Section", title, {});
        else
            ImGui::TextUnformatted(title.c_str());
    }

    void GUITools::EndSection()
    {
        if (!PopLayout())
            return;
        // The group must end before its frame is drawn, because it then becomes the last item,
        // whose rectangle the calls below read.
        ImGui::EndGroup();
        // The "box" look: a frame around the group.
        ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                            ImGui::GetColorU32(ImGuiCol_Border));
        ImGui::PopID();
    }

    // With a positive count, sections and buttons inside get equal widths; with 0, buttons take
    // the size of their text unless given one.
    void GUITools::BeginHorizontal(int columns)
    {
        State& state = TheState();
        float column = 0;
        if (!state.Script)
        {
            NextItem();
            if (columns > 0)
            {
                const float outer = SectionWidth();
                const float available = outer > 0 ? outer : ImGui::GetContentRegionAvail().x;
                const float spacing = ImGui::GetStyle().ItemSpacing.x;
                // The gaps between columns come off before the division: 310 pixels, 3 columns and
                // a spacing of 5 give (310 - 10) / 3 = 100.
                column = std::max(1.0f, (available - spacing * static_cast<float>(columns - 1)) /
                                            static_cast<float>(columns));
            }
            ImGui::BeginGroup();
        }
        state.Stack.push_back({true, true, column});
    }

    void GUITools::EndHorizontal()
    {
        if (PopLayout())
            ImGui::EndGroup();
    }

    // Bypasses NextItem, so inside a horizontal group the gap begins a new line instead of
    // standing beside the last item.
    void GUITools::Space(float pixels)
    {
        if (!Scripted())
            ImGui::Dummy(ImVec2(0, Px(pixels)));
    }

    // Sets an id scope for repeated rows whose widgets share labels. Each call needs its EndId.
    void GUITools::BeginId(int id)
    {
        if (!Scripted())
            ImGui::PushID(id);
    }

    void GUITools::EndId()
    {
        if (!Scripted())
            ImGui::PopID();
    }

    void GUITools::Label(const std::string& text, float width)
    {
        if (GUIScript* script = Scripted())
        {
            script->Draw("Label", text, {});
            return;
        }
        NextItem();
        if (width > 0)
        {
            // The wrap position is measured from the window's left edge, so the cursor's position
            // is added to the width.
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + Px(width));
            // Passed through "%s" so that a percent sign in the text is not taken as a format.
            ImGui::TextWrapped("%s", text.c_str());
            ImGui::PopTextWrapPos();
        }
        else
        {
            ImGui::TextUnformatted(text.c_str());
        }
    }

    void GUITools::LabelAt(Platform::Rect screenRect, const std::string& text, Platform::Color color, int fontSize,
                           TextAnchor anchor)
    {
        if (GUIScript* script = Scripted())
        {
            char value[64];
            // Color and font size are recorded as text, so a script can check them through
            // ValueOf.
            std::snprintf(value, sizeof value, "%g %g %g %g %d", color.r, color.g, color.b, color.a, fontSize);
            script->Draw("LabelAt", text, value);
            return;
        }
        const Fit fit = ScreenFit();
        ImFont* font = ImGui::GetFont();
        // The font size is in screen units and follows the screen's fit, not the scale of a
        // window.
        const float size = std::max(1.0f, static_cast<float>(fontSize) * fit.Scale);
        const ImVec2 extent = font->CalcTextSizeA(size, std::numeric_limits<float>::max(), 0, text.c_str());
        // Anchor values run row by row in threes: 5 gives column 2 and row 1, the right end of the
        // middle row.
        const int column = static_cast<int>(anchor) % 3;
        const int row = static_cast<int>(anchor) / 3;
        // The free space is shared out by halves: for an area of 200 pixels and a text of 40,
        // columns 0, 1 and 2 start at 0, 80 and 160.
        const float x = fit.X + screenRect.x * fit.Scale +
                        (screenRect.width * fit.Scale - extent.x) * static_cast<float>(column) / 2;
        const float y =
            fit.Y + screenRect.y * fit.Scale + (screenRect.height * fit.Scale - extent.y) * static_cast<float>(row) / 2;
        // The foreground list lies over all windows and needs none to be open.
        ImGui::GetForegroundDrawList()->AddText(
            font, size, ImVec2(x, y), ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)),
            text.c_str());
    }

    bool GUITools::Button(const std::string& text, float height, float width)
    {
        if (GUIScript* script = Scripted())
            return script->Draw("Button", text, {}).has_value();
        const auto& stack = TheState().Stack;
        const float column = !stack.empty() && stack.back().Horizontal ? stack.back().Width : 0;
        const bool horizontal = InHorizontal();
        NextItem();
        const float fill = SectionWidth() > 0 ? SectionWidth() : -std::numeric_limits<float>::min();
        // The first that applies decides: the caller's width, the column's, the text's own size in
        // a horizontal group (0 to ImGui), or the full row.
        const float w = width > 0 ? Px(width) : column > 0 ? column : horizontal ? 0 : fill;
        return ImGui::Button(text.c_str(), ImVec2(w, height > 0 ? Px(height) : 0));
    }

    float GUITools::Slider(const std::string& label, float value, float min, float max)
    {
        if (GUIScript* script = Scripted())
        {
            char shown[32];
            std::snprintf(shown, sizeof shown, "%g", value);
            // An answer that is not a number reads as 0, by the rule of strtof.
            if (auto answer = script->Draw("Slider", label, shown))
                value = std::strtof(answer->c_str(), nullptr);
            return RoundSliderValue(value);
        }
        NextItem();
        ImGui::BeginGroup();
        const float start = ImGui::GetCursorPosX();
        LabelThenSameLine(label, start, LabelSize);
        // RestOfRow would give its negative fill marker outside a sized section, and nothing can
        // be subtracted from that, so the real remaining width is used there.
        const float rest = SectionWidth() > 0 ? RestOfRow(start) : ImGui::GetContentRegionAvail().x;
        // 45 units stay free for the number drawn to the right of the slider.
        ImGui::SetNextItemWidth(std::max(1.0f, rest - Px(45)));
        // The empty format hides ImGui's own number, which would show the value unrounded.
        ImGui::SliderFloat(Hidden(label).c_str(), &value, min, max, "");
        const float rounded = RoundSliderValue(value);
        ImGui::SameLine();
        ImGui::Text("[%g]", rounded);
        ImGui::EndGroup();
        return rounded;
    }

    bool GUITools::Toggle(const std::string& label, bool value, float labelSize)
    {
        if (GUIScript* script = Scripted())
        {
            if (auto answer = script->Draw("Toggle", label, value ? True : False))
                return ParseBool(*answer);
            return value;
        }
        // RowLabel opens the group that EndGroup closes below.
        RowLabel(label, labelSize);
        ImGui::Checkbox(Hidden(label).c_str(), &value);
        ImGui::EndGroup();
        return value;
    }

    bool GUITools::Foldout(const std::string& label, bool value)
    {
        if (GUIScript* script = Scripted())
        {
            if (auto answer = script->Draw("Foldout", label, value ? True : False))
                return ParseBool(*answer);
            return value;
        }
        NextItem();
        ImGui::BeginGroup();
        const float start = ImGui::GetCursorPosX();
        LabelThenSameLine(value ? "v" : ">", start, 15);
        // Selectable returns true in the pass where it is clicked, which flips the state once per
        // click. The flipped arrow shows from the next pass on.
        if (ImGui::Selectable(label.c_str(), value))
            value = !value;
        ImGui::EndGroup();
        return value;
    }

    std::string GUITools::Text(const std::string& label, const std::string& value)
    {
        if (GUIScript* script = Scripted())
            return script->Draw("Text", label, value).value_or(value);
        RowLabel(label, LabelSize);
        std::array<char, 1024> buffer{};
        // Copies at most 1023 bytes; the zeroed array supplies the end mark.
        value.copy(buffer.data(), buffer.size() - 1);
        // Starts from the full value, so a text longer than the buffer comes back whole as long as
        // it isn't edited.
        std::string result = value;
        // A multi-line input, so that the text may hold line breaks, but just one row high.
        if (ImGui::InputTextMultiline(Hidden(label).c_str(), buffer.data(), buffer.size(),
                                      ImVec2(ImGui::CalcItemWidth(), ImGui::GetFrameHeight())))
            result = buffer.data();
        ImGui::EndGroup();
        return result;
    }

    std::int64_t GUITools::DrawLongField(const std::string& label, std::int64_t value, std::int64_t min,
                                         std::int64_t max, float size)
    {
        // Text is the common form of both modes, and ParseLong turns it back into a number.
        const std::string shown = std::to_string(value);
        if (GUIScript* script = Scripted())
            return ParseLong(script->Draw("LongField", label, shown).value_or(shown), value, min, max);
        RowLabel(label, size, true);
        // The longest 64-bit number has 20 characters with its sign, so 32 leave room for the end
        // mark and some typing.
        std::array<char, 32> buffer{};
        shown.copy(buffer.data(), buffer.size() - 1);
        std::int64_t result = value;
        if (ImGui::InputText(Hidden(label).c_str(), buffer.data(), buffer.size()))
            result = ParseLong(buffer.data(), value, min, max);
        ImGui::EndGroup();
        // An unedited value is clamped too: 5 with a range of 10 to 20 comes back as 10.
        return std::clamp(result, min, max);
    }

    namespace
    {
        // A one-line field that starts empty each pass and shows the mask as its hint; the
        // typed text once the player edits it. The GUI keeps the text while it is edited.
        std::optional<std::string> MaskedInput(const std::string& label, bool empty, float size)
        {
            RowLabel(label, size, true);
            // The buffer never receives the current value, so the field can't display it or its
            // length.
            std::array<char, 1024> buffer{};
            std::optional<std::string> typed;
            // ImGui returns true when the text changes, so an untouched field gives no value and
            // the caller keeps the old one.
            if (ImGui::InputTextWithHint(Hidden(label).c_str(), empty ? "" : GUITools::Mask, buffer.data(),
                                         buffer.size(), ImGuiInputTextFlags_Password))
                typed = std::string(buffer.data());
            ImGui::EndGroup();
            return typed;
        }
    }

    std::string GUITools::MaskedText(const std::string& label, const std::string& value)
    {
        if (GUIScript* script = Scripted())
            return script->Draw("MaskedText", label, value.empty() ? "" : Mask).value_or(value);
        return MaskedInput(label, value.empty(), LabelSize).value_or(value);
    }

    std::int64_t GUITools::MaskedLongField(const std::string& label, std::int64_t value, std::int64_t min,
                                           std::int64_t max, float size)
    {
        std::optional<std::string> typed;
        if (GUIScript* script = Scripted())
            typed = script->Draw("MaskedLongField", label, Mask);
        else
            typed = MaskedInput(label, false, size);
        // Text that isn't a whole number leaves the old value in place, and both ways end inside
        // min and max.
        return typed ? ParseLong(*typed, value, min, max) : std::clamp(value, min, max);
    }

    GUITools::Click GUITools::CellButton(const std::string& label, int id, float size)
    {
        if (GUIScript* script = Scripted())
        {
            const auto answer = script->Draw("Button", label, {});
            // No answer is no click; an answer other than the secondary mark counts as a primary
            // click.
            return !answer ? Click::None : *answer == Secondary ? Click::Secondary : Click::Primary;
        }
        NextItem();
        // The id makes cells with equal labels separate buttons, while just the part before "##"
        // is shown.
        const std::string text = label + "##cell" + std::to_string(id);
        if (ImGui::Button(text.c_str(), ImVec2(Px(size), Px(size))))
            return Click::Primary;
        // An ImGui button reacts to the left mouse button by default, so the right one is asked
        // for separately.
        return ImGui::IsItemClicked(ImGuiMouseButton_Right) ? Click::Secondary : Click::None;
    }

    bool GUITools::ToggleButton(const std::string& label, bool value, float size)
    {
        if (GUIScript* script = Scripted())
        {
            if (auto answer = script->Draw("Toggle", label, value ? True : False))
                return ParseBool(*answer);
            return value;
        }
        NextItem();
        // value must stay unchanged until the matching pop below; the new state is therefore
        // returned and not assigned.
        if (value)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        const bool clicked = ImGui::Button(label.c_str(), ImVec2(Px(size), Px(size)));
        if (value)
            ImGui::PopStyleColor();
        return clicked ? !value : value;
    }

    Platform::Vector2 GUITools::BeginScrollView(Platform::Vector2 position, float width, float height)
    {
        State& state = TheState();
        // The new layout has no width, so rows inside fill the scroll area and not the section
        // around it.
        state.Stack.push_back({false, true});
        if (GUIScript* script = state.Script)
        {
            char shown[48];
            std::snprintf(shown, sizeof shown, "%g %g", position.x, position.y);
            script->Draw("ScrollView", {}, shown);
            return position;
        }
        ImGui::BeginChild("##scroll", ImVec2(Px(width), Px(std::max(0.0f, height))), false,
                          ImGuiWindowFlags_AlwaysVerticalScrollbar);
        // A position other than the one returned last means that the caller moved the view, so it
        // is applied; otherwise the player's scrolling is read. The caller must hand back the
        // returned position unchanged, as the comparison is exact. Positions are kept per window
        // name, which allows one scroll view in a window.
        auto last = state.Scrolls.find(state.Window);
        if (last == state.Scrolls.end() || last->second.x != position.x || last->second.y != position.y)
        {
            // Applied by the GUI in the next pass.
            ImGui::SetScrollX(Px(position.x));
            ImGui::SetScrollY(Px(position.y));
            state.Scrolls[state.Window] = position;
            // ImGui would still report the old scroll here, so the requested position is returned.
            return position;
        }
        // Back from pixels to GUI units, so the position keeps its meaning when the scale changes.
        last->second = Platform::Vector2(ImGui::GetScrollX() / state.Pixels, ImGui::GetScrollY() / state.Pixels);
        return last->second;
    }

    void GUITools::EndScrollView()
    {
        if (PopLayout())
            ImGui::EndChild();
    }

    float GUITools::RoundSliderValue(float value)
    {
        // Rounds to two decimals, 1.237 to 1.24. In the default rounding mode an exact half goes
        // to the even side: 0.125 becomes 12.5, then 12, and gives 0.12.
        return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
    }

    // Reads a whole number and keeps the old one if the text is empty, has other characters in it
    // or overflows. With old 7 and a range of 0 to 100, "250" gives 100 and "2x" gives 7.
    std::int64_t GUITools::ParseLong(const std::string& text, std::int64_t old, std::int64_t min, std::int64_t max)
    {
        std::int64_t parsed = 0;
        const char* begin = text.data();
        const char* end = begin + text.size();
        // from_chars doesn't accept a plus sign, so it is skipped.
        if (begin != end && *begin == '+')
            ++begin;
        const auto [stop, error] = std::from_chars(begin, end, parsed);
        if (error != std::errc() || stop != end || begin == end)
            parsed = old;
        // The old value passes through the clamp as well, so the result lies within the range even
        // after a failed parse. min must not be above max.
        return std::clamp(parsed, min, max);
    }
}
