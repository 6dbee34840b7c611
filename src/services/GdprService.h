#pragma once

#include "platform/storage/PreferenceStore.h"
#include "services/ConsentState.h"
#include "services/IConsentPopup.h"
#include "services/Service.h"

namespace Korvane::Orlath
{
    // The player's stored privacy consent; asks for it on the first run, before anything that
    // depends on it starts.
    class GdprService : public Korvane::Utilities::Services::Service
    {
    public:
        static constexpr const char* ConsentStateKey = "ConsentState";

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        // Editor-set: the scene's consent popup.
        void SetPopupConsent(IConsentPopup* popup) { _popupConsent = popup; }

        // Kept in the preference store; a missing key reads NotAsked.
        static Ad::ConsentState ConsentState(Platform::PreferenceStore& prefs);
        static void SetConsentState(Platform::PreferenceStore& prefs, Ad::ConsentState state);

    protected:
        Platform::Task<> InitializeAsync() override;

    private:
        IConsentPopup* _popupConsent = nullptr;
    };
}
