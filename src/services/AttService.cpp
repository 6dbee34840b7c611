/*
 * Names GdprService as the one service this one has to wait for.
 */
#include "services/AttService.h"

#include "services/GdprService.h"

namespace Korvane::Orlath
{
    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> AttService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<GdprService>();
    }
}
