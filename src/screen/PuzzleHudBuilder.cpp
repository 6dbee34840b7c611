/*
 * Builds the puzzle screen's interface in code and publishes it in a container. Small helpers each
 * assemble one piece, such as a booster button, the quick-time offer or a hint, and hand its
 * component the images, texts and animator it works with. BuildPuzzleHud places these pieces under
 * one stretched root and gathers their pointers in a struct, which the two binding functions then
 * read, so building has to come first. The animator controllers are built once and shared;
 * components drive them through hashed parameters that the helpers pass along with the other
 * parts.
 */
#include "screen/PuzzleHudBuilder.h"

#include "monetisation/QuorvexService.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/AnimatedProperties.h"
#include "platform/scene/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFactory.h"
#include "platform/render/ProceduralSprites.h"
#include "rules/NumbersGame.h"
#include "screen/BoardServices.h"
#include "screen/BoosterButton.h"
#include "screen/BoosterHints.h"
#include "screen/InGameAdInvoker.h"
#include "screen/InGameHud.h"
#include "screen/NoAdsEnabler.h"
#include "screen/NumbersBoard.h"
#include "screen/NumbersController.h"
#include "screen/QteButton.h"
#include "screen/QteInvoker.h"
#include "services/AppService.h"
#include "services/GameConfig.h"
#include "services/NetworkService.h"
#include "services/UserProfile.h"
#include "shell/PopupMistake.h"
#include "shell/PopupPause.h"
#include "shell/PopupViews.h"
#include "shell/TextSmoothCounter.h"
#include "utilities/EnumExtensions.h"

