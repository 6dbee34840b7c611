/*
 * Builds the object trees of the full-screen overlays: the splash, the loading curtain and two
 * waiting screens. Small helpers make the parts they share, namely a hidden card, the game's title
 * picture and an animated wait screen. The splash and loading components sit on active roots with
 * their visible parts hidden below, whereas a waiting screen is inactive as a whole. The builders
 * only create and connect; showing, fading and closing are up to the components.
 */
#include "shell/OverlayViews.h"

#include "platform/ui/AnimatedProperties.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "shell/CommonLoader.h"
#include "shell/Loading.h"
#include "shell/PopupViews.h"
#include "shell/Splash.h"
#include "shell/SplashScreenLoader.h"
#include "shell/SplashScreenPopup.h"

namespace Korvane::Orlath::UI::OverlayViews
{
    using namespace Platform;

    namespace
    {
        // A card is hidden twice over, by being inactive and by an alpha of 0. Showing it
        // therefore takes both activating the object and raising the group's alpha, which also
        // permits a fade from nothing.
        CanvasGroup& MakeCard(SceneObject& parent, const char* name, Color background)
        {
            SceneObject& card = Ui::CreateElement(parent, name, RectLayout::Stretch(), false);
            auto& group = card.AddComponent<CanvasGroup>();
            group.SetAlpha(0);
            // The negative insets push the fill 200 units beyond the card on each side, so no edge
            // of it shows on the screen.
            Ui::CreateImage(card, "Background", RectLayout::Stretch(-200, -200, -200, -200), {}, background);
            return group;
        }

        // The game's picture: the logo, its name and a soft glow behind.
        void MakeTitle(SceneObject& parent, float y)
        {
            // The glow comes first so that the logo draws over it.
            Ui::CreateImage(parent, "Glow", RectLayout::At({0.5f, 0.5f}, {0, y}, {900, 900}), "Glow",
                            Palette::Blue.WithAlpha(0.35f))
                .SetRaycastTarget(false);
            Ui::CreateImage(parent, "Logo", RectLayout::At({0.5f, 0.5f}, {0, y}, {440, 440}), "Logo", Color::White())
                .SetRaycastTarget(false);
            // The name hangs 330 below the logo's centre: with y = 180 the logo is centred at 180
            // and the name at -150.
            Ui::CreateText(parent, "Name", RectLayout::At({0.5f, 0.5f}, {0, y - 330}, {900, 160}), "Numbers", 120,
                           Color::White(), FontStyle::Bold);
        }

        // Popups of the campaign service that only show a dark screen with a spinner.
        template <class Popup>
        Popup& BuildWaitScreen(SceneObject& parent, const char* name)
        {
            // The root starts inactive and gets no frame, panel or close button. Popup must offer
            // SetAnimator and SetCloseTrigger.
            SceneObject& root = Ui::CreateElement(parent, name, RectLayout::Stretch(), false);
            root.AddComponent<CanvasGroup>();
            Ui::CreateImage(root, "Backdrop", RectLayout::Stretch(-200, -200, -200, -200), {}, Palette::Backdrop);
            // Controller and close trigger both come from PopupViews and belong together: the
            // trigger has to be one that this controller knows, or closing would start no
            // animation.
            auto& animator = root.AddComponent<Animator>(PopupViews::PopupController());
            AnimatedProperties::Bind(animator);
            auto& popup = root.AddComponent<Popup>();
            popup.SetAnimator(&animator);
            popup.SetCloseTrigger(PopupViews::CloseTrigger());
            return popup;
        }
    }

