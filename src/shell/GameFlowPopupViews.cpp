/*
 * Builds the object trees of four popups in code: pause, consent, settings and result. Each
 * builder makes a frame under the given parent, fills its panel, adds the popup component with
 * AddPopup and then hands that component raw pointers to the parts it drives. Those pointers own
 * nothing, so a part must not be destroyed while its popup still uses it. Settings and result also
 * attach a component that recomputes the panel height from which parts are active. The result
 * popup and its revive animation agree on one trigger hash.
 */
#include "shell/GameFlowPopupViews.h"

#include "platform/ui/UiFactory.h"
#include "shell/HyperlinkOpener.h"
#include "shell/PopupConsent.h"
#include "shell/PopupPause.h"
#include "shell/PopupResult.h"
#include "shell/PopupSettings.h"
#include "platform/ui/AnimatedProperties.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/CommonLoader.h"
#include "shell/Switch.h"
#include "shell/PopupViews.h"

#include <functional>

namespace Korvane::Orlath::UI::GameFlowPopupViews
{
    using namespace Platform;
    using namespace Modules::Puzzle;

    namespace
    {
        using PopupViews::Row;

        // Sizes a popup's panel to what it shows, once per frame before it is drawn.
        class PanelFit : public Component
        {
        public:
            // The callback is polled on each LateUpdate, so whatever it captures must live as long
            // as this component. Both callers below capture objects of the popup's own tree.
            void SetHeight(std::function<float()> height) { _height = std::move(height); }

        protected:
            void LateUpdate() override
            {
                if (!_height)
                    return;
                const float height = _height();
                auto& body = RectTransform::Of(Object());
                // Writing only on a change leaves the RectTransform untouched while nothing moves.
                // Exact float comparison works here because the callbacks return the same fixed
                // sum for the same state.
                if (body.SizeDelta().y != height)
                    body.SetSizeDelta({body.SizeDelta().x, height});
            }

        private:
            std::function<float()> _height;
        };
    }

    // Builds two groups over the same panel area: Initial with the main buttons and Confirm with
    // the restart question. Their rows overlap, so they are alternatives, and the popup gets both
    // through SetStates.
    PopupPause& BuildPopupPause(SceneObject& parent)
    {
        PopupViews::Frame frame =
            PopupViews::MakeFrame(parent, "PopupPause", {PopupViews::PanelWidth, 960}, "pause.screen.title", false);
        SceneObject& initial = Ui::CreateElement(*frame.Panel, "Initial", RectLayout::Stretch());
        // Resuming is closing the popup.
        frame.Close = &PopupViews::MakeButton(initial, "Resume", Row(140), "pause.screen.button.resume", Palette::Green,
                                              "IconPlay");
        Button& restart = PopupViews::MakeButton(initial, "Restart", Row(-60), "pause.screen.button.restart",
                                                 Palette::Blue, "IconRestart");
        Button& home =
            PopupViews::MakeButton(initial, "Home", Row(-260), "pause.screen.button.home", Palette::Orange, "IconHome");

        SceneObject& confirm = Ui::CreateElement(*frame.Panel, "Confirm", RectLayout::Stretch(), false);
        PopupViews::MakeLabel(confirm, "Question", Row(150, {760, 100}), "pause.screen.confirm.title", 64,
                              Palette::Ink);
        Text& note = PopupViews::MakeLabel(confirm, "Note", Row(30, {740, 140}), "pause.screen.confirm.description", 44,
                                           Palette::MutedInk, FontStyle::Regular);
        // The description keeps its size of 44 instead of being scaled to its 740 by 140 box.
        note.SetEnableAutoSizing(false);
        Button& yes = PopupViews::MakeButton(confirm, "ConfirmRestart", Row(-140), "pause.screen.confirm.yes",
                                             Palette::Red, "IconRestart");
        Button& no =
            PopupViews::MakeButton(confirm, "CancelConfirmation", Row(-320), "pause.screen.confirm.no", Palette::Blue);

        // The frame passed in carries Close, so the Resume button has to be assigned to it before
        // this call.
        PopupPause& popup = PopupViews::AddPopup<PopupPause>(frame, true);
        // The cancelling button comes before the confirming one. All four arguments are plain
        // Button pointers, so the compiler would not notice a swap.
        popup.SetButtons(&restart, &home, &no, &yes);
        popup.SetStates(&initial, &confirm);
        return popup;
    }

