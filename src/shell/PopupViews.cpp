/*
 * Builds the object trees popups are made of: the frame with its backdrop and panel, labels,
 * buttons, the loader and the on/off switch. Each function creates its elements under a given
 * parent, sets them up and returns the part a caller needs next. MakeFrame and MakeSwitch also
 * attach an animator, whose tracks name child objects such as "Body" or "Knob", so those names
 * must agree with the tracks. The two animation controllers are built once and shared by every
 * popup or switch. Frames and loaders are left inactive for someone else to show, while labels and
 * switches are activated here.
 */
#include "shell/PopupViews.h"

#include "platform/ui/AnimatedProperties.h"
#include "platform/ui/Canvas.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/localisation/Localize.h"
#include "shell/CommonLoader.h"
#include "shell/Switch.h"

namespace Korvane::Orlath::UI::PopupViews
{
    using namespace Platform;

    namespace
    {
        // Turns the loader's ring at a steady pace while it is shown.
        class Spinner : public Component
        {
        protected:
            void Update() override
            {
                auto& transform = Transform::Of(Object());
                // Scaled by the time since the last frame, so the pace doesn't depend on the frame
                // rate: a delta of 0.02 takes 7.2 off the rotation.
                const float step = static_cast<float>(Root().Resolve<Clock>().DeltaTime()) * 360.0f;
                transform.SetLocalRotation(transform.LocalRotation() - step);
            }
        };
    }

    int CloseTrigger()
    {
        // PopupController's transition and AddPopup both take the trigger from here, so the name
        // is written in one place only.
        return Animator::StringToHash("Close");
    }

    std::shared_ptr<const AnimatorController> PopupController()
    {
        // Built on the first call and then shared as const by all popups; initialising a
        // function's static is thread-safe in C++.
        static const std::shared_ptr<const AnimatorController> controller = [] {
            auto c = std::make_shared<AnimatorController>();
            c->Entry = "Popup_Showing";
            const float open = 0.22f;
            const float close = 0.16f;
            // The panel starts at 0.82 of its size, overshoots to 1.04 at 0.154 and settles at 1
            // at 0.22. Opacity is quicker and is full at 0.132, so the overshoot is seen on an
            // opaque popup.
            AnimationCurve pop({{0, 0.82f}, {open * 0.7f, 1.04f}, {open, 1}});
            // Each state gives its name, length, tracks and following state. Showing leads to
            // shown and hiding to hidden; the two resting states have length 0 and no follower, so
            // they hold their values. Linear takes time and value pairs, while Constant takes two
            // times and then the value.
            c->States = {
                {"Popup_Showing",
                 open,
                 {{"Alpha", AnimationCurve::Linear(0, 0, open * 0.6f, 1)}, {"Body/Scale", pop}},
                 "Popup_Shown"},
                {"Popup_Shown",
                 0,
                 {{"Alpha", AnimationCurve::Constant(0, 1, 1)}, {"Body/Scale", AnimationCurve::Constant(0, 1, 1)}},
                 ""},
                {"Popup_Hiding",
                 close,
                 {{"Alpha", AnimationCurve::Linear(0, 1, close, 0)},
                  {"Body/Scale", AnimationCurve::Linear(0, 1, close, 0.9f)}},
                 "Popup_Hidden"},
                {"Popup_Hidden", 0, {{"Alpha", AnimationCurve::Constant(0, 1, 0)}}, ""},
            };
            // The only transition, taken on the close trigger. None leads back to "Popup_Showing",
            // which is reached as the entry state.
            c->Transitions = {{"", "Popup_Hiding", AnimatorTransition::Condition::Trigger, CloseTrigger()}};
            return c;
        }();
        return controller;
    }

