#pragma once

#include "services/ConsentState.h"
#include "services/IConsentPopup.h"
#include "shell/PopupBaseGeneric.h"

#include <string>

namespace Platform
{
    class Text;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The privacy consent asked on the first run: a text with links to the terms of use and
    // the privacy policy, and an accept button. Accepting answers Applied; any other close
    // answers NotAsked, so the question comes again at the next start.
    class PopupConsent : public PopupBaseGeneric<Ad::ConsentState>, public IConsentPopup
    {
    public:
        static constexpr const char* TermsOfUseLinkPattern = "<link={0}><color=#2ba0c6>{1}</color></link>";
        static constexpr const char* PrivacyPolicyLinkPattern = "<link={0}><color=#2ba0c6>{1}</color></link>";
        static constexpr const char* DefaultPrivacyPolicyLink = "https://www.example.com/numbers/privacy-policy";
        static constexpr const char* DefaultTermsOfUseLink = "https://www.example.com/numbers/terms-of-use";

        // Scene-set values.
        void SetView(Platform::Button* accept, Platform::Text* text)
        {
            _accept = accept;
            _text = text;
        }
        void SetLinks(std::string privacyPolicyLink, std::string termsOfUseLink)
        {
            _privacyPolicyLink = std::move(privacyPolicyLink);
            _termsOfUseLink = std::move(termsOfUseLink);
        }

        Platform::Task<Ad::ConsentState> ShowAndWait() override { return PopupBaseGeneric::ShowAndWait(); }
        // Fills the text with its two links in the current language.
        void Show() override;

        void OnAcceptBtnClickHandler();

    protected:
        void Awake() override;

    private:
        Platform::Task<> Accept();

        Platform::Button* _accept = nullptr;
        Platform::Text* _text = nullptr;
        std::string _privacyPolicyLink = DefaultPrivacyPolicyLink;
        std::string _termsOfUseLink = DefaultTermsOfUseLink;
    };
}
