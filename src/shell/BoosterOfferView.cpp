/*
 * Fills and switches the parts of a booster popup through pointers that may each be null, so a
 * layout that lacks a part still works. ShowBooster sets the icon and title; ShowNormal and
 * ShowRetry pick one of two state objects and relabel the shared button; ShowWaiting and
 * EndWaiting trade that button for the loader and back. The methods can be const because they
 * change the parts pointed to, not the view itself.
 */
#include "shell/BoosterOfferView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/localisation/Localize.h"
#include "platform/localisation/TextFormat.h"
#include "shell/CommonLoader.h"
#include "shell/PopupConstants.h"
#include "utilities/EnumExtensions.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::LocalizationManager;

    void BoosterOfferView::ShowBooster(Profile::BoosterType type, std::int32_t count,
                                       const std::string& pluralTerm) const
    {
        // Looked up before any part is touched, so a booster the table lacks throws with the popup
        // unchanged.
        const std::string colour = PopupConstants::GetBoosterCountTextColorByType(type);
        if (BoosterIcon != nullptr)
        {
            const std::string name = Korvane::Utilities::EnumExtensions::ToString(type);
            std::shared_ptr<Platform::Sprite> icon;
            // A substring match, so list order decides when several sprite names hold the
            // booster's name; null entries are skipped.
            for (const auto& sprite : BoosterSprites)
                if (sprite != nullptr && sprite->name().find(name) != std::string::npos)
                {
                    icon = sprite;
                    break;
                }
            BoosterIcon->SetSprite(std::move(icon));
        }
        if (Title != nullptr)
        {
            // Formatted in two passes: colour and count go into the count pattern first, and that
            // finished text is then the first argument of the translated title.
            const std::string coloured =
                Platform::FormatText(PopupConstants::BoosterPurchaseCountTitlePattern, {colour, std::to_string(count)});
            Title->SetText(
                Platform::FormatText(LocalizationManager::GetTranslation(PopupConstants::BoosterPurchaseTitleTerm),
                                     {coloured, LocalizationManager::GetTranslation(pluralTerm)}));
        }
    }

    void BoosterOfferView::ShowNormal(const char* buttonTerm) const
    {
        if (NormalState != nullptr)
            NormalState->SetActive(true);
        if (RetryState != nullptr)
            RetryState->SetActive(false);
        SetButtonTerm(buttonTerm);
        SetButtonShown(true);
    }

    void BoosterOfferView::ShowRetry(bool noInternet) const
    {
        if (NormalState != nullptr)
            NormalState->SetActive(false);
        if (RetryState != nullptr)
            RetryState->SetActive(true);
        // For other failures the error text keeps whatever it showed before.
        if (noInternet && ErrorText != nullptr)
            ErrorText->SetText(LocalizationManager::GetTranslation(PopupConstants::NoInternetTerm));
        SetButtonTerm(PopupConstants::BtnRetryTerm);
        SetButtonShown(true);
    }

    void BoosterOfferView::ShowWaiting() const
    {
        SetButtonShown(false);
        if (Loader != nullptr)
            Loader->Show();
    }

    // The state objects and the label are left alone, so the button comes back with the text it
    // had before the wait.
    void BoosterOfferView::EndWaiting() const
    {
        if (Loader != nullptr)
            Loader->Hide();
        SetButtonShown(true);
    }

    void BoosterOfferView::SetButtonShown(bool shown) const
    {
        if (Button != nullptr)
            Button->Object().SetActive(shown);
    }

    void BoosterOfferView::SetButtonTerm(const char* term) const
    {
        if (Button == nullptr)
            return;
        if (auto* label = Button->Object().GetComponentInChildren<Platform::Localize>(true))
            label->SetTerm(term);
    }
}
