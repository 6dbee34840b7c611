#include "shell/OfferPopupViews.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/UiFactory.h"
#include "platform/localisation/LocalizationManager.h"
#include "shell/CommonLoader.h"
#include "shell/PopupConstants.h"
#include "shell/PopupMistake.h"
#include "shell/PopupViews.h"

namespace Korvane::Orlath::UI::OfferPopupViews
{
    using namespace Platform;
    using namespace Modules::Puzzle;

    namespace
    {
        RectLayout Row(float y, Vector2 size = PopupViews::ButtonSize)
        {
            return RectLayout::At({0.5f, 0.5f}, {0, y}, size);
        }

        // A text the popup sets itself, starting with the translation of term.
        Text& MakeOwnText(SceneObject& parent, const char* name, const RectLayout& layout, const char* term,
                          float fontSize, Color color, FontStyle style = FontStyle::Regular)
        {
            Text& text = PopupViews::MakeLabel(parent, name, layout, {}, fontSize, color, style);
            text.SetText(LocalizationManager::GetTranslation(term));
            return text;
        }
    }

    PopupMistake& BuildPopupMistake(SceneObject& parent)
    {
        PopupViews::Frame frame =
            PopupViews::MakeFrame(parent, "PopupMistake", {PopupViews::PanelWidth, 860}, {}, true);
        SceneObject& panel = *frame.Panel;
        Ui::CreateImage(panel, "Badge", RectLayout::At({0.5f, 1}, {0, -200}, {190, 190}), "Disc", Palette::Orange)
            .SetRaycastTarget(false);
        Ui::CreateImage(panel, "Icon", RectLayout::At({0.5f, 1}, {0, -200}, {120, 120}), "IconWifiOff", Color::White())
            .SetRaycastTarget(false);
        Text& error = MakeOwnText(panel, "Error", Row(20, {760, 220}), PopupConstants::NoInternetTerm, 50, Palette::Ink);
        Button& retry = PopupViews::MakeButton(panel, "Retry", RectLayout::At({0.5f, 0}, {0, 160}, PopupViews::ButtonSize),
                                               PopupConstants::BtnRetryTerm, Palette::Green, "IconRestart");
        SceneObject& loader =
            PopupViews::MakeLoader(panel, "Loader", RectLayout::At({0.5f, 0}, {0, 160}, {150, 150}), Palette::Blue);

        PopupMistake& popup = PopupViews::AddPopup<PopupMistake>(frame, true);
        popup.SetView(&retry, loader.GetComponent<CommonLoader>(), &error);
        return popup;
    }

    OfferPopups BuildOfferPopups(SceneObject& parent)
    {
        OfferPopups popups;
        popups.Mistake = &BuildPopupMistake(parent);
        return popups;
    }

    void BindOfferPopups(DiContainer& container, const OfferPopups& popups)
    {
        if (popups.Mistake != nullptr)
            container.Bind<PopupMistake>(*popups.Mistake);
    }
}
