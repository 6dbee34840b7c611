#include "services/SplashService.h"

#include "services/IQuorvexService.h"

namespace Korvane::Orlath
{
    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> SplashService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<IQuorvexService>();
    }

    Platform::Task<> SplashService::InitializeAsync()
    {
        // The fade runs on; the game manager fades the card out when start-up ends.
        if (_splash)
        {
            _splash->FadeInSplashCard();
        }
        return Platform::CompletedTask();
    }
}