    Frame MakeFrame(SceneObject& parent, std::string name, Vector2 panelSize, std::string_view titleTerm,
                    bool closeButton)
    {
        Frame frame;
        SceneObject& root = Ui::CreateElement(parent, std::move(name), RectLayout::Stretch(), false);
        frame.Root = &root;
        // The opacity group that the "Alpha" track fades; without it the popup would have nothing
        // to fade as a whole.
        root.AddComponent<CanvasGroup>();
        // Reaches 200 beyond the root on every side. Unlike the shadow it stays a raycast target,
        // which is how it catches touches beside the panel.
        Ui::CreateImage(root, "Backdrop", RectLayout::Stretch(-200, -200, -200, -200), {}, Palette::Backdrop);

        // The name is part of the "Body/Scale" track. Shadow and panel are both its children, so
        // they grow and shrink together while the backdrop keeps its size.
        SceneObject& body = Ui::CreateElement(root, "Body", RectLayout::At({0.5f, 0.5f}, {0, 0}, panelSize));
        RectLayout shadow = RectLayout::Stretch(-32, -42, -32, -22);
        Ui::CreateImage(body, "Shadow", shadow, "PanelShadow", Color::White(), Image::Type::Sliced)
            .SetRaycastTarget(false);
        Image& panel =
            Ui::CreateImage(body, "Panel", RectLayout::Stretch(), "Panel", Palette::Panel, Image::Type::Sliced);
        frame.Panel = &panel.Object();

        if (!titleTerm.empty())
        {
            // The width leaves 100 free on each side: a panel 900 wide gets a title of 700.
            // Without a term frame.Title stays null, as frame.Close does without a close button.
            frame.Title =
                &MakeLabel(panel.Object(), "Title", RectLayout::At({0.5f, 1}, {0, -110}, {panelSize.x - 200, 120}),
                           titleTerm, 76, Palette::Ink);
        }
        if (closeButton)
        {
            frame.Close = &MakeRoundButton(panel.Object(), "Close", RectLayout::At({1, 1}, {-40, -40}, {124, 130}),
                                           "IconClose", Palette::Red);
        }

        // Added and bound last, when the opacity group and the body that the tracks refer to are
        // already in place.
        auto& animator = root.AddComponent<Animator>(PopupController());
        AnimatedProperties::Bind(animator);
        frame.Animator = &animator;
        return frame;
    }

    Text& MakeLabel(SceneObject& parent, std::string name, const RectLayout& layout, std::string_view term,
                    float fontSize, Color color, FontStyle style)
    {
        // Created inactive and switched on at the end, so the label doesn't appear before its
        // font, colour and term are set.
        SceneObject& object = Ui::CreateElement(parent, std::move(name), layout, false);
        auto& text = object.AddComponent<Text>();
        text.SetFontSize(fontSize);
        text.SetColor(color);
        text.SetFontStyle(style);
        text.SetRaycastTarget(false);
        text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        // Lets a long translation shrink to fit its rectangle, down to half the requested size: a
        // title of 76 may go down to 38 but never grows above 76.
        text.SetEnableAutoSizing(true);
        text.SetFontSizeMin(fontSize * 0.5f);
        text.SetFontSizeMax(fontSize);
        // With no term there is no Localize component, so words the caller sets are not replaced
        // by a translation.
        if (!term.empty())
            object.AddComponent<Localize>().SetTerm(std::string(term));
        object.SetActive(true);
        return text;
    }

    Button& MakeButton(SceneObject& parent, std::string name, const RectLayout& layout, std::string_view term,
                       Color color, std::string_view icon, float fontSize)
    {
        Button& button = Ui::CreateButton(parent, std::move(name), layout, "Button", color);
        // The face sits above the button's lip.
        RectLayout labelPlace = RectLayout::Stretch(icon.empty() ? 24 : 120, 14, 24, 4);
        if (!icon.empty())
        {
            // The icon, like the label, is no raycast target, so touches on it are left to the
            // button underneath.
            Ui::CreateImage(button.Object(), "Icon", RectLayout::At({0, 0.5f}, {84, 5}, {84, 84}), icon, Color::White())
                .SetRaycastTarget(false);
        }
        MakeLabel(button.Object(), "Label", labelPlace, term, fontSize, Color::White());
        return button;
    }

    Button& MakeRoundButton(SceneObject& parent, std::string name, const RectLayout& layout, std::string_view icon,
                            Color color)
    {
        Image& face = Ui::CreateImage(parent, std::move(name), layout, "RoundButton", color);
        // The button sits on the face image's own object, so the object placed by the layout is
        // also the one that is clicked.
        Button& button = face.Object().AddComponent<Button>();
        // The larger second inset lifts the icon above the lip. On the 124 by 130 close button it
        // leaves 72 by 78 for the icon.
        Ui::CreateImage(face.Object(), "Icon", RectLayout::Stretch(26, 32, 26, 20), icon, Color::White())
            .SetRaycastTarget(false);
        return button;
    }

