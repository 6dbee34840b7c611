/*
 * Forwards events to the SDK after turning their parameters into its own type. Loading completes
 * at once with true, as this driver starts nothing on the SDK itself.
 */
#include "services/FirebaseDriver.h"

#include "platform/log/Log.h"

namespace Korvane::Orlath::Analytics::Drivers
{
    Platform::Task<bool> FirebaseDriver::InternalLoad()
    {
        return Platform::FromResult(true);
    }

    void FirebaseDriver::LogInternal(const std::string& message)
    {
        Platform::Log::Debug(message);
    }

    void FirebaseDriver::LogEventInternal(const Korvane::Utilities::Events::AnalyticsEvent& data)
    {
        std::vector<Platform::FirebaseParameter> parameters;
        for (const auto& [key, value] : data.GetParameters())
        {
            parameters.push_back({key, value});
        }
        _sdk->LogEvent(data.Name(), parameters);
    }
}
