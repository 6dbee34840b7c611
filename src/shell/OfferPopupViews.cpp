/*
 * Builds the object trees of the offer popups and binds finished popups into a container. A
 * builder makes a frame, fills its panel with texts, pictures and buttons, and notes the elements
 * the popup must change later in a view. It then adds the popup component to the frame and hands
 * that view over. Where a popup has a normal and a retry state, the two are sibling elements over
 * the same panel, and the retry one starts inactive. Nothing here reacts to clicks or changes
 * state afterwards; that is left to the popup components.
 */
#include "shell/OfferPopupViews.h"

#include "platform/di/DiContainer.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/ui/UiFactory.h"
#include "platform/localisation/LocalizationManager.h"
#include "shell/CommonLoader.h"
#include "shell/PopupConstants.h"
#include "shell/PopupGetBooster.h"
#include "shell/PopupGetBoosterFree.h"
#include "shell/PopupMistake.h"
#include "shell/PopupTripleOffer.h"
#include "shell/PopupViews.h"

namespace Korvane::Orlath::UI::OfferPopupViews
{
    using namespace Platform;
    using namespace Modules::Puzzle;

    namespace
    {
        using PopupViews::Row;

        // A text the popup sets itself, starting with the translation of term.
        Text& MakeOwnText(SceneObject& parent, const char* name, const RectLayout& layout, const char* term,
                          float fontSize, Color color, FontStyle style = FontStyle::Regular)
        {
            // MakeLabel gets no term here. The translation is looked up once, at build time, and
            // written as ordinary text, which the popup may then replace with its own.
            Text& text = PopupViews::MakeLabel(parent, name, layout, {}, fontSize, color, style);
            text.SetText(LocalizationManager::GetTranslation(term));
            return text;
        }
    }

    namespace
    {
        // The booster popups' tree: the title with the coloured count, the booster's icon on
        // a disc, the error of the retry state, and one button with a loader in its place.
        BoosterOfferView MakeBoosterOffer(PopupViews::Frame& frame, const char* buttonTerm, const char* icon)
        {
            SceneObject& panel = *frame.Panel;
            BoosterOfferView view;
            Text& title = MakeOwnText(panel, "Title", RectLayout::At({0.5f, 1}, {0, -120}, {700, 130}),
                                      PopupConstants::BoosterPurchaseTitleTerm, 70, Palette::Ink, FontStyle::Bold);
            // The count is coloured by markup inside the string, so the title must parse rich text
            // or the tags would show as characters.
            title.SetRichText(true);
            view.Title = &title;
            // The sprites are told apart by position alone: 0 shuffle, 1 switch, 2 bomb, 3 undo.
            // Reordering them here would give a booster the wrong picture.
            view.BoosterSprites = {ProceduralSprites::Get("BoosterShuffle"), ProceduralSprites::Get("BoosterSwitch"),
                                   ProceduralSprites::Get("BoosterBomb"), ProceduralSprites::Get("BoosterUndo")};

            // Holds what belongs to the offer itself. Title, button and loader are children of the
            // panel instead, so they stay in place when this element is swapped for RetryState.
            SceneObject& normal = Ui::CreateElement(panel, "Normal", RectLayout::Stretch());
            Ui::CreateImage(normal, "Badge", Row(60, {320, 320}), "Disc", Palette::Well).SetRaycastTarget(false);
            // Created after the badge so that it draws on top of it. The 240 icon on the 320 disc
            // leaves a rim of 40 all round. Neither picture takes touches.
            Image& booster = Ui::CreateImage(normal, "Booster", Row(60, {240, 240}), "BoosterShuffle", Color::White());
            booster.SetRaycastTarget(false);
            view.BoosterIcon = &booster;
            view.NormalState = &normal;

            // The last argument creates the element inactive, so a new popup starts in its normal
            // state.
            SceneObject& retry = Ui::CreateElement(panel, "RetryState", RectLayout::Stretch(), false);
            view.ErrorText =
                &MakeOwnText(retry, "Error", Row(60, {760, 260}), PopupConstants::NoInternetTerm, 50, Palette::Ink);
            view.RetryState = &retry;

            // Button and loader share the same anchor and offset, bottom centre and 150 up, so
            // that one can stand in for the other. Move them together.
            const RectLayout place = RectLayout::At({0.5f, 0}, {0, 150}, PopupViews::ButtonSize);
            view.Button = &PopupViews::MakeButton(panel, "Offer", place, buttonTerm, Palette::Green, icon);
            SceneObject& loader =
                PopupViews::MakeLoader(panel, "Loader", RectLayout::At({0.5f, 0}, {0, 150}, {150, 150}), Palette::Blue);
            view.Loader = loader.GetComponent<CommonLoader>();
            return view;
        }
    }