#include <memory>
#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    using namespace Platform;
    using Profile::BoosterType;
    namespace Palette = UI::Palette;

    namespace
    {
        constexpr Color BarPlate = Rgb(0x2A3760);
        constexpr Color ButtonFace = Rgb(0xF4F6FB);
        constexpr Color PauseFace = Rgb(0x4A5C96);
        constexpr Color ArmedRing = Rgb(0xFFC55A);

        // The transitions and the component parts both take their hashes from these functions, so
        // a parameter name is spelled in one place and the two sides cannot drift apart.
        int ActivateParam()
        {
            return Animator::StringToHash("Activate");
        }
        int DisableParam()
        {
            return Animator::StringToHash("Disable");
        }
        int PressedParam()
        {
            return Animator::StringToHash("Pressed");
        }
        int HideParam()
        {
            return Animator::StringToHash("Hide");
        }
        // The quick-time offer's animator track that puts the button away.
        constexpr const char* HideTrack = "Hide";

        // A state with length 0 and no successor, which stays until a transition leaves it. The
        // timed states below name a length and the state that follows instead.
        AnimatorState Hold(std::string name, std::vector<AnimatorTrack> tracks)
        {
            return {std::move(name), 0, std::move(tracks), ""};
        }

        // Armed: the button grows a little and a gold ring lights around it.
        std::shared_ptr<const AnimatorController> ToggleController()
        {
            // Built on the first call and shared by each toggle button after that. It is handed
            // out as const, so one button cannot change the animation of the others.
            static const std::shared_ptr<const AnimatorController> controller = [] {
                auto c = std::make_shared<AnimatorController>();
                const float t = 0.12f;
                const float grown = 1.1f;
                c->Entry = "Normal";
                // Each timed state begins at the values of the held state before it and ends at
                // those of the next: scale 1 in Normal, 1 to 1.1 over 0.12 in Arming, 1.1 in
                // Armed. Change one end and the button jumps. "Ring" in the track names is the
                // child that MakeBooster creates for toggles, so the two names must change
                // together.
                c->States = {
                    Hold("Normal", {{"Scale", AnimationCurve::Constant(0, 1, 1)},
                                    {"Ring/Alpha", AnimationCurve::Constant(0, 1, 0)}}),
                    {"Arming",
                     t,
                     {{"Scale", AnimationCurve::EaseInOut(0, 1, t, grown)},
                      {"Ring/Alpha", AnimationCurve::Linear(0, 0, t, 1)}},
                     "Armed"},
                    Hold("Armed", {{"Scale", AnimationCurve::Constant(0, 1, grown)},
                                   {"Ring/Alpha", AnimationCurve::Constant(0, 1, 1)}}),
                    {"Disarming",
                     t,
                     {{"Scale", AnimationCurve::EaseInOut(0, grown, t, 1)},
                      {"Ring/Alpha", AnimationCurve::Linear(0, 1, t, 0)}},
                     "Normal"},
                };
                using Condition = AnimatorTransition::Condition;
                // Both timed states can be left halfway, so a toggle that is switched off while it
                // arms turns back without first reaching Armed, and the other way round.
                c->Transitions = {
                    {"Normal", "Arming", Condition::BoolTrue, ActivateParam()},
                    {"Arming", "Disarming", Condition::BoolFalse, ActivateParam()},
                    {"Armed", "Disarming", Condition::BoolFalse, ActivateParam()},
                    {"Disarming", "Arming", Condition::BoolTrue, ActivateParam()},
                };
                return c;
            }();
            return controller;
        }

        // A press squeezes the button and lets it spring back; with disabling, a booster that
        // cannot be used now fades.
        std::shared_ptr<const AnimatorController> PushController(bool canBeDisabled)
        {
            // One builder for both variants keeps their press identical; the flag adds the faded
            // state and its two transitions.
            auto make = [](bool disabling) {
                auto c = std::make_shared<AnimatorController>();
                const float t = 0.24f;
                c->Entry = "Normal";
                // The press goes from 1 down to 0.86 at 0.07, past its size to 1.06 at 0.17 and
                // back to 1 at 0.24, where Normal takes over. Normal and Pressed also hold alpha
                // at 1, which brings the button back to full strength after Disabled has lowered
                // it to 0.38.
                c->States = {
                    Hold("Normal",
                         {{"Scale", AnimationCurve::Constant(0, 1, 1)}, {"Alpha", AnimationCurve::Constant(0, 1, 1)}}),
                    {"Pressed",
                     t,
                     {{"Scale", AnimationCurve({{0, 1}, {0.07f, 0.86f}, {0.17f, 1.06f}, {t, 1}})},
                      {"Alpha", AnimationCurve::Constant(0, 1, 1)}},
                     "Normal"},
                };
                using Condition = AnimatorTransition::Condition;
                // The empty source name ties the press to no particular state. Activate is a
                // trigger here but a bool in ToggleController, so code that sets it must know
                // which kind of button it drives.
                c->Transitions = {{"", "Pressed", Condition::Trigger, ActivateParam()}};
                if (disabling)
                {
                    c->States.push_back(Hold("Disabled", {{"Scale", AnimationCurve::Constant(0, 1, 1)},
                                                          {"Alpha", AnimationCurve::Constant(0, 1, 0.38f)}}));
                    // The fade starts from Normal, so a press that is under way plays to its end
                    // first.
                    c->Transitions.push_back({"Normal", "Disabled", Condition::BoolTrue, DisableParam()});
                    c->Transitions.push_back({"Disabled", "Normal", Condition::BoolFalse, DisableParam()});
                }
                return std::shared_ptr<const AnimatorController>(std::move(c));
            };
            // The first call builds both variants, whichever was asked for; later calls just pick
            // one.
            static const std::shared_ptr<const AnimatorController> plain = make(false);
            static const std::shared_ptr<const AnimatorController> disabling = make(true);
            return canBeDisabled ? disabling : plain;
        }

        // The no-ads button sinks while pressed.
        std::shared_ptr<const AnimatorController> NoAdsController()
        {
            static const std::shared_ptr<const AnimatorController> controller = [] {
                auto c = std::make_shared<AnimatorController>();
                c->Entry = "Normal";
                // Both states are held and no timed one lies between them, so the scale switches
                // between 1 and 0.9 at once.
                c->States = {Hold("Normal", {{"Scale", AnimationCurve::Constant(0, 1, 1)}}),
                             Hold("Pressed", {{"Scale", AnimationCurve::Constant(0, 1, 0.9f)}})};
                using Condition = AnimatorTransition::Condition;
                c->Transitions = {{"Normal", "Pressed", Condition::BoolTrue, PressedParam()},
                                  {"Pressed", "Normal", Condition::BoolFalse, PressedParam()}};
                return c;
            }();
            return controller;
        }

        // The quick-time offer pops up, sinks while its tap is served, and shrinks away on the
        // hide trigger; the end of the shrink puts the button away.
        std::shared_ptr<const AnimatorController> QteController()
        {
            static const std::shared_ptr<const AnimatorController> controller = [] {
                auto c = std::make_shared<AnimatorController>();
                const float appear = 0.22f;
                const float hide = 0.25f;
                c->Entry = "Appear";
                // Appear overshoots to 1.12 at 0.154 and settles at 1 at 0.22, while the alpha is
                // full by 0.11. Hidden is the one state with the hide track; its value of 1 is
                // what the sample handler in MakeQteButton waits for, so without that track the
                // button would shrink but not be put away.
                c->States = {
                    {"Appear",
                     appear,
                     {{"Scale", AnimationCurve({{0, 0}, {appear * 0.7f, 1.12f}, {appear, 1}})},
                      {"Alpha", AnimationCurve::Linear(0, 0, appear * 0.5f, 1)}},
                     "Shown"},
                    Hold("Shown",
                         {{"Scale", AnimationCurve::Constant(0, 1, 1)}, {"Alpha", AnimationCurve::Constant(0, 1, 1)}}),
                    Hold("Pressed", {{"Scale", AnimationCurve::Constant(0, 1, 0.88f)},
                                     {"Alpha", AnimationCurve::Constant(0, 1, 1)}}),
                    {"Hiding",
                     hide,
                     {{"Scale", AnimationCurve::EaseInOut(0, 1, hide, 0)},
                      {"Alpha", AnimationCurve::Linear(0, 1, hide, 0)}},
                     "Hidden"},
                    Hold("Hidden", {{"Scale", AnimationCurve::Constant(0, 1, 0)},
                                    {HideTrack, AnimationCurve::Constant(0, 1, 1)}}),
                };
                using Condition = AnimatorTransition::Condition;
                // A tap counts already while the button pops up. Letting go leads to Shown and not
                // to Appear, so the pop does not play again. The hide transition names no source
                // state, so it is not bound to Shown.
                c->Transitions = {
                    {"", "Hiding", Condition::Trigger, HideParam()},
                    {"Appear", "Pressed", Condition::BoolTrue, PressedParam()},
                    {"Shown", "Pressed", Condition::BoolTrue, PressedParam()},
                    {"Pressed", "Shown", Condition::BoolFalse, PressedParam()},
                };
                return c;
            }();
            return controller;
        }

        // For animators whose tracks are all plain visual properties. The quick-time button does
        // not use it, because one of its tracks needs a handler of its own.
        Animator& AddAnimator(SceneObject& object, std::shared_ptr<const AnimatorController> controller)
        {
            auto& animator = object.AddComponent<Animator>(std::move(controller));
            AnimatedProperties::Bind(animator);
            return animator;
        }

        // What sets one booster button apart from another. LookOf fills it by position, so a field
        // added or moved here must be matched in each of its lists.
        struct BoosterLook
        {
            BoosterType Type;
            const char* Icon;
            BoosterButton::ActivationType Activation;
            Audio::SoundType Activate;
            Audio::SoundType Deactivate;
            bool CanBeDisabled;
        };

        // Shuffle and Undo are plain buttons and have no sound for switching off; Switch and Bomb
        // are toggles that stay armed and have one sound for each direction. Undo alone can be
        // disabled, which agrees with the controller, where undo needs a record and the other
        // boosters are always there.
        BoosterLook LookOf(BoosterType type)
        {
            using Activation = BoosterButton::ActivationType;
            using Audio::SoundType;
            switch (type)
            {
            case BoosterType::Shuffle:
                return {type, "BoosterShuffle", Activation::Button, SoundType::ButtonClick, SoundType::None, false};
            case BoosterType::Switch:
                return {
                    type, "BoosterSwitch", Activation::Toggle, SoundType::SwitchActivated, SoundType::SwitchDeactivated,
                    false};
            case BoosterType::Bomb:
                return {type, "BoosterBomb", Activation::Toggle, SoundType::BombActivated, SoundType::BombDeactivated,
                        false};
            case BoosterType::Undo:
                return {type, "BoosterUndo", Activation::Button, SoundType::ButtonClick, SoundType::None, true};
            }
            // Reached by a value outside the named boosters. It still yields a complete look, a
            // silent button with the shuffle picture, so MakeBooster needs no failure path.
            return {type, "BoosterShuffle", Activation::Button, SoundType::None, SoundType::None, false};
        }

        // A round white button with the booster's picture, a ring that lights while armed, and
        // at its top right either the count or a "+".
        BoosterButton& MakeBooster(SceneObject& bar, BoosterType type, float x)
        {
            const BoosterLook look = LookOf(type);
            const Vector2 size{192, 202};
            // The x argument is a fraction of the bar's width and not a distance: 0.5 puts the
            // button in the middle.
            SceneObject& root = Ui::CreateElement(bar, "Booster " + Utilities::EnumExtensions::ToString(type),
                                                  RectLayout::At({x, 0.5f}, {0, 0}, size));
            root.AddComponent<CanvasGroup>();

            // The animator sits on this inner element, while the badges hang on the root. The
            // squeeze, growth and fade therefore move the face and leave the count or plus steady
            // and readable.
            SceneObject& body = Ui::CreateElement(root, "Body", RectLayout::Stretch());
            body.AddComponent<CanvasGroup>();
            // Only ToggleController has a track for the ring, so plain buttons go without one. The
            // negative insets let it stand out beyond the face, by 20 at the sides, 12 below and
            // 28 above.
            if (look.Activation == BoosterButton::ActivationType::Toggle)
            {
                Image& ring = Ui::CreateImage(body, "Ring", RectLayout::Stretch(-20, -12, -20, -28), "Ring", ArmedRing);
                ring.SetRaycastTarget(false);
                // Starts with the alpha that the Normal state holds, so the ring does not show
                // before the animator's first sample.
                ring.SetColor(ArmedRing.WithAlpha(0));
            }
            Image& face = Ui::CreateImage(body, "Face", RectLayout::Stretch(), "RoundButton", ButtonFace);
            // The ring, the icon and the badge images ignore raycasts, which leaves the face to
            // catch the tap.
            Ui::CreateImage(face.Object(), "Icon", RectLayout::Stretch(30, 38, 30, 26), look.Icon)
                .SetRaycastTarget(false);
            // The choice must follow the activation type, because the two controllers read the
            // Activate parameter in different ways.
            Animator& animator = AddAnimator(body, look.Activation == BoosterButton::ActivationType::Toggle
                                                       ? ToggleController()
                                                       : PushController(look.CanBeDisabled));

            Image& count = Ui::CreateImage(root, "BadgeCount", RectLayout::At({1, 1}, {-12, -10}, {80, 80}), "Badge",
                                           Palette::Red);
            count.SetRaycastTarget(false);
            Text& countText = Ui::CreateText(count.Object(), "Count", RectLayout::Stretch(4, 6, 4, 2), "0", 46,
                                             Color::White(), FontStyle::Bold);
            countText.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
            // Longer counts shrink from 46 down to 26 to stay inside the badge of 80 units.
            countText.SetEnableAutoSizing(true);
            countText.SetFontSizeMin(26);
            countText.SetFontSizeMax(46);

            // Same place and size as the count badge, so the two are alternatives; this one starts
            // inactive.
            Image& plus = Ui::CreateImage(root, "BadgePlus", RectLayout::At({1, 1}, {-12, -10}, {80, 80}), "Badge",
                                          Palette::Green);
            plus.SetRaycastTarget(false);
            Ui::CreateImage(plus.Object(), "Plus", RectLayout::Stretch(20, 20, 20, 20), "IconPlus")
                .SetRaycastTarget(false);
            plus.Object().SetActive(false);

            // The button component lives on the root, but the face and the animator it works with
            // lie on the body, so they are passed in and not looked up.
            auto& button = root.AddComponent<BoosterButton>();
            BoosterButton::Parts parts;
            parts.BoosterType = type;
            parts.Count = &countText;
            parts.BadgeCount = &count.Object();
            parts.BadgePlus = &plus.Object();
            parts.Image = &face;
            parts.Animator = &animator;
            parts.ActivateParam = ActivateParam();
            // Passed for each booster, although only the controller built with disabling has
            // transitions that test it.
            parts.DisableParam = DisableParam();
            parts.ActivateSound = look.Activate;
            parts.DeactivateSound = look.Deactivate;
            parts.Activation = look.Activation;
            button.SetParts(parts);
            return button;
        }

        // A round button with the offered picture inside a draining ring and a "+N" badge;
        // hidden until an offer shows it.
        QteButton& MakeQteButton(SceneObject& parent)
        {
            const float size = 210;
            // Placed from the lower right corner. With its centre 150 units above the booster bar
            // and half its size at 105, the button leaves 45 units free above the bar, and the
            // same at the right edge.
            Image& face =
                Ui::CreateImage(parent, "Qte Offer",
                                RectLayout::At({1, 0}, {-150, PuzzleHudLayout::BoosterBarHeight + 150}, {size, size}),
                                "RoundButton", ButtonFace);
            // The face itself is the root of the offer, so the tap target and the animated object
            // are one.
            SceneObject& root = face.Object();
            root.AddComponent<CanvasGroup>();
            // Has the same insets as the progress ring, so the full circle stays visible in a dim
            // colour where the progress has drained away.
            Ui::CreateImage(root, "Track", RectLayout::Stretch(-22, -22, -22, -22), "Ring", BarPlate.WithAlpha(0.55f))
                .SetRaycastTarget(false);
            Image& progress = Ui::CreateImage(root, "Progress", RectLayout::Stretch(-22, -22, -22, -22), "Ring",
                                              ArmedRing, Image::Type::Filled);
            progress.SetRaycastTarget(false);
            // The ring fills as a full circle that starts at the top, so a fill amount of 0.25
            // covers a quarter of it.
            progress.SetFillMethod(FillMethod::Radial360);
            progress.SetFillOrigin(FillOrigin::Top);
            Image& icon = Ui::CreateImage(root, "Icon", RectLayout::Stretch(38, 46, 38, 34), "BoosterSwitch");
            icon.SetRaycastTarget(false);

            Image& badge =
                Ui::CreateImage(root, "Badge", RectLayout::At({1, 1}, {-14, -12}, {96, 96}), "Badge", Palette::Green);
            badge.SetRaycastTarget(false);
            Text& count = Ui::CreateText(badge.Object(), "Count", RectLayout::Stretch(6, 8, 6, 4), "+3", 46,
                                         Color::White(), FontStyle::Bold);
            count.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
            count.SetEnableAutoSizing(true);
            count.SetFontSizeMin(24);
            count.SetFontSizeMax(46);

            auto& button = root.AddComponent<Button>();
            auto& qte = root.AddComponent<QteButton>();
            QteButton::Parts parts;
            parts.Progress = &progress;
            parts.Icon = &icon;
            parts.Count = &count;
            // The first four are the pictures that LookOf gives the boosters, so an offer looks
            // like the button it belongs to.
            parts.Sprites = {ProceduralSprites::Get("BoosterShuffle"), ProceduralSprites::Get("BoosterSwitch"),
                             ProceduralSprites::Get("BoosterBomb"), ProceduralSprites::Get("BoosterUndo"),
                             ProceduralSprites::Get("IconIce")};
            parts.Btn = &button;
            parts.BadgeContaner = &badge.Object();
            qte.SetParts(std::move(parts));

            // Set up by hand and not through AddAnimator, because the hide track must be caught
            // before the others are applied as visual properties.
            auto& animator = root.AddComponent<Animator>(QteController());
            // The captured pointers refer to the animator's own object and a component on it, so
            // the handler must not be kept or copied beyond that object's life.
            animator.OnSample = [object = &root, button = &qte](const std::string& track, float value) {
                if (track == HideTrack)
                {
                    // Hidden holds the track at 1, so each sample of that state arrives here, and
                    // Hide has to bear being called more than once.
                    if (value >= 1)
                        button->Hide();
                    return;
                }
                // The other tracks, scale and alpha, act on the root and thus on the whole offer
                // with its ring and badge.
                AnimatedProperties::Apply(*object, track, value);
            };
            root.SetActive(false);
            return qte;
        }

        // A panel in the top bar's place with the booster's picture and what to tap.
        SceneObject& MakeHint(SceneObject& parent, std::string name, const char* icon, std::string_view term)
        {
            // Centred half the top bar's height below the upper edge, which is the centre of the
            // top bar itself, so the hint covers the bar's place.
            SceneObject& hint = Ui::CreateElement(
                parent, std::move(name), RectLayout::At({0.5f, 1}, {0, -PuzzleHudLayout::TopBarHeight / 2}, {960, 200}),
                false);
            Image& panel =
                Ui::CreateImage(hint, "Panel", RectLayout::Stretch(), "Panel", BarPlate, Image::Type::Sliced);
            // The panel, the disc and the icon are there to look at and do not catch taps.
            panel.SetRaycastTarget(false);
            Image& disc =
                Ui::CreateImage(hint, "Disc", RectLayout::At({0, 0.5f}, {110, 0}, {150, 150}), "Disc", ButtonFace);
            disc.SetRaycastTarget(false);
            Ui::CreateImage(disc.Object(), "Icon", RectLayout::Stretch(22, 22, 22, 22), icon).SetRaycastTarget(false);
            // The left inset of 210 clears the disc, which is centred at 110 with a radius of 75
            // and so ends at 185. Wrapping is turned off below, so a hint stays on one line and
            // its text has to be short enough for the panel.
            Text& text =
                UI::PopupViews::MakeLabel(hint, "Text", RectLayout::Stretch(210, 20, 40, 20), term, 58, Color::White());
            text.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
            text.SetWordWrapping(false);
            return hint;
        }
    }

    // Returns null when no button of that type was built, so the caller has to check. The list is
    // a handful of entries, which makes a plain search enough.
    BoosterButton* PuzzleHudObjects::Booster(BoosterType type) const
    {
        for (BoosterButton* booster : Boosters)
            if (booster->BoosterType() == type)
                return booster;
        return nullptr;
    }

    // The struct it returns owns nothing; the elements belong to the tree under the parent. The
    // popups container is passed on to InGameHud without a check, so a null arrives there as null.
    PuzzleHudObjects BuildPuzzleHud(SceneObject& parent, SceneObject* popupsContainer)
    {
        PuzzleHudObjects objects;
        SceneObject& root = Ui::CreateElement(parent, "Puzzle HUD", RectLayout::Stretch());
        objects.Root = &root;

        // The top bar: pause, score, no-ads.
        const float top = PuzzleHudLayout::TopBarHeight;
        // An offset of half its height below the top edge makes the bar end flush with that edge.
        // The booster bar uses the same sum at the bottom.
        SceneObject& bar =
            Ui::CreateElement(root, "Top HUD Bar", RectLayout::At({0.5f, 1}, {0, -top / 2}, {1080, top}));
        objects.TopBar = &bar;
        objects.PauseButton = &UI::PopupViews::MakeRoundButton(
            bar, "Pause", RectLayout::At({0, 0.5f}, {130, 0}, {150, 158}), "IconPause", PauseFace);

        Image& scorePlate = Ui::CreateImage(bar, "Score", RectLayout::At({0.5f, 0.5f}, {0, -8}, {500, 170}), "Panel",
                                            BarPlate, Image::Type::Sliced);
        scorePlate.SetRaycastTarget(false);
        Text& caption =
            UI::PopupViews::MakeLabel(scorePlate.Object(), "Caption", RectLayout::At({0.5f, 1}, {0, -34}, {440, 50}),
                                      "hud.score", 38, Palette::MutedInk);
        caption.SetFontStyle(FontStyle::Bold);
        Text& score = Ui::CreateText(scorePlate.Object(), "Value", RectLayout::Stretch(20, 12, 20, 56), "0", 88,
                                     Color::White(), FontStyle::Bold);
        score.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        // A long score shrinks from 88 down to 44 before it would outgrow the plate.
        score.SetEnableAutoSizing(true);
        score.SetFontSizeMin(44);
        score.SetFontSizeMax(88);
        // The counter is added to the text's own object, so it and the label it belongs to share
        // one lifetime.
        objects.ScoreLabel = &score.Object().AddComponent<Utilities::TextSmoothCounter>();

        // The enabler sits on this outer element and the button on a child, so the button can be
        // switched off while the enabler stays active.
        SceneObject& noAdsPlace = Ui::CreateElement(bar, "No Ads", RectLayout::At({1, 0.5f}, {-130, 0}, {150, 158}));
        objects.NoAdsButton =
            &UI::PopupViews::MakeRoundButton(noAdsPlace, "Button", RectLayout::Stretch(), "IconNoAds", Palette::Orange);
        // The enabler gets this animator together with the Pressed hash, the parameter that both
        // transitions of NoAdsController test.
        Animator& noAdsAnimator = AddAnimator(objects.NoAdsButton->Object(), NoAdsController());
        Image& badge =
            Ui::CreateImage(objects.NoAdsButton->Object(), "Badge", RectLayout::At({1, 1}, {-10, -8}, {96, 52}), "Pill",
                            Palette::Red, Image::Type::Sliced);
        badge.SetRaycastTarget(false);
        UI::PopupViews::MakeLabel(badge.Object(), "Text", RectLayout::Stretch(8, 4, 8, 2), "hud.new", 30,
                                  Color::White());
        objects.NoAds = &noAdsPlace.AddComponent<Services::NoAdsEnabler>();
        objects.NoAds->SetParts({objects.NoAdsButton, &noAdsAnimator, PressedParam(), &badge.Object()});

        // The booster bar: one round button per booster, in display order.
        const float bottom = PuzzleHudLayout::BoosterBarHeight;
        SceneObject& boosters =
            Ui::CreateElement(root, "Booster Bar", RectLayout::At({0.5f, 0}, {0, bottom / 2}, {1080, bottom}));
        objects.BoosterBar = &boosters;
        Image& plate = Ui::CreateImage(boosters, "Plate", RectLayout::At({0.5f, 0.5f}, {0, 0}, {1000, 290}), "Panel",
                                       BarPlate, Image::Type::Sliced);
        plate.SetRaycastTarget(false);
        // The buttons come from the enum's ordered values, so a new booster type gets a button and
        // its share of the width without a change here, though LookOf needs a case for its picture
        // and sounds.
        const auto order = Utilities::EnumExtensions::EnumGetOrderedValues<BoosterType>();
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            // Each button gets the middle of an equal share, and the row is then drawn in to 90
            // percent around the centre. Four boosters start at 0.125, 0.375, 0.625 and 0.875 and
            // end at 0.1625, 0.3875, 0.6125 and 0.8375. On a bar 1080 wide they stand 243 apart,
            // which leaves 51 between buttons of 192.
            const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(order.size());
            objects.Boosters.push_back(&MakeBooster(boosters, order[i], 0.5f + (x - 0.5f) * 0.9f));
        }

        // The hints over the top bar's place.
        objects.SwitchHint = &MakeHint(root, "Switch Hint", "BoosterSwitch", "booster.switch.hint");
        objects.BombHint = &MakeHint(root, "Bomb Hint", "BoosterBomb", "booster.bomb.hint");

        // Placed on the root and not on a hint, so it stays active whichever hint is shown. It
        // gets the top bar as well because the hints take that bar's place.
        objects.Hints = &root.AddComponent<BoosterHints>();
        objects.Hints->SetParts({objects.SwitchHint, objects.BombHint, objects.TopBar});
        objects.Hud = &root.AddComponent<InGameHud>();
        objects.Hud->SetParts({objects.ScoreLabel, objects.PauseButton, popupsContainer});
        objects.AdInvoker = &root.CreateChild("In Game Ad Invoker").AddComponent<Services::InGameAdInvoker>();

        // The quick-time offer over the board, below the popups.
        objects.Qte = &MakeQteButton(root);
        // The invoker has an object of its own because the offer button starts inactive; on the
        // button it would be inactive too.
        objects.QteOffers = &root.CreateChild("Qte Invoker").AddComponent<Services::QteInvoker>();
        // The animator was added in MakeQteButton, so the lookup finds it. The two hashes are
        // those that the transitions of QteController test, one for the tap being served and one
        // for hiding.
        objects.QteOffers->SetParts(
            {objects.Qte, objects.Qte->Object().GetComponent<Animator>(), PressedParam(), HideParam()});
        return objects;
    }

    // Expects the struct from BuildPuzzleHud, as the pointers are dereferenced without a check.
    // The booster buttons are not included and need BindBoosterButtons.
    void BindPuzzleHud(DiContainer& container, const PuzzleHudObjects& objects)
    {
        container.Bind<InGameHud>(*objects.Hud);
        container.Bind<BoosterHints>(*objects.Hints);
        container.Bind<QteButton>(*objects.Qte);
        container.Bind<Services::QteInvoker>(*objects.QteOffers);
    }

    void BindBoosterButtons(DiContainer& container, const PuzzleHudObjects& objects)
    {
        // The collection keeps the display order of the bar, for code that wants all the buttons
        // at once. The loop then also binds each button as a single instance.
        container.BindCollection<BoosterButton>(objects.Boosters);
        for (BoosterButton* booster : objects.Boosters)
            container.Bind<BoosterButton>(*booster);
    }
}
