#include "services/GdprService.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "services/IQuorvexService.h"

namespace Korvane::Orlath
{
    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> GdprService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<IQuorvexService>();
    }

    Ad::ConsentState GdprService::ConsentState(Platform::PreferenceStore& prefs)
    {
        return static_cast<Ad::ConsentState>(prefs.GetInt(ConsentStateKey, 0));
    }

    void GdprService::SetConsentState(Platform::PreferenceStore& prefs, Ad::ConsentState state)
    {
        prefs.SetInt(ConsentStateKey, static_cast<int>(state));
    }

    Platform::Task<> GdprService::InitializeAsync()
    {
        if (ConsentState(Root().Resolve<Platform::Preferences>().Store()) != Ad::ConsentState::NotAsked)
        {
            co_return;
        }
        if (!_popupConsent)
        {
            LogError("No consent popup is set; consent stays NotAsked");
            co_return;
        }
        const Ad::ConsentState answer = co_await WhileAlive(_popupConsent->ShowAndWait());
        SetConsentState(Root().Resolve<Platform::Preferences>().Store(), answer);
    }
}
