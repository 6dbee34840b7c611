/*
 * Fills the consent text with its two links whenever the popup shows, and turns a press of the
 * accept button into the Applied answer. Accept stores that answer before Hide, because the base
 * Hide completes the pending ShowAndWait with whatever result is held then.
 */
#include "shell/PopupConsent.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/localisation/TextFormat.h"
#include "shell/PopupConstants.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::FormatText;
    using Platform::LocalizationManager;

    void PopupConsent::Awake()
    {
        PopupBaseGeneric::Awake();
        if (_accept != nullptr)
            _accept->onClick().AddListener([this] { OnAcceptBtnClickHandler(); });
    }

    void PopupConsent::Show()
    {
        PopupBaseGeneric::Show();
        if (_text == nullptr)
            return;
        // In both patterns {0} takes the link target and {1} the translated label. The finished
        // links then go into the translated sentence, terms first and policy second.
        const std::string terms =
            FormatText(TermsOfUseLinkPattern,
                       {_termsOfUseLink, LocalizationManager::GetTranslation(PopupConstants::TermsOfUseTerm)});
        const std::string policy =
            FormatText(PrivacyPolicyLinkPattern,
                       {_privacyPolicyLink, LocalizationManager::GetTranslation(PopupConstants::PrivacyPolicyTerm)});
        _text->SetText(FormatText(LocalizationManager::GetTranslation(PopupConstants::GdprTextTerm), {terms, policy}));
    }

    void PopupConsent::OnAcceptBtnClickHandler()
    {
        Scope().Start(Accept());
    }

    Platform::Task<> PopupConsent::Accept()
    {
        SetResult(Ad::ConsentState::Applied);
        co_await Hide(Platform::CancellationToken::None());
    }
}