    // The body text is created empty and filled later through the pointer given to SetView. Unlike
    // in the pause popup, nothing here is assigned to frame.Close; the Accept button reaches the
    // popup through SetView too.
    PopupConsent& BuildPopupConsent(SceneObject& parent)
    {
        PopupViews::Frame frame =
            PopupViews::MakeFrame(parent, "PopupConsent", {PopupViews::PanelWidth, 1040}, "gdpr.screen.title", false);
        // Badge and Icon share one anchor and offset, so the 100-unit icon sits centred on the
        // 150-unit disc with a 25-unit rim. The disc is created first so that the icon draws over
        // it.
        Ui::CreateImage(*frame.Panel, "Badge", RectLayout::At({0.5f, 1}, {0, -275}, {150, 150}), "Disc", Palette::Blue)
            .SetRaycastTarget(false);
        Ui::CreateImage(*frame.Panel, "Icon", RectLayout::At({0.5f, 1}, {0, -275}, {100, 100}), "IconDocument",
                        Color::White())
            .SetRaycastTarget(false);
        Text& text = Ui::CreateText(*frame.Panel, "Text", Row(-20, {760, 400}), {}, 44, Palette::Ink);
        // Links react to the pointer only if the text itself receives raycasts, whereas the
        // decorations above turn theirs off.
        text.SetRaycastTarget(true);
        text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        // Long text shrinks to no less than 28 to fit the 760 by 400 box and short text grows to
        // no more than 46, so the 44 given at creation is only a starting size.
        text.SetEnableAutoSizing(true);
        text.SetFontSizeMin(28);
        text.SetFontSizeMax(46);
        text.Object().AddComponent<Korvane::Utilities::HyperlinkOpener>().SetDoesColorChangeOnHover(true);
        Button& accept =
            PopupViews::MakeButton(*frame.Panel, "Accept", RectLayout::At({0.5f, 0}, {0, 150}, PopupViews::ButtonSize),
                                   "gdpr.screen.button.accept", Palette::Green, "IconCheck");

        PopupConsent& popup = PopupViews::AddPopup<PopupConsent>(frame, true);
        popup.SetView(&accept, &text);
        return popup;
    }

    namespace
    {
        // A settings row: an icon, a translated name and a switch at the right.
        Korvane::Utilities::Switch& MakeSwitchRow(SceneObject& parent, const char* name, float y, const char* icon,
                                                  const char* term)
        {
            // Anchored to the panel's top edge, so y is negative and the row keeps its distance
            // from the top when the panel height changes.
            SceneObject& row = Ui::CreateElement(parent, name, RectLayout::At({0.5f, 1}, {0, y}, {740, 120}));
            Ui::CreateImage(row, "Plate", RectLayout::Stretch(), "RoundedRect", Palette::Well, Image::Type::Sliced)
                .SetRaycastTarget(false);
            Ui::CreateImage(row, "Icon", RectLayout::At({0, 0.5f}, {70, 0}, {76, 76}), icon, Palette::Ink)
                .SetRaycastTarget(false);
            // The insets keep the label clear of its neighbours: the icon, centred at 70 and 76
            // wide, ends at 108, before 130; the switch, centred 110 from the right and 128 wide,
            // reaches 174, within 200.
            Text& label =
                PopupViews::MakeLabel(row, "Label", RectLayout::Stretch(130, 0, 200, 0), term, 50, Palette::Ink);
            label.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
            // The switch must stay a direct child of the row, because BuildPopupSettings takes the
            // switch's parent as the row to show or hide.
            return PopupViews::MakeSwitch(row, "Switch", RectLayout::At({1, 0.5f}, {-110, 0}, {128, 68}));
        }

        std::shared_ptr<const AnimatorController> ReviveButtonController()
        {
            // Built on the first call and then shared by the animators of later result popups,
            // which is why it is const: a change would affect them all.
            static const std::shared_ptr<const AnimatorController> controller = [] {
                auto c = std::make_shared<AnimatorController>();
                const float time = 0.3f;
                c->Entry = "Button_Revive_Shown";
                // Shown holds alpha and scale at 1. Disappearing runs both down over 0.3 seconds,
                // so halfway, at 0.15, alpha is 0.5 and scale 0.85, and then it passes to Hidden
                // by name. Hidden keeps alpha at 0 and has no scale curve.
                c->States = {
                    {"Button_Revive_Shown",
                     0,
                     {{"Alpha", AnimationCurve::Constant(0, 1, 1)}, {"Scale", AnimationCurve::Constant(0, 1, 1)}},
                     ""},
                    {"Button_Revive_Disappearing",
                     time,
                     {{"Alpha", AnimationCurve::Linear(0, 1, time, 0)},
                      {"Scale", AnimationCurve::Linear(0, 1, time, 0.7f)}},
                     "Button_Revive_Hidden"},
                    {"Button_Revive_Hidden", 0, {{"Alpha", AnimationCurve::Constant(0, 1, 0)}}, ""},
                };
                // The trigger is accepted only from Shown, and no transition leads back there, so
                // the animation runs one way from the entry state.
                c->Transitions = {{"Button_Revive_Shown", "Button_Revive_Disappearing",
                                   AnimatorTransition::Condition::Trigger, ReviveDisappearsTrigger()}};
                return c;
            }();
            return controller;
        }
    }

