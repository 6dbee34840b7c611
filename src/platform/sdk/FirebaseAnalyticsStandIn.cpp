/*
 * Turns each logged event and its parameters, in their given order, into one recorded event for
 * the recorder to keep.
 */
#include "platform/sdk/FirebaseAnalyticsStandIn.h"

namespace Platform
{
    void FirebaseAnalyticsStandIn::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters)
    {
        RecordedAnalyticsEvent event{name, {}};
        for (const auto& parameter : parameters)
        {
            event.Parameters.emplace_back(parameter.Name, parameter.Value);
        }
        _recorder.Record(std::move(event));
    }
}
