/*
 * Keeps the start options in memory and passes logged events, name and parameters as one entry, to
 * the recorder.
 */
#include "platform/sdk/FlurryAnalyticsStandIn.h"

namespace Platform
{
    void FlurryAnalyticsStandIn::Start(FlurryStartOptions options)
    {
        _options = std::move(options);
        _started = true;
    }

    void FlurryAnalyticsStandIn::LogEvent(const std::string& name,
                                          const std::vector<std::pair<std::string, std::string>>& parameters)
    {
        _recorder.Record({name, parameters});
    }
}