    // The controller's transition and the result popup's view both take the hash from here, so the
    // trigger the popup fires is the one the animator waits for.
    int ReviveDisappearsTrigger()
    {
        return Animator::StringToHash("Disappear");
    }

    PopupSettings& BuildPopupSettings(SceneObject& parent)
    {
        PopupViews::Frame frame = PopupViews::MakeFrame(parent, "PopupSettings", {PopupViews::PanelWidth, 1000},
                                                        "settings.screen.title", true);
        SceneObject& panel = *frame.Panel;
        // Rows from the top and buttons from the bottom: the optional vibration row and restore
        // button are the inner ones.
        auto& music = MakeSwitchRow(panel, "Music", -260, "IconMusic", "settings.screen.music");
        auto& sound = MakeSwitchRow(panel, "Sound", -400, "IconSound", "settings.screen.sound");
        auto& vibration = MakeSwitchRow(panel, "Vibration", -540, "IconVibration", "settings.screen.vibration");

        // Two small buttons centred at -185 and 185 span -360 to 360 with a 20-unit gap, which
        // matches the width of one wide button.
        const Vector2 small{350, 130};
        const Vector2 wide{720, 130};
        Button& terms = PopupViews::MakeButton(panel, "Terms", RectLayout::At({0.5f, 0}, {0, 120}, wide),
                                               "settings.screen.button.terms", Palette::Blue, "IconDocument", 48);
        Button& rate = PopupViews::MakeButton(panel, "RateUs", RectLayout::At({0.5f, 0}, {-185, 280}, small),
                                              "settings.screen.button.rate", Palette::Orange, "IconStar", 44);
        Button& share = PopupViews::MakeButton(panel, "Share", RectLayout::At({0.5f, 0}, {185, 280}, small),
                                               "settings.screen.button.share", Palette::Green, "IconShare", 44);
        Button& restore = PopupViews::MakeButton(panel, "RestorePurchases", RectLayout::At({0.5f, 0}, {0, 440}, wide),
                                                 "settings.screen.button.restore", Palette::Purple, "IconRestore", 48);
        // Relies on MakeButton naming its caption object "Label"; the result is dereferenced at
        // once, so the two names must stay in step.
        SceneObject& restoreText = *restore.Object().FindChild("Label");
        // The loader sits inside the button beside the caption, and SetRestoreLook gives the popup
        // both, so it can swap one for the other.
        SceneObject& restoreLoader = PopupViews::MakeLoader(
            restore.Object(), "Loader", RectLayout::At({0.5f, 0.5f}, {0, 5}, {90, 90}), Color::White());

        // The vibration row and the restore button each add a row, so they never overlap.
        panel.Parent()->AddComponent<PanelFit>().SetHeight(
            [vibrationRow = vibration.Object().Parent(), restoreButton = &restore.Object()] {
                // Gives 860 with neither optional part, 1000 with one and 1140 with both. With
                // both, the rows end 600 below the top and the restore button reaches 505 above
                // the bottom, 1105 in total, which leaves 35 units between them. Moving a row or
                // button means checking this sum again. ActiveSelf is read so that an inactive
                // parent does not change the answer.
                return 860.0f + (vibrationRow->ActiveSelf() ? 140.0f : 0) + (restoreButton->ActiveSelf() ? 140.0f : 0);
            });

        PopupSettings& popup = PopupViews::AddPopup<PopupSettings>(frame, true);
        // The vibration row is passed besides its switch so that the plate, icon and label can be
        // hidden along with it.
        popup.SetSwitches(&music, &sound, &vibration, vibration.Object().Parent());
        popup.SetButtons(&terms, &rate, &share, &restore);
        popup.SetRestoreLook(&restoreLoader, &restoreText);
        return popup;
    }