    namespace
    {
        // The booster popups share one tree and differ in object name, button term and button
        // icon. Popup must offer a SetView that takes a BoosterOfferView.
        template <class Popup>
        Popup& BuildBoosterPopup(SceneObject& parent, const char* name, const char* buttonTerm, const char* icon)
        {
            PopupViews::Frame frame = PopupViews::MakeFrame(parent, name, {PopupViews::PanelWidth, 900}, {}, true);
            BoosterOfferView view = MakeBoosterOffer(frame, buttonTerm, icon);
            Popup& popup = PopupViews::AddPopup<Popup>(frame, true);
            // The view holds plain pointers into the tree just built, so it is of use only while
            // those objects live.
            popup.SetView(std::move(view));
            return popup;
        }
    }

    PopupGetBooster& BuildPopupGetBooster(SceneObject& parent)
    {
        return BuildBoosterPopup<PopupGetBooster>(parent, "PopupGetBooster", PopupConstants::BtnPurchaseTerm,
                                                  "IconPlus");
    }

    PopupGetBoosterFree& BuildPopupGetBoosterFree(SceneObject& parent)
    {
        return BuildBoosterPopup<PopupGetBoosterFree>(parent, "PopupGetBoosterFree", PopupConstants::BtnGetFreeTerm,
                                                      "IconAd");
    }

    PopupTripleOffer& BuildPopupTripleOffer(SceneObject& parent)
    {
        // The panel is 60 wider than the standard one because three slots stand side by side in
        // it.
        PopupViews::Frame frame =
            PopupViews::MakeFrame(parent, "PopupTripleOffer", {PopupViews::PanelWidth + 60, 1000}, {}, true);
        SceneObject& panel = *frame.Panel;
        PopupTripleOffer::View view;
        view.Title = &MakeOwnText(panel, "Title", RectLayout::At({0.5f, 1}, {0, -110}, {700, 120}),
                                  PopupTripleOffer::TitleTerm, 76, Palette::Ink, FontStyle::Bold);

        // Loads the pictures of one booster's packs, indexed by rank from 0. For "Bomb" the first
        // sprite name is "PackBomb0" and the next "PackBomb1", so the sprites must be registered
        // under exactly such names.
        auto packs = [](const char* booster) {
            PopupTripleOffer::Sprites sprites;
            for (int rank = 0; rank < PopupTripleOffer::SlotCount; ++rank)
                sprites[rank] = ProceduralSprites::Get(std::string("Pack") + booster + std::to_string(rank));
            return sprites;
        };
        view.BombSprites = packs("Bomb");
        view.SwitchSprites = packs("Switch");
        view.ShuffleSprites = packs("Shuffle");
        // Small, middle and large packs.
        view.OfferColors = {Rgb(0xD6EEFF), Rgb(0xE9DDFF), Rgb(0xFFE6B0)};

        SceneObject& normal = Ui::CreateElement(panel, "Normal", RectLayout::Stretch());
        view.NormalState = &normal;
        // Slots are 290 wide with gaps of 14, so the centres lie 304 apart: -304 for i = 0, 0 for
        // i = 1 and 304 for i = 2. The row is then 3 * 290 + 2 * 14 = 898 wide. The (i - 1)
        // centres exactly three slots; another SlotCount needs a new formula here and more entries
        // in OfferColors.
        const float slotWidth = 290;
        for (int i = 0; i < PopupTripleOffer::SlotCount; ++i)
        {
            const std::string index = std::to_string(i);
            const RectLayout place = RectLayout::At({0.5f, 0.5f}, {(i - 1) * (slotWidth + 14), -90}, {slotWidth, 700});
            // Sliced keeps the rounded corners at their own size while the middle stretches to the
            // 290 by 700 card.
            Image& background = Ui::CreateImage(normal, "Offer" + index, place, "RoundedRect", view.OfferColors[i],
                                                Image::Type::Sliced);
            SceneObject& slot = background.Object();
            view.OfferBackgrounds[i] = &background;
            // The card is itself a button, in addition to the smaller Buy button inside it, so the
            // popup has two click sources per slot to listen to.
            view.PurchaseZones[i] = &slot.AddComponent<Button>();
            Image& picture =
                Ui::CreateImage(slot, "Pack", RectLayout::At({0.5f, 1}, {0, -150}, {240, 240}), {}, Color::White());
            // Lets a touch on the picture through to the card behind it.
            picture.SetRaycastTarget(false);
            view.OfferSprites[i] = &picture;
            // Quantity, name, picture and price get no content here. The view keeps pointers to
            // them, at the slot's index, for the popup to fill.
            view.Quantities[i] = &PopupViews::MakeLabel(
                slot, "Quantity", RectLayout::At({0.5f, 1}, {0, -330}, {270, 100}), {}, 76, Palette::Ink);
            view.Names[i] = &PopupViews::MakeLabel(slot, "Name", RectLayout::At({0.5f, 1}, {0, -410}, {270, 60}), {},
                                                   40, Palette::MutedInk);
            // The button gets no term because its text is the price. That text is found below
            // through the child name "Label", so renaming the child in MakeButton means changing
            // the lookup too.
            Button& buy = PopupViews::MakeButton(slot, "Buy", RectLayout::At({0.5f, 0}, {0, 90}, {250, 130}), {},
                                                 Palette::Green, {}, 50);
            view.PurchaseBtns[i] = &buy;
            // A price shrinks to fit on one line.
            view.Prices[i] = buy.Object().FindChild("Label")->GetComponent<Text>();
            view.Prices[i]->SetWordWrapping(false);
        }

        // This state needs its own Retry button, since the buy buttons sit in Normal and disappear
        // with it. The booster popups instead use one button outside both states.
        SceneObject& retry = Ui::CreateElement(panel, "RetryState", RectLayout::Stretch(), false);
        view.ErrorText =
            &MakeOwnText(retry, "Error", Row(60, {760, 260}), PopupConstants::NoInternetTerm, 50, Palette::Ink);
        view.Retry =
            &PopupViews::MakeButton(retry, "Retry", RectLayout::At({0.5f, 0}, {0, 170}, PopupViews::ButtonSize),
                                    PopupConstants::BtnRetryTerm, Palette::Green, "IconRestart");
        view.RetryState = &retry;
        // A child of the panel rather than of either state, so switching between Normal and
        // RetryState does not hide it.
        SceneObject& loader = PopupViews::MakeLoader(panel, "Loader", Row(-90, {180, 180}), Palette::Blue);
        view.Loader = loader.GetComponent<CommonLoader>();

        PopupTripleOffer& popup = PopupViews::AddPopup<PopupTripleOffer>(frame, true);
        popup.SetView(std::move(view));
        return popup;
    }