    // The root is active while both cards are hidden, so the Splash component can run before
    // anything is visible.
    Splash& BuildSplash(SceneObject& parent)
    {
        SceneObject& root = Ui::CreateElement(parent, "Splash", RectLayout::Stretch());
        auto& splash = root.AddComponent<Splash>();

        CanvasGroup& logo = MakeCard(root, "Logo", Color::White());
        Ui::CreateImage(logo.Object(), "Mark", RectLayout::At({0.5f, 0.5f}, {0, 60}, {380, 380}), "Logo",
                        Color::White())
            .SetRaycastTarget(false);
        Ui::CreateText(logo.Object(), "Maker", RectLayout::At({0.5f, 0.5f}, {0, -220}, {900, 100}), "KORVANE", 72,
                       Palette::Ink, FontStyle::Bold);

        // Created after the logo card, so it lies on top where the two overlap during a change.
        CanvasGroup& card = MakeCard(root, "SplashCard", Palette::Night);
        MakeTitle(card.Object(), 180);
        SceneObject& loader = PopupViews::MakeLoader(card.Object(), "Loader",
                                                     RectLayout::At({0.5f, 0}, {0, 360}, {140, 140}), Color::White());
        // Switches the spinner on in advance. It still becomes visible only together with its
        // card.
        loader.SetActive(true);
        PopupViews::MakeLabel(card.Object(), "Loading", RectLayout::At({0.5f, 0}, {0, 230}, {800, 80}),
                              "splash.loading", 44, Color::White().WithAlpha(0.8f), FontStyle::Regular);

        // The splash card goes first and the logo second, the reverse of the order they were built
        // in. Both are CanvasGroup pointers, so the compiler would not notice a swap.
        splash.SetCards(&card, &logo);
        return splash;
    }

    // Loading sits on the active root and the curtain is an inactive child, so hiding the curtain
    // does not switch off the component that controls it.
    Loading& BuildLoading(SceneObject& parent)
    {
        SceneObject& root = Ui::CreateElement(parent, "Loading", RectLayout::Stretch());
        auto& loading = root.AddComponent<Loading>();
        SceneObject& background = Ui::CreateElement(root, "Curtain", RectLayout::Stretch(), false);
        // One group over the whole curtain, so a single alpha fades the catcher and whichever look
        // is shown.
        auto& group = background.AddComponent<CanvasGroup>();
        // Takes every touch even when no look is shown.
        Ui::CreateImage(background, "Catcher", RectLayout::Stretch(-200, -200, -200, -200), {}, Color::Clear());

        // Both looks start inactive; the Loading component receives them below and can choose one,
        // or neither.
        SceneObject& white = Ui::CreateElement(background, "White", RectLayout::Stretch(), false);
        Ui::CreateImage(white, "Fill", RectLayout::Stretch(-200, -200, -200, -200), {}, Color::White());

        SceneObject& picture = Ui::CreateElement(background, "Picture", RectLayout::Stretch(), false);
        Ui::CreateImage(picture, "Fill", RectLayout::Stretch(-200, -200, -200, -200), {}, Palette::Night);
        // Title and spinner use the same positions as on the splash card, so the picture does not
        // jump between the two screens.
        MakeTitle(picture, 180);
        PopupViews::MakeLoader(picture, "Loader", RectLayout::At({0.5f, 0}, {0, 360}, {140, 140}), Color::White())
            .SetActive(true);

        loading.SetBackground(&group);
        loading.SetLooks(&white, &picture);
        return loading;
    }

    Modules::Puzzle::SplashScreenLoader& BuildSplashScreenLoader(SceneObject& parent)
    {
        auto& popup = BuildWaitScreen<Modules::Puzzle::SplashScreenLoader>(parent, "SplashScreenLoader");
        // This CommonLoader sits on the popup's own object, apart from the spinner child made
        // next.
        popup.Object().AddComponent<CommonLoader>();
        PopupViews::MakeLoader(popup.Object(), "Spinner", RectLayout::At({0.5f, 0.5f}, {}, {180, 180}), Color::White())
            .SetActive(true);
        return popup;
    }

    Modules::Puzzle::SplashScreenPopup& BuildSplashScreenPopup(SceneObject& parent)
    {
        // The same wait screen with a still logo in place of the spinner.
        auto& popup = BuildWaitScreen<Modules::Puzzle::SplashScreenPopup>(parent, "SplashScreenPopup");
        Ui::CreateImage(popup.Object(), "Logo", RectLayout::At({0.5f, 0.5f}, {0, 60}, {300, 300}), "Logo",
                        Color::White())
            .SetRaycastTarget(false);
        return popup;
    }
}