    // Collects pointers in a View while building and hands it over in one piece at the end. Normal
    // and Retry are separate groups under the panel, and the loader belongs to neither.
    PopupResult& BuildPopupResult(SceneObject& parent)
    {
        PopupViews::Frame frame =
            PopupViews::MakeFrame(parent, "PopupResult", {PopupViews::PanelWidth, 900}, "result.screen.title", false);
        SceneObject& panel = *frame.Panel;
        PopupResult::View view;

        // Hangs from the panel's top, which is shorter when the restart button stands alone.
        SceneObject& normal = Ui::CreateElement(
            panel, "Normal", RectLayout::At({0.5f, 1}, {0, 0}, {PopupViews::PanelWidth, 900}, {0.5f, 1}));
        view.NormalState = &normal;
        // The plain caption and the record caption occupy the same row, so only one of them is
        // meant to be visible.
        SceneObject& plain = Ui::CreateElement(normal, "Result", Row(200, {740, 90}));
        PopupViews::MakeLabel(plain, "Caption", RectLayout::Stretch(), "result.screen.score", 52, Palette::MutedInk);
        view.ResultObject = &plain;
        SceneObject& record = Ui::CreateElement(normal, "Record", Row(200, {740, 100}), false);
        Ui::CreateImage(record, "Crown", RectLayout::At({0.5f, 0.5f}, {-250, 4}, {90, 90}), "IconCrown", Palette::Gold)
            .SetRaycastTarget(false);
        PopupViews::MakeLabel(record, "Caption", RectLayout::Stretch(110, 0, 0, 0), "result.screen.record", 60,
                              Palette::Orange);
        view.RecordObject = &record;
        view.ResultLabel =
            &Ui::CreateText(normal, "Score", Row(70, {760, 170}), "0", 150, Palette::Ink, FontStyle::Bold);

        // The revive button with its countdown bar and hint; the restart button takes its place.
        SceneObject& revive = Ui::CreateElement(normal, "Revive", Row(-220, {700, 300}));
        // The canvas group gives the button, bar and hint one common alpha, so the animation fades
        // them together.
        revive.AddComponent<CanvasGroup>();
        Button& reviveButton =
            PopupViews::MakeButton(revive, "ReviveButton", RectLayout::At({0.5f, 1}, {0, -75}, {660, 150}),
                                   "result.screen.button.revive", Palette::Green, "IconAd", 64);
        Ui::CreateImage(revive, "Track", RectLayout::At({0.5f, 0}, {0, 100}, {560, 26}), "Pill", Palette::Well,
                        Image::Type::Sliced)
            .SetRaycastTarget(false);
        // Lies exactly over the track and is created after it, so the filled part covers the track
        // from one side as the fill amount changes.
        Image& countdown = Ui::CreateImage(revive, "Countdown", RectLayout::At({0.5f, 0}, {0, 100}, {560, 26}), "Pill",
                                           Palette::Orange, Image::Type::Filled);
        countdown.SetFillMethod(FillMethod::Horizontal);
        countdown.SetFillAmount(0);
        countdown.SetRaycastTarget(false);
        PopupViews::MakeLabel(revive, "Hint", RectLayout::At({0.5f, 0}, {0, 30}, {700, 80}),
                              "result.screen.revive.hint", 36, Palette::MutedInk, FontStyle::Regular);
        auto& reviveAnimator = revive.AddComponent<Animator>(ReviveButtonController());
        // Binding needs the animator and connects its named curves to this object's properties.
        // The animator sits on the whole group, not on the button alone.
        AnimatedProperties::Bind(reviveAnimator);
        // Despite its name this field holds the whole revive group, so hiding it removes the bar
        // and hint as well.
        view.ReviveButton = &revive;
        view.ReviveFilledImage = &countdown;
        view.BtnReviveDisappearsTrigger = ReviveDisappearsTrigger();

        Button& restart = PopupViews::MakeButton(normal, "Restart", Row(-210), "result.screen.button.restart",
                                                 Palette::Blue, "IconRestart");
        // Restart overlaps the revive group, so it starts hidden.
        restart.Object().SetActive(false);
        view.RestartButton = &restart;

        SceneObject& retry = Ui::CreateElement(panel, "Retry", RectLayout::Stretch(), false);
        PopupViews::MakeLabel(retry, "Error", Row(50, {740, 200}), "no.internet", 46, Palette::Ink, FontStyle::Regular);
        view.RetryState = &retry;
        view.RetryButton = &PopupViews::MakeButton(retry, "RetryButton", Row(-170), "result.screen.button.retry",
                                                   Palette::Green, "IconRestart");

        // Parented to the panel, not to Normal or Retry, so it can be shown whichever of the two
        // is active. It takes the same row as the retry button.
        SceneObject& loader = PopupViews::MakeLoader(panel, "Loader", Row(-170, {160, 160}), Palette::Blue);
        view.Loader = loader.GetComponent<CommonLoader>();

        // Without the revive button the restart button takes a shorter slot: no empty strip below.
        panel.Parent()->AddComponent<PanelFit>().SetHeight([&normal, &revive, &restart] {
            // The lower height needs all three conditions. While the revive group is active or
            // Normal is hidden, the panel stays at 900, the height it was built with.
            return normal.ActiveSelf() && restart.Object().ActiveSelf() && !revive.ActiveSelf() ? 805.0f : 900.0f;
        });

        PopupResult& popup = PopupViews::AddPopup<PopupResult>(frame, true);
        // The view is moved away here, so its fields have to be filled before this line and not
        // read after it.
        popup.SetView(std::move(view));
        // The view holds only the revive group, so the click on the button inside it is wired
        // here. The popup is captured by reference and must outlive the button's listener.
        reviveButton.onClick().AddPersistentListener([&popup] { popup.ReviveButtonClickHandler(); });
        return popup;
    }
}