    // This popup has a single state: error, button and loader lie directly on the panel, with no
    // Normal and RetryState pair to switch.
    PopupMistake& BuildPopupMistake(SceneObject& parent)
    {
        PopupViews::Frame frame =
            PopupViews::MakeFrame(parent, "PopupMistake", {PopupViews::PanelWidth, 860}, {}, true);
        SceneObject& panel = *frame.Panel;
        Ui::CreateImage(panel, "Badge", RectLayout::At({0.5f, 1}, {0, -200}, {190, 190}), "Disc", Palette::Orange)
            .SetRaycastTarget(false);
        Ui::CreateImage(panel, "Icon", RectLayout::At({0.5f, 1}, {0, -200}, {120, 120}), "IconWifiOff", Color::White())
            .SetRaycastTarget(false);
        Text& error =
            MakeOwnText(panel, "Error", Row(20, {760, 220}), PopupConstants::NoInternetTerm, 50, Palette::Ink);
        Button& retry =
            PopupViews::MakeButton(panel, "Retry", RectLayout::At({0.5f, 0}, {0, 160}, PopupViews::ButtonSize),
                                   PopupConstants::BtnRetryTerm, Palette::Green, "IconRestart");
        // Same anchor and offset as the Retry button, so the spinner appears where the button was.
        SceneObject& loader =
            PopupViews::MakeLoader(panel, "Loader", RectLayout::At({0.5f, 0}, {0, 160}, {150, 150}), Palette::Blue);

        PopupMistake& popup = PopupViews::AddPopup<PopupMistake>(frame, true);
        popup.SetView(&retry, loader.GetComponent<CommonLoader>(), &error);
        return popup;
    }

    // Builds the full set under one parent. The popups become siblings in the order of these
    // calls, so changing the order changes which one draws on top. The returned struct only points
    // at them and owns nothing.
    OfferPopups BuildOfferPopups(SceneObject& parent)
    {
        OfferPopups popups;
        popups.GetBooster = &BuildPopupGetBooster(parent);
        popups.GetBoosterFree = &BuildPopupGetBoosterFree(parent);
        popups.Mistake = &BuildPopupMistake(parent);
        popups.TripleOffer = &BuildPopupTripleOffer(parent);
        return popups;
    }

    // A null entry is skipped, so a screen that built just some of the popups can pass a partly
    // filled struct. The skipped types then get no binding from here.
    void BindOfferPopups(DiContainer& container, const OfferPopups& popups)
    {
        if (popups.GetBooster != nullptr)
            container.Bind<PopupGetBooster>(*popups.GetBooster);
        if (popups.GetBoosterFree != nullptr)
            container.Bind<PopupGetBoosterFree>(*popups.GetBoosterFree);
        if (popups.Mistake != nullptr)
            container.Bind<PopupMistake>(*popups.Mistake);
        if (popups.TripleOffer != nullptr)
            container.Bind<PopupTripleOffer>(*popups.TripleOffer);
    }
}
