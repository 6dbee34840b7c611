/*
 * Stores the two injected services and names the ones that must come before this one.
 */
#include "services/ConsentEventsService.h"

#include "services/AnalyticsService.h"
#include "services/AttService.h"
#include "services/GdprService.h"

namespace Korvane::Orlath
{
    void ConsentEventsService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &ConsentEventsService::Construct);
    }

    void ConsentEventsService::Construct(AnalyticsService& analytics, GdprService& gdpr)
    {
        _analytics = &analytics;
        _gdpr = &gdpr;
    }

    // AttService is required without being injected, and GdprService is injected without being
    // required, so this list doesn't order the start after GdprService.
    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> ConsentEventsService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<AnalyticsService, AttService>();
    }
}