    SceneObject& MakeLoader(SceneObject& parent, std::string name, const RectLayout& layout, Color color)
    {
        SceneObject& root = Ui::CreateElement(parent, std::move(name), layout, false);
        // The CommonLoader goes on the root, which callers get back, and the Spinner on the ring
        // below it, so only the ring turns.
        root.AddComponent<CommonLoader>();
        Image& ring = Ui::CreateImage(root, "Ring", RectLayout::Stretch(), "Loader", color);
        ring.SetRaycastTarget(false);
        ring.Object().AddComponent<Spinner>();
        return root;
    }

    Korvane::Utilities::Switch& MakeSwitch(SceneObject& parent, std::string name, const RectLayout& layout)
    {
        // Shared by all switches, like the popups' controller; what differs between switches is
        // the state of each one's own animator.
        static const std::shared_ptr<const AnimatorController> controller = [] {
            auto c = std::make_shared<AnimatorController>();
            const float slide = 0.12f;
            const float off = -30;
            const float on = 30;
            // Resting states pin the knob and the lit track, while moving states slide the knob
            // between -30 and 30 in 0.12 and fade the lit track along with it.
            auto hold = [](float knob, float lit) {
                return std::vector<AnimatorTrack>{{"Knob/PositionX", AnimationCurve::Constant(0, 1, knob)},
                                                  {"TrackOn/Alpha", AnimationCurve::Constant(0, 1, lit)}};
            };
            auto move = [slide](float from, float to, float litFrom, float litTo) {
                return std::vector<AnimatorTrack>{{"Knob/PositionX", AnimationCurve::EaseInOut(0, from, slide, to)},
                                                  {"TrackOn/Alpha", AnimationCurve::Linear(0, litFrom, slide, litTo)}};
            };
            c->Entry = "Switch_Off";
            c->States = {
                {"Switch_Off", 0, hold(off, 0), ""},
                {"Switch_TurningOn", slide, move(off, on, 0, 1), "Switch_On"},
                {"Switch_On", 0, hold(on, 1), ""},
                {"Switch_TurningOff", slide, move(on, off, 1, 0), "Switch_Off"},
            };
            using Condition = AnimatorTransition::Condition;
            const int onTrigger = Animator::StringToHash("On");
            const int offTrigger = Animator::StringToHash("Off");
            // Each trigger is taken in every state, so none is left over for later.
            c->Transitions = {
                {"Switch_Off", "Switch_TurningOn", Condition::Trigger, onTrigger},
                {"Switch_TurningOff", "Switch_TurningOn", Condition::Trigger, onTrigger},
                {"Switch_On", "Switch_On", Condition::Trigger, onTrigger},
                {"Switch_TurningOn", "Switch_TurningOn", Condition::Trigger, onTrigger},
                {"Switch_On", "Switch_TurningOff", Condition::Trigger, offTrigger},
                {"Switch_TurningOn", "Switch_TurningOff", Condition::Trigger, offTrigger},
                {"Switch_Off", "Switch_Off", Condition::Trigger, offTrigger},
                {"Switch_TurningOff", "Switch_TurningOff", Condition::Trigger, offTrigger},
            };
            return c;
        }();

        SceneObject& root = Ui::CreateElement(parent, std::move(name), layout, false);
        Ui::CreateImage(root, "TrackOff", RectLayout::Stretch(), "ToggleTrack", Rgb(0xC9CFDF), Image::Type::Sliced);
        // Lies on the grey track and starts fully transparent, which matches the entry state
        // "Switch_Off"; turning on only raises its alpha.
        Ui::CreateImage(root, "TrackOn", RectLayout::Stretch(), "ToggleTrack", Palette::Green, Image::Type::Sliced)
            .SetColor(Palette::Green.WithAlpha(0));
        // Starts at -30, the off position. Both sides come from the layout's height, so a layout
        // 80 high gives a knob of 80 by 80; the height must therefore be set in SizeDelta.
        Ui::CreateImage(root, "Knob", RectLayout::At({0.5f, 0.5f}, {-30, 0}, {layout.SizeDelta.y, layout.SizeDelta.y}),
                        "ToggleKnob", Color::White())
            .SetRaycastTarget(false);
        auto& animator = root.AddComponent<Animator>(controller);
        AnimatedProperties::Bind(animator);
        auto& widget = root.AddComponent<Korvane::Utilities::Switch>();
        // These names have to be the ones hashed for the controller's transitions, or the widget's
        // triggers would match none of them.
        widget.SetTriggers(Animator::StringToHash("On"), Animator::StringToHash("Off"));
        // Activated last, so the widget already has its triggers and a bound animator when it
        // comes to life.
        root.SetActive(true);
        return widget;
    }
}
