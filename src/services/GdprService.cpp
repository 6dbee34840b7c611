#include "services/GdprService.h"

#include "platform/engine/Engine.h"
#include "services/IQuorvexService.h"

namespace Korvane::Orlath
{
    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> GdprService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<IQuorvexService>();
    }

    Ad::ConsentState GdprService::ConsentState()
    {
        return static_cast<Ad::ConsentState>(Platform::Engine::Get().GetPrefs().GetInt(ConsentStateKey, 0));
    }

    void GdprService::SetConsentState(Ad::ConsentState state)
    {
        Platform::Engine::Get().GetPrefs().SetInt(ConsentStateKey, static_cast<int>(state));
    }

    Platform::Task<> GdprService::InitializeAsync()
    {
        if (ConsentState() != Ad::ConsentState::NotAsked)
        {
            co_return;
        }
        if (!_popupConsent)
        {
            LogError("No consent popup is set; consent stays NotAsked");
            co_return;
        }
        const Ad::ConsentState answer = co_await WhileAlive(_popupConsent->ShowAndWait());
        SetConsentState(answer);
    }
}
