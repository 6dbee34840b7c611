/*
 * Does no work of its own: it only names the three services that the service loader has to bring
 * up before it.
 */
#include "services/UserConsent.h"

#include "services/AttService.h"
#include "services/GdprService.h"
#include "services/NotificationService.h"

namespace Korvane::Orlath
{
    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> UserConsent::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<GdprService, AttService,
                                                             Notifications::NotificationService>();
    }
}
